/*
 * Simulates an ad network inside the engine: load requests are answered later through SdkLoop with
 * a fill or an error, and ads are drawn on an overlay canvas. One shared AdNet holds the settings,
 * the random generator, the known banners, the single full-screen slot and the app-state
 * listeners. A full-screen ad is loaded, then Present puts it in the slot, AdOverlay::Update
 * counts it down and grants any reward, and CloseFullScreen empties the slot. Banners only change
 * flags, which Update turns into strips. The overlay must exist for all this to run, so the calls
 * that depend on it create it first.
 */
#include "engine/sdk/Ads.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <random>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/core/Debug.h"
#include "engine/data/DataFile.h"
#include "engine/data/FileIO.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/sdk/SdkLoop.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::sdk {

// The top canvas: banner strips and the full-screen ad with its countdown and close button.
struct AdOverlay : Component {
    GameObject* fullScreen = nullptr;
    Text* title = nullptr;
    Text* countdown = nullptr;
    // The view's address serves only as a lookup key and is not dereferenced. Update removes a
    // strip when no live, visible view has its key.
    std::map<const BannerView*, GameObject*> strips;
    void Update() override;
    void OnApplicationPause(bool paused) override {
        AppStateEventNotifier::Raise(paused ? AppState::Background : AppState::Foreground);
    }
};

struct AdNet {
    AdNetworkSettings settings;
    bool settingsRead = false;
    bool initialized = false;
    int requests = 0;
    // The fixed seed makes the run of fills and refusals repeatable; ResetForTests seeds it again
    // with the same value.
    std::mt19937 rng{12345};
    // Weak, so callers own their banners and dropping the last pointer is enough to remove one.
    std::vector<std::weak_ptr<BannerView>> banners;
    // Owning, so an ad stays alive on screen even if the game lets go of it. Present refuses a
    // second ad while this is set.
    std::shared_ptr<FullScreenAd> showing;
    Ref<AdOverlay> overlay;
    std::map<int, std::function<void(AppState)>> listeners;
    // Not rewound by ResetForTests, so a token kept from before a reset cannot remove a newer
    // listener.
    int nextToken = 1;

    // Rates of 1 and 0 are settled without a draw and so do not advance the generator. At 0.3, a
    // draw from 0 up to 1 fills when it is below 0.3, about three times in ten.
    bool Fills() {
        float f = settings.fillRate;
        if (f >= 1) return true;
        if (f <= 0) return false;
        return std::uniform_real_distribution<float>(0, 1)(rng) < f;
    }
    AdOverlay* Overlay();
};

namespace {
// All access to the shared state goes through here, so the environment is applied over the
// defaults before anyone sees the settings. Clearing settingsRead makes the next call apply it
// again. Text that atof or atoi cannot parse counts as 0.
AdNet& N() {
    static AdNet n;
    if (!n.settingsRead) {
        n.settingsRead = true;
        if (const char* e = std::getenv("BUSWAY_AD_FILL")) n.settings.fillRate = float(std::atof(e));
        if (const char* e = std::getenv("BUSWAY_AD_LATENCY")) n.settings.latency = float(std::atof(e));
        if (const char* e = std::getenv("BUSWAY_AD_VIDEO")) n.settings.videoLength = float(std::atof(e));
        if (const char* e = std::getenv("BUSWAY_MEMORY_MB")) n.settings.deviceMemoryMB = std::atoi(e);
    }
    return n;
}

Text* MakeText(const std::string& name, Transform* parent, const std::string& s, float size, Vector2 anchor,
               Vector2 dims, Vector2 pos) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<RectTransform>()->Anchor(anchor, dims, pos);
    auto* t = go->AddComponent<Text>();
    t->text = s;
    t->fontSize = size;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = Color::white();
    return t;
}

Vector2 AnchorOf(AdPosition p) {
    switch (p) {
        case AdPosition::Top: return {0.5f, 1.0f};
        case AdPosition::Bottom: return {0.5f, 0.0f};
        case AdPosition::TopLeft: return {0.0f, 1.0f};
        case AdPosition::TopRight: return {1.0f, 1.0f};
        case AdPosition::BottomLeft: return {0.0f, 0.0f};
        case AdPosition::BottomRight: return {1.0f, 0.0f};
    }
    // Reached only for a value outside the enum, which is treated like Top.
    return {0.5f, 1.0f};
}

Vector2 SizeOf(AdSize s) {
    switch (s) {
        case AdSize::Banner: return {480, 75};
        case AdSize::MediumRectangle: return {450, 375};
        case AdSize::AdaptiveFullWidth: return {1920, 60};
    }
    return {480, 75};
}
}  // namespace

