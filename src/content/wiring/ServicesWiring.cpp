/*
 * Creates the service objects a scene needs and ties them to the buttons of the active scene.
 * WireServices is the entry point: it makes the save warning if none exists, adds the ad manager
 * and VantorSetup, and in the main menu also wires the daily reward panel. Button callbacks ask
 * for the service when they are pressed and do not hold on to the object created here. The reward
 * panel keeps no state of its own; it is repainted from the reward service after opening and after
 * a claim.
 */
#include <functional>
#include <string>

#include "content/wiring/Wiring.h"
#include "engine/sdk/DailyRewards.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/AdsManager.h"
#include "game/services/IntegrationDailyRewards.h"
#include "game/services/VantorSetup.h"
#include "game/state/SaveLoadManager.h"
#include "game/state/SaveWarning.h"

namespace busway::content {

using namespace engine;

namespace {
// Looked up afresh at each press, because the AdsManager made for this scene need not be the
// instance that stays. The result can be null, so callers test it.
AdsManager* Ads() { return AdsManager::Instance.get(); }

void BindAdButtons(GameObject* root) {
    // Operations with no caller in the game's code, for buttons a scene may carry.
    const std::pair<const char*, void (AdsManager::*)()> ops[] = {
        {"AdsManager.ShowInterstitial", &AdsManager::ShowInterstitial},
        {"AdsManager.ShowRewardedInterstitial", &AdsManager::ShowRewardedInterstitial},
        {"AdsManager.ShowTopBanner", &AdsManager::ShowTopBanner},
        {"AdsManager.ShowTopLeftBanner", &AdsManager::ShowTopLeftBanner},
        {"AdsManager.ShowTopRightBanner", &AdsManager::ShowTopRightBanner},
        {"AdsManager.ShowBottomBanner", &AdsManager::ShowBottomBanner},
        {"AdsManager.ShowBottomLeftBanner", &AdsManager::ShowBottomLeftBanner},
        {"AdsManager.ShowBottomRightBanner", &AdsManager::ShowBottomRightBanner},
        {"AdsManager.HideTopBanner", &AdsManager::HideTopBanner},
        {"AdsManager.HideTopLeftBanner", &AdsManager::HideTopLeftBanner},
        {"AdsManager.HideTopRightBanner", &AdsManager::HideTopRightBanner},
        {"AdsManager.BottomBanner", &AdsManager::BottomBanner},
        {"AdsManager.BottomLeftBanner", &AdsManager::BottomLeftBanner},
        {"AdsManager.BottomRightBanner", &AdsManager::BottomRightBanner},
        {"AdsManager.HideMediumRectBanner", &AdsManager::HideMediumRectBanner},
        {"AdsManager.GiveOrvixReward", &AdsManager::GiveOrvixReward},
    };
    // Each closure copies the member pointer, as the ops array is gone once this function returns.
    // An operation without a button is passed over silently.
    for (auto& [name, method] : ops)
        BindIfPresent(root, name, [m = method] {
            if (AdsManager* a = Ads()) (a->*m)();
        });
    // The argument is part of the operation's name: p = 3 binds
    // "AdsManager.ShowMediumRectBanner(3)" and passes 3 on.
    for (int p = 0; p <= 5; ++p)
        BindIfPresent(root, "AdsManager.ShowMediumRectBanner(" + std::to_string(p) + ")", [p] {
            if (AdsManager* a = Ads()) a->ShowMediumRectBanner(p);
        });
}
// The menu's claim panel in front of the daily reward service: today's day lit, one claim a day.
void BindDailyReward(GameObject* root) {
    GameObject* panel = FindDeep(root, "DailyRewardPanel");
    if (!panel) return;
    Ref<GameObject> panelRef = panel;
    std::vector<Ref<Image>> days;
    for (int d = 1; d <= 7; ++d) {
        GameObject* day = FindDeep(panel, "Day" + std::to_string(d));
        // A missing day still takes a slot, as null, so that days[d - 1] belongs to day d.
        days.push_back(day ? day->GetComponent<Image>() : nullptr);
    }
    // The authored colours of Day1 and Day2 serve as lit and unlit. They must be read before the
    // first refresh, which repaints the days; yellow and white fill in for a missing image.
    Color lit = days[0] ? days[0]->color : Color::yellow();
    Color unlit = days[1] ? days[1]->color : Color::white();
    GameObject* claim = FindDeep(panel, "ClaimBtn");
    Ref<Button> claimBtn = claim ? claim->GetComponent<Button>() : nullptr;
    // With the service on day 3, Day3 turns lit and the other days unlit. The captures are by
    // value, so the copies held by the buttons outlive this function.
    auto refresh = [panelRef, days, lit, unlit, claimBtn] {
        auto& service = sdk::DailyRewards::Instance();
        int today = service.day();
        for (int d = 1; d <= int(days.size()); ++d)
            if (Image* img = days[size_t(d - 1)].get()) img->color = d == today ? lit : unlit;
        if (Button* b = claimBtn.get()) b->interactable = service.CanClaim();
    };
    Bind(root, "IntegrationDailyRewards.Open", [panelRef, refresh] {
        if (GameObject* p = panelRef.get()) p->SetActive(true);
        // Repainted at each opening, so the panel shows the service's present state and not that
        // of the last visit.
        refresh();
    });
    Bind(root, "IntegrationDailyRewards.Claim", [refresh] {
        sdk::DailyRewards::Instance().Claim();
        // Reads the service again, so the button follows CanClaim as it stands after the claim.
        refresh();
    });
    Bind(root, "IntegrationDailyRewards.Close", [panelRef] {
        if (GameObject* p = panelRef.get()) p->SetActive(false);
    });
}
// The save's one warning to the player, over everything but the scene fade; it stays for the run.
void MakeSaveWarning() {
    // WireServices runs in every scene, so without this test each load would add another warning.
    if (SaveWarning::Instance) return;
    GameObject* root = GameObject::Create("SaveWarning");
    root->AddComponent<Canvas>()->sortingOrder = 31500;
    GameObject* panel = GameObject::Create("SaveWarningPanel", &root->transform());
    panel->AddComponent<RectTransform>()->Anchor({0.5f, 0.15f}, {1200, 130});
    auto* bg = panel->AddComponent<Image>();
    bg->color = Color(0.6f, 0.1f, 0.08f, 0.93f);
    bg->raycastTarget = false;  // a notice, not a control: taps go through
    GameObject* label = GameObject::Create("SaveWarningText", &panel->transform());
    label->AddComponent<RectTransform>()->Stretch();
    auto* text = label->AddComponent<Text>();
    text->fontSize = 56;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = Color::white();
    // Only the panel is hidden. The SaveWarning component goes on the root, which stays active.
    panel->SetActive(false);
    auto* warning = root->AddComponent<SaveWarning>();
    warning->Panel = panel;
    warning->Message = text;
}
}  // namespace

void WireServices() {
    MakeSaveWarning();
    // Every scene brings a copy; the first one made stays for the whole run. It copies the saved
    // ad-free flag as it wakes, so the save is read before the first one is made.
    if (!AdsManager::Instance) SaveLoadManager::LoadGame();
    GameObject* ads = GameObject::Create("AdsManager");
    ads->AddComponent<AdsManager>();

    GameObject::Create("VantorSetup")->AddComponent<VantorSetup>();

    const std::string& scene = SceneManager::GetActiveScene().name;
    sdk::DailyRewards::Instance().ShowButton(false);  // scenes carry their own claim panel
    if (scene == "MainMenu") {
        GameObject::Create("IntegrationDailyRewards")->AddComponent<IntegrationDailyRewards>();
        // Roots without a DailyRewardPanel return before any Bind, so trying every root logs no
        // errors for them.
        for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects()) BindDailyReward(root);
    }

    for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects()) BindAdButtons(root);
}

}  // namespace busway::content
