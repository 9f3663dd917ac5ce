/*
 * Counts reward days from a stored first day and lets a calendar day be claimed once, through a
 * small panel on the ad overlay. day and CanClaim call Load first, which reads the file once per
 * path and starts the count today when no valid first day is stored. Claim records and saves the
 * day, tells the listeners, then redraws the panel. The UI objects are looked up by name on each
 * call instead of being kept in fields, so the names used here must stay in step with those in Ui.
 */
#include "engine/sdk/DailyRewards.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/data/DataFile.h"
#include "engine/data/FileIO.h"
#include "engine/sdk/Ads.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::sdk {

DailyRewards::DailyRewards() {
    if (const char* e = std::getenv("BUSWAY_DAY_OFFSET")) dayOffset_ = std::atoi(e);
}

DailyRewards& DailyRewards::Instance() {
    static DailyRewards d;
    return d;
}

int DailyRewards::today() const {
    using namespace std::chrono;
    // The cast drops the part of a day: 172799 s gives day 1 and 172800 s gives day 2.
    auto days = duration_cast<duration<int, std::ratio<86400>>>(system_clock::now().time_since_epoch()).count();
    return int(days) + dayOffset_;
}

void DailyRewards::Load() {
    std::string path = (std::filesystem::path(Application::persistentDataPath()) / "dailyrewards.json").string();
    // A changed data path forces a new read; so does ResetForTests, which clears loaded_.
    if (loaded_ && path == path_) return;
    loaded_ = true;
    path_ = path;
    firstDay_ = -1;
    lastClaimDay_ = -1;
    // Parsed into locals first, so a rejected file leaves both fields at -1.
    int first = -1, last = -1;
    auto check = [&](const Json& j, std::string& reason) {
        if (!j.is_object()) {
            reason = "not a JSON object";
            return false;
        }
        // A missing optional key leaves out at its -1. A stored -1 is accepted as well, since
        // SaveFile writes it for lastClaimDay until the first claim.
        auto day = [&](const char* key, int& out, bool required) {
            auto it = j.find(key);
            if (it == j.end()) {
                if (required) reason = std::string(key) + " is missing";
                return !required;
            }
            if (!JsonInt(*it, out) || out < -1) {
                reason = std::string(key) + " is not a day number";
                return false;
            }
            return true;
        };
        if (!day("firstDay", first, true) || !day("lastClaimDay", last, false)) return false;
        // The helper lets -1 through, but a count needs a real first day, so firstDay is checked
        // again.
        if (first < 0) {
            reason = "firstDay is not a day number";
            return false;
        }
        return true;
    };
    DataFileRead r = ReadDataFile(path, "Daily rewards", check);
    blocked_ = r.blocked;
    if (r.outcome == DataFileRead::Outcome::Read) {
        firstDay_ = first;
        lastClaimDay_ = last;
    }
    // No usable first day: counting starts today and is saved at once, so the next run continues
    // from the same day. While blocked_ is set, SaveFile refuses and the day lives in memory only.
    if (firstDay_ < 0) {
        firstDay_ = today();
        SaveFile();
    }
}

void DailyRewards::SaveFile() {
    if (blocked_) {
        Debug::LogWarning("Daily rewards: not written, an unreadable " + path_ + " is in the way");
        return;
    }
    nlohmann::json j = {{"firstDay", firstDay_}, {"lastClaimDay", lastClaimDay_}};
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
    std::string err;
    if (!WriteFileAtomic(path_, j.dump(2) + "\n", err)) Debug::LogWarning("Daily rewards: cannot write " + path_ + ": " + err);
}

int DailyRewards::Subscribe(std::function<void(int)> fn) {
    // Tokens only count up, and ResetForTests leaves the counter alone, so an old token cannot
    // remove a newer listener.
    int t = nextToken_++;
    listeners_[t] = std::move(fn);
    return t;
}

void DailyRewards::Unsubscribe(int token) { listeners_.erase(token); }

int DailyRewards::day() {
    Load();
    int n = today() - firstDay_;
    if (n < 0) n = 0;  // the clock went back
    // With seven rewards, firstDay_ 100 and today 107, 7 % 7 + 1 gives day 1 again; today 106
    // gives day 7.
    return n % int(rewards.size()) + 1;
}

DailyRewards::Reward DailyRewards::GetReward(int d) const {
    if (rewards.empty()) return {};
    // Day 8 of seven wraps to index 0. Day 0 gives -1 % 7 = -1, which the next line lifts to 0;
    // the size is cast to int to keep this arithmetic signed.
    int i = (d - 1) % int(rewards.size());
    if (i < 0) i = 0;
    return rewards[size_t(i)];
}

bool DailyRewards::CanClaim() {
    Load();
    return lastClaimDay_ != today();
}