// Returns the existing overlay or builds one, so callers can use it freely to make sure that it
// exists.
AdOverlay* AdNet::Overlay() {
    if (AdOverlay* o = overlay.get()) return o;
    GameObject* root = GameObject::Create("AdNetwork");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = 31000;  // above the game's canvases, below the scene fade
    auto* o = root->AddComponent<AdOverlay>();

    GameObject* fs = GameObject::Create("AdFullScreen", &root->transform());
    fs->AddComponent<RectTransform>()->Stretch();
    auto* bg = fs->AddComponent<Image>();
    bg->color = Color(0.05f, 0.05f, 0.1f, 0.96f);
    bg->raycastTarget = true;  // the game underneath takes no taps while an ad shows
    o->title = MakeText("AdTitle", &fs->transform(), "", 72, {0.5f, 0.6f}, {1400, 120}, {0, 0});
    o->countdown = MakeText("AdCountdown", &fs->transform(), "", 56, {0.5f, 0.45f}, {1400, 100}, {0, 0});
    GameObject* close = GameObject::Create("AdClose", &fs->transform());
    close->AddComponent<RectTransform>()->Anchor({1.0f, 1.0f}, {140, 140}, {-40, -40});
    close->AddComponent<Image>()->color = Color(0.85f, 0.85f, 0.85f, 1);
    close->AddComponent<Button>()->onClick.AddListener("AdNetwork.Close", [] { AdNetwork::CloseFullScreen(); });
    MakeText("Label", &close->transform(), "X", 72, {0.5f, 0.5f}, {140, 140}, {0, 0})->color = Color::black();
    // Only this child is switched off. The AdOverlay component sits on the root and has to keep
    // updating to switch it on again when an ad is presented.
    fs->SetActive(false);
    o->fullScreen = fs;

    DontDestroyOnLoad(root);
    overlay = o;
    return o;
}

void AdOverlay::Update() {
    AdNet& n = N();
    // Unscaled time, so slowing or stopping the game's clock does not hold up an ad's countdown.
    float dt = Time::unscaledDeltaTime;
    // Banner strips follow the live views.
    std::map<const BannerView*, bool> live;
    // Expired entries go first, which is why the result of lock() in the loop below is used
    // without a null check.
    n.banners.erase(std::remove_if(n.banners.begin(), n.banners.end(), [](auto& w) { return w.expired(); }),
                    n.banners.end());
    for (auto& w : n.banners) {
        auto b = w.lock();
        if (!b->isVisible()) continue;
        live[b.get()] = true;
        // A reference into the map: a new key starts as null, and assigning the created object
        // through it fills the entry.
        GameObject*& strip = strips[b.get()];
        if (!strip) {
            strip = GameObject::Create("AdBanner", transform());
            strip->AddComponent<RectTransform>();
            auto* img = strip->AddComponent<Image>();
            img->color = Color(0.95f, 0.8f, 0.1f, 0.9f);
            img->raycastTarget = false;  // a strip never takes the game's taps
            MakeText("Label", &strip->transform(), "AD  " + b->adUnitId(), 32, {0.5f, 0.5f}, SizeOf(b->size()), {0, 0})
                ->color = Color::black();
        }
        auto* rt = strip->GetComponent<RectTransform>();
        // Placed again on each update, so SetPosition needs to do no more than store the new
        // position.
        rt->Anchor(AnchorOf(b->position()), SizeOf(b->size()));
    }
    // Hiding a banner destroys its strip, and showing it again leads to a new one. erase returns
    // the next iterator, so the loop advances itself only when nothing is removed.
    for (auto it = strips.begin(); it != strips.end();) {
        if (!live.count(it->first)) {
            Destroy(it->second);
            it = strips.erase(it);
        } else {
            ++it;
        }
    }
    // The full-screen ad.
    std::shared_ptr<FullScreenAd> ad = n.showing;
    // The panel changes only when the slot does, so after Present or CloseFullScreen the screen
    // follows on the next Update.
    if (fullScreen->activeSelf() != bool(ad)) {
        fullScreen->SetActive(bool(ad));
        if (ad) fullScreen->transform().SetAsLastSibling();  // over the strips
    }
    if (!ad) return;
    bool video = ad->kind_ == FullScreenAd::Kind::Rewarded || ad->kind_ == FullScreenAd::Kind::RewardedInterstitial;
    ad->remaining_ = std::max(0.0f, ad->remaining_ - dt);
    // earned_ is set before the callback so that the reward is granted once per showing. The local
    // ad pointer keeps the object alive even if the callback closes the ad.
    if (video && ad->remaining_ <= 0 && !ad->earned_) {
        ad->earned_ = true;
        Reward r{n.settings.rewardAmount, n.settings.rewardType};
        if (ad->onReward_) ad->onReward_(r);
    }
    title->text = video ? "REWARDED VIDEO" : "ADVERTISEMENT";
    // Rounds up, so 2.1 seconds left reads 3 and 0 appears only when the time is up. Reaching 0
    // does not close the ad; it stays until CloseFullScreen.
    int secs = int(std::ceil(ad->remaining_));
    if (video) countdown->text = ad->earned_ ? "REWARD EARNED" : "REWARD IN " + std::to_string(secs);
    else countdown->text = secs > 0 ? std::to_string(secs) : "";
}

AdNetworkSettings& AdNetwork::settings() { return N().settings; }

// <data-dir>/adnetwork.json, when present, sets the network's figures; the environment wins.
void AdNetwork::ReadSettingsFile() {
    std::string path = (std::filesystem::path(Application::persistentDataPath()) / "adnetwork.json").string();
    // Starts from the current settings, so members absent from the file keep their values.
    AdNetworkSettings read = N().settings;
    // Every member is checked into a copy first; one bad member keeps the whole file out.
    auto check = [&read](const Json& j, std::string& reason) {
        if (!j.is_object()) {
            reason = "not a JSON object";
            return false;
        }
        auto seconds = [&](const char* key, float& field, float most) {
            auto it = j.find(key);
            if (it == j.end()) return true;
            // Anything that is not a number becomes -1 and fails the range test below. The negated
            // form of that test would also reject a NaN.
            double v = it->is_number() ? it->get<double>() : -1.0;
            if (!(v >= 0.0 && v <= most)) {
                reason = std::string(key) + " is not a number from 0 to " + std::to_string(int(most));
                return false;
            }
            field = float(v);
            return true;
        };
        bool ok = seconds("fillRate", read.fillRate, 1.0f) && seconds("latency", read.latency, 3600.0f) &&
                  seconds("videoLength", read.videoLength, 3600.0f) &&
                  seconds("interstitialCountdown", read.interstitialCountdown, 3600.0f);
        if (!ok) return false;
        if (auto it = j.find("deviceMemoryMB"); it != j.end() && !(JsonInt(*it, read.deviceMemoryMB) && read.deviceMemoryMB >= 0)) {
            reason = "deviceMemoryMB is not a whole number of megabytes";
            return false;
        }
        return true;
    };
    // Any other outcome leaves the settings in use untouched.
    if (ReadDataFile(path, "Ad network", check).outcome != DataFileRead::Outcome::Read) return;
    N().settings = read;
    N().settingsRead = false;  // let the environment override again
    // This bare call does the work: with settingsRead cleared, N() applies the environment
    // variables over the values just stored.
    N();
}

// The network is not yet initialized when this returns: the flag is set, and done called, from a
// posted task. The settings are read before that, so the reported adapter state reflects the file.
void AdNetwork::Initialize(std::function<void(const std::vector<AdapterStatus>&)> done) {
    ReadSettingsFile();
    N().Overlay();
    SdkLoop::Post(0.0f, [done = std::move(done)] {
        N().initialized = true;
        std::vector<AdapterStatus> st{{"LocalAdNetwork", true}, {"LocalMediation", N().settings.fillRate > 0}};
        if (done) done(st);
    });
}

GameObject* AdNetwork::overlayRoot() { return N().Overlay()->gameObject(); }

bool AdNetwork::initialized() { return N().initialized; }
// A borrowed pointer: the slot may hold the last reference, so do not keep it past the ad's
// closing.
FullScreenAd* AdNetwork::showing() { return N().showing.get(); }
int AdNetwork::requestsMade() { return N().requests; }

int AdNetwork::systemMemorySize() {
    // A configured figure above 0 replaces the platform's own, which lets a low-memory device be
    // imitated.
    int m = N().settings.deviceMemoryMB;
    return m > 0 ? m : Application::systemMemorySize();
}

// Counts the views and not the strips, so the answer is right even before the next Update has
// drawn or removed anything.
int AdNetwork::visibleBanners() {
    int c = 0;
    for (auto& w : N().banners)
        if (auto b = w.lock(); b && b->isVisible()) c++;
    return c;
}

void AdNetwork::CloseFullScreen() {
    // The slot is emptied before the callbacks run, so a handler may present another ad straight
    // away, while the local pointer keeps this one alive. A second call finds nothing and fires no
    // events. Closing a video early forfeits the reward, since only Update grants it.
    std::shared_ptr<FullScreenAd> ad = std::move(N().showing);
    N().showing.reset();
    if (!ad) return;
    if (auto* i = dynamic_cast<InterstitialAd*>(ad.get()); i && i->OnAdClosed) i->OnAdClosed();
    if (ad->OnAdFullScreenContentClosed) ad->OnAdFullScreenContentClosed();
}