bool DailyRewards::Claim() {
    if (!CanClaim()) return false;
    int d = day();
    // Recorded and saved before the listeners run, so a listener that calls Claim again gets
    // false.
    lastClaimDay_ = today();
    SaveFile();
    // Listeners may subscribe or unsubscribe while being called; the loop walks a copy, so one
    // removed meanwhile still gets this claim.
    auto copy = listeners_;
    for (auto& [t, fn] : copy)
        if (fn) fn(d);
    Refresh();
    return true;
}

namespace {
GameObject* Child(GameObject* root, const char* name) {
    Transform* t = root->transform().Find(name);
    return t ? t->gameObject() : nullptr;
}

GameObject* MakeButton(const char* name, Transform* parent, const char* op, const char* label, Vector2 anchor,
                       Vector2 size, Vector2 pos, std::function<void()> fn) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<RectTransform>()->Anchor(anchor, size, pos);
    go->AddComponent<Image>()->color = Color(0.2f, 0.6f, 0.25f, 1);
    go->AddComponent<Button>()->onClick.AddListener(op, std::move(fn));
    GameObject* l = GameObject::Create("Label", &go->transform());
    l->AddComponent<RectTransform>()->Stretch();
    auto* t = l->AddComponent<Text>();
    t->text = label;
    t->fontSize = 40;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = Color::white();
    return go;
}

// Builds the button and panel on first use and returns the overlay root. The presence of the
// button marks the tree as built, so repeated calls add nothing.
GameObject* Ui() {
    GameObject* root = AdNetwork::overlayRoot();
    if (GameObject* b = Child(root, "DailyRewardsButton")) return b->transform().parent()->gameObject();
    MakeButton("DailyRewardsButton", &root->transform(), "DailyRewards.Open", "DAILY", {0.0f, 0.5f}, {180, 110},
               {20, 0}, [] { DailyRewards::Instance().OpenPanel(); });
    GameObject* panel = GameObject::Create("DailyRewardsPanel", &root->transform());
    panel->AddComponent<RectTransform>()->Anchor({0.5f, 0.5f}, {900, 560});
    panel->AddComponent<Image>()->color = Color(0.1f, 0.12f, 0.25f, 0.97f);
    GameObject* txt = GameObject::Create("DailyRewardsDay", &panel->transform());
    txt->AddComponent<RectTransform>()->Anchor({0.5f, 0.7f}, {840, 200});
    auto* t = txt->AddComponent<Text>();
    t->fontSize = 56;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = Color::white();
    MakeButton("DailyRewardsClaim", &panel->transform(), "DailyRewards.Claim", "CLAIM", {0.5f, 0.25f}, {360, 120},
               {0, 0}, [] { DailyRewards::Instance().Claim(); });
    MakeButton("DailyRewardsClose", &panel->transform(), "DailyRewards.Close", "X", {1.0f, 1.0f}, {100, 100},
               {-20, -20}, [] { DailyRewards::Instance().ClosePanel(); });
    // Both start hidden; ShowButton reveals the button and OpenPanel the panel.
    panel->SetActive(false);
    Child(root, "DailyRewardsButton")->SetActive(false);
    return root;
}
}  // namespace

// Rewrites the panel's text and claim button from the current day, for example "DAY 3" over "150
// coins". It does nothing visible while the panel is closed.
void DailyRewards::Refresh() {
    GameObject* root = Ui();
    GameObject* panel = Child(root, "DailyRewardsPanel");
    if (!panel || !panel->activeSelf()) return;
    int d = day();
    Reward r = GetReward(d);
    auto* t = Child(panel, "DailyRewardsDay")->GetComponent<Text>();
    t->text = "DAY " + std::to_string(d) + "\n" + std::to_string(r.reward) + " " + r.unit +
              (CanClaim() ? "" : "\nCLAIMED TODAY");
    Child(panel, "DailyRewardsClaim")->GetComponent<Button>()->interactable = CanClaim();
}

void DailyRewards::ShowButton(bool shown) {
    GameObject* root = Ui();
    Child(root, "DailyRewardsButton")->SetActive(shown);
    // Hiding the button closes the panel too; showing it does not open the panel.
    if (!shown) Child(root, "DailyRewardsPanel")->SetActive(false);
}

void DailyRewards::OpenPanel() {
    // Activated before Refresh, which returns early on an inactive panel.
    Child(Ui(), "DailyRewardsPanel")->SetActive(true);
    Refresh();
}

void DailyRewards::ClosePanel() { Child(Ui(), "DailyRewardsPanel")->SetActive(false); }

bool DailyRewards::panelOpen() const {
    // Asks for the overlay directly instead of through Ui, so a mere query does not build the
    // panel; a panel not built yet counts as closed.
    GameObject* root = AdNetwork::overlayRoot();
    GameObject* p = Child(root, "DailyRewardsPanel");
    return p && p->activeSelf();
}

// The stored days need no reset here, because clearing loaded_ makes the next Load replace them.
// The offset becomes 0, not the environment's value.
void DailyRewards::ResetForTests() {
    loaded_ = false;
    blocked_ = false;
    listeners_.clear();
    dayOffset_ = 0;
}

}  // namespace engine::sdk