void AdNetwork::ResetForTests() {
    AdNet& n = N();
    // Back to the plain defaults; settingsRead stays as it is, so the environment is not applied
    // again here.
    n.settings = AdNetworkSettings{};
    n.initialized = false;
    n.requests = 0;
    n.rng.seed(12345);
    n.banners.clear();
    n.showing.reset();
    n.listeners.clear();
    if (GameObject* go = n.overlay ? n.overlay->gameObject() : nullptr) Destroy(go);
    // Forgetting the overlay makes the next Overlay() call build a new one. Clearing the loop
    // afterwards drops answers still pending, which could otherwise set state after the reset.
    n.overlay.reset();
    SdkLoop::Clear();
}

// Banners -------------------------------------------------------------------------------

std::shared_ptr<BannerView> BannerView::Create(std::string adUnitId, AdSize size, AdPosition position) {
    // The constructor is private, so make_shared cannot be used. The view must be held by a
    // shared_ptr because LoadAd calls shared_from_this, and the caller has to keep it, as the
    // network's own reference is weak.
    std::shared_ptr<BannerView> b(new BannerView());
    b->id_ = std::move(adUnitId);
    b->size_ = size;
    b->position_ = position;
    N().banners.push_back(b);
    N().Overlay();
    return b;
}

BannerView::~BannerView() = default;

void BannerView::LoadAd(const AdRequest&) {
    N().requests++;
    // A pending request does not keep the banner alive; if it is dropped or destroyed before the
    // answer, no event fires.
    std::weak_ptr<BannerView> w = shared_from_this();
    SdkLoop::Post(N().settings.latency, [w] {
        auto b = w.lock();
        if (!b || b->destroyed_) return;
        // The fill is decided when the answer is due, not when the request is made. A refusal
        // leaves loaded_ alone, so a banner that loaded earlier stays visible.
        if (N().Fills()) {
            b->loaded_ = true;
            if (b->OnBannerAdLoaded) b->OnBannerAdLoaded();
        } else if (b->OnBannerAdLoadFailed) {
            b->OnBannerAdLoadFailed(AdError{"No fill"});
        }
    });
}

// Banners start out shown, so a loaded one appears without this call; it is needed only after
// Hide.
void BannerView::Show() { shown_ = true; }
void BannerView::Hide() { shown_ = false; }
void BannerView::SetPosition(AdPosition p) { position_ = p; }
// Final: destroyed_ is not cleared again, so neither Show nor a new LoadAd brings the banner back.
// The object itself lives until its owner releases it.
void BannerView::Destroy() {
    destroyed_ = true;
    shown_ = false;
}

// Full-screen ads ------------------------------------------------------------------------

void FullScreenAd::Present(std::function<void(const Reward&)> onReward) {
    AdNet& n = N();
    // Refusals are reported through the callback alone. Being turned away because another ad is up
    // does not use this one, so it can still be shown later.
    if (!CanShowAd() || n.showing) {
        if (OnAdFullScreenContentFailed)
            OnAdFullScreenContentFailed(AdError{!CanShowAd() ? "The ad is not ready" : "Another ad is already showing"});
        return;
    }
    n.Overlay();
    // One showing per load: CanShowAd is false from here on, until a LoadAd on the kinds that have
    // one.
    used_ = true;
    earned_ = false;
    onReward_ = std::move(onReward);
    bool video = kind_ == Kind::Rewarded || kind_ == Kind::RewardedInterstitial;
    // App-open ads are not videos, so they take the interstitial countdown as well.
    remaining_ = video ? n.settings.videoLength : n.settings.interstitialCountdown;
    n.showing = shared_from_this();
    // State and slot are set before any event, so handlers already see this ad as the one showing.
    if (auto* i = dynamic_cast<InterstitialAd*>(this); i && i->OnAdOpening) i->OnAdOpening();
    if (OnAdFullScreenContentOpened) OnAdFullScreenContentOpened();
    if (OnAdImpressionRecorded) OnAdImpressionRecorded();
    if (OnAdPaid) OnAdPaid(AdValue{"USD", 1000});
}


std::shared_ptr<InterstitialAd> InterstitialAd::Create(std::string adUnitId) {
    return std::shared_ptr<InterstitialAd>(new InterstitialAd(Kind::Interstitial, std::move(adUnitId)));
}

void InterstitialAd::LoadAd(const AdRequest&) {
    // The ad cannot be shown from here until the answer arrives, even if an earlier load was still
    // unused.
    loaded_ = false;
    used_ = false;
    N().requests++;
    std::weak_ptr<FullScreenAd> w = shared_from_this();
    SdkLoop::Post(N().settings.latency, [w] {
        // shared_from_this yields the base type. The cast back is valid because the pointer was
        // taken from an InterstitialAd, and a null from lock() stays null for the check below.
        auto a = std::static_pointer_cast<InterstitialAd>(w.lock());
        if (!a) return;
        if (N().Fills()) {
            a->loaded_ = true;
            if (a->OnAdLoaded) a->OnAdLoaded();
        } else if (a->OnAdFailedToLoad) {
            a->OnAdFailedToLoad(AdError{"No fill"});
        }
    });
}

void InterstitialAd::Show() { Present(nullptr); }

std::shared_ptr<RewardedAd> RewardedAd::Create(std::string adUnitId) {
    return std::shared_ptr<RewardedAd>(new RewardedAd(Kind::Rewarded, std::move(adUnitId)));
}

void RewardedAd::LoadAd(const AdRequest&) {
    loaded_ = false;
    used_ = false;
    N().requests++;
    std::weak_ptr<FullScreenAd> w = shared_from_this();
    SdkLoop::Post(N().settings.latency, [w] {
        auto a = std::static_pointer_cast<RewardedAd>(w.lock());
        // With two requests pending, the first fill wins and later answers are dropped without an
        // event. As loaded_ stays true after a showing, a late answer cannot make a spent ad
        // showable again.
        if (!a || a->loaded_) return;
        if (N().Fills()) {
            a->loaded_ = true;
            a->used_ = false;
            if (a->OnAdLoaded) a->OnAdLoaded();
        } else if (a->OnAdFailedToLoad) {
            a->OnAdFailedToLoad(AdError{"No fill"});
        }
    });
}

void RewardedAd::Show() {
    // The handler is looked up when the reward is earned, so it may be set after Show. Capturing
    // this is sound because the callback is stored in the ad itself and Update holds the ad while
    // calling it.
    Present([this](const Reward& r) {
        if (OnUserEarnedReward) OnUserEarnedReward(r);
    });
}

void RewardedInterstitialAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback done) {
    N().requests++;
    // The ad object is created only on a fill. The callback gets either an ad and a null error or
    // the reverse, and must keep the ad, as nothing else holds it. The error is a local, so its
    // pointer is good only during the call.
    SdkLoop::Post(N().settings.latency, [adUnitId, done] {
        if (N().Fills()) {
            std::shared_ptr<RewardedInterstitialAd> a(new RewardedInterstitialAd(Kind::RewardedInterstitial, adUnitId));
            a->loaded_ = true;
            if (done) done(a, nullptr);
        } else {
            AdError e{"No fill"};
            if (done) done(nullptr, &e);
        }
    });
}

void RewardedInterstitialAd::Show(std::function<void(const Reward&)> onReward) { Present(std::move(onReward)); }

void AppOpenAd::Load(const std::string& adUnitId, ScreenOrientation, const AdRequest&, LoadCallback done) {
    N().requests++;
    // Answers in the same way as RewardedInterstitialAd::Load: an owned ad or a short-lived error,
    // not both.
    SdkLoop::Post(N().settings.latency, [adUnitId, done] {
        if (N().Fills()) {
            std::shared_ptr<AppOpenAd> a(new AppOpenAd(Kind::AppOpen, adUnitId));
            a->loaded_ = true;
            if (done) done(a, nullptr);
        } else {
            AdError e{"No fill"};
            if (done) done(nullptr, &e);
        }
    });
}

void AppOpenAd::Show() { Present(nullptr); }

// App state --------------------------------------------------------------------------------

int AppStateEventNotifier::Subscribe(std::function<void(AppState)> fn) {
    N().Overlay();  // it relays the platform's pause events
    // Tokens start at 1 and rise, so a caller can use 0 to mean not subscribed.
    int t = N().nextToken++;
    N().listeners[t] = std::move(fn);
    return t;
}

// An unknown or already removed token does nothing.
void AppStateEventNotifier::Unsubscribe(int token) { N().listeners.erase(token); }

void AppStateEventNotifier::Raise(AppState s) {
    // Works on a copy so that a listener may subscribe or unsubscribe during the call. One removed
    // midway is still called this time, and one added waits for the next event. Listeners run in
    // order of subscription.
    auto copy = N().listeners;
    for (auto& [t, fn] : copy)
        if (fn) fn(s);
}

}  // namespace engine::sdk
