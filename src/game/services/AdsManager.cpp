/*
 * Loads ads ahead of time and shows them on request, through one object that outlives scene
 * changes. Awake settles which copy is the live one and Start then requests every banner, the
 * interstitial and both rewarded kinds, so later Show calls find something ready. Banners are kept
 * loaded and merely shown or hidden, while full-screen ads are requested again around each use.
 * App-open ads follow the app's own comings and goings, and adsRunning links the two groups: it
 * marks that the next return of focus comes after another full-screen ad. Callbacks hold a Ref and
 * check it, because an ad event can arrive after the manager is gone.
 */
#include "game/services/AdsManager.h"

#include <cstdio>

#include "engine/app/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/sdk/Ads.h"
#include "game/state/SaveData.h"

namespace busway {

using namespace engine::sdk;
using engine::Debug;

namespace {
// These handlers only write to the log; no banner state depends on them, and a failed load is not
// retried here.
void AttachBannerLogs(BannerView& b) {
    b.OnBannerAdLoaded = [] { Debug::Log("HandleAdLoaded event received"); };
    b.OnBannerAdLoadFailed = [](const AdError&) { Debug::Log("HandleFailedToReceiveAd event received with message: "); };
    b.OnAdFullScreenContentOpened = [] { Debug::Log("HandleAdOpened event received"); };
    b.OnAdFullScreenContentClosed = [] { Debug::Log("HandleAdClosed event received"); };
}

std::shared_ptr<BannerView> RequestBanner(const std::string& id, AdSize size, AdPosition pos) {
    auto b = BannerView::Create(id, size, pos);
    AttachBannerLogs(*b);
    b->LoadAd(AdRequest{});
    b->Hide();  // loads in the background; shown only by a Show operation
    return b;
}
}  // namespace

void AdsManager::Awake() {
    if (Instance && Instance.get() != this) {
        // Start and OnApplicationFocus test this flag, so a surplus copy requests no ads and
        // reacts to no focus change.
        duplicate_ = true;
        engine::Destroy(gameObject());
        return;
    }
    // From here on OnDestroy of this object is the one that clears Instance; a surplus copy being
    // destroyed leaves it alone.
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
    AdNetwork::Initialize([](const std::vector<AdapterStatus>& adapters) {
        for (auto& a : adapters) {
            if (!a.ready) Debug::Log("Adapter: " + a.name + " not ready.");
            else Debug::Log("Adapter: " + a.name + " is initialized.");
        }
    });
    // The value is copied once. A later change in the save record does not reach this field by
    // itself.
    removeAds = SaveData::Instance->removeAds;
}

void AdsManager::Start() {
    if (duplicate_) return;
    // This must come before RequestRewardedVideo below, which uses rewardedAd without a null
    // check.
    rewardedAd = RewardedAd::Create(RewardedId);
    RequestTopBanner();
    RequestTopLeftBanner();
    RequestTopRightBanner();
    RequestBottomBanner();
    RequestBottomLeftBanner();
    RequestBottomRightBanner();
    RequestMediumRectBanner();
    RequestInterstitial();
    RequestRewardedVideo();
    RequestRewardedInterstitial();
    engine::Ref<AdsManager> self = this;
    // The token is kept so that OnDestroy can cancel the subscription. A surplus copy never
    // subscribes and keeps token 0, which OnDestroy skips.
    appStateToken_ = AppStateEventNotifier::Subscribe([self](AppState s) {
        if (AdsManager* m = self.get()) m->OnAppStateChanged(s);
    });
}

void AdsManager::OnDestroy() {
    if (appStateToken_) AppStateEventNotifier::Unsubscribe(appStateToken_);
    if (Instance.get() == this) Instance.reset();
}

bool AdsManager::CheckInternet() {
    // This asks whether a network can be reached at all, not whether the ad service answers.
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

bool AdsManager::FullScreenShowing() { return AdNetwork::showing() != nullptr; }

// All three conditions are needed, and a reported memory size of exactly 1024 is still refused.
// The test guards showing only: banners are requested without it, and one already on screen is not
// hidden when it turns false.
bool AdsManager::BannerAllowed() { return !removeAds && CheckInternet() && AdNetwork::systemMemorySize() > 1024; }

// Banners --------------------------------------------------------------------------------

void AdsManager::RequestTopBanner() { TopbannerView = RequestBanner(TopBannerId, AdSize::AdaptiveFullWidth, AdPosition::Top); }
void AdsManager::RequestTopLeftBanner() { TopLeftbannerView = RequestBanner(TopLeftBannerId, AdSize::Banner, AdPosition::TopLeft); }
void AdsManager::RequestTopRightBanner() { TopRightbannerView = RequestBanner(TopRightBannerId, AdSize::Banner, AdPosition::TopRight); }
void AdsManager::RequestBottomBanner() { BottombannierView = RequestBanner(BottomBannerId, AdSize::Banner, AdPosition::Bottom); }
void AdsManager::RequestBottomLeftBanner() {
    BottomLeftbannerView = RequestBanner(BottomLeftBannerId, AdSize::Banner, AdPosition::BottomLeft);
}
void AdsManager::RequestBottomRightBanner() {
    BottomRightbannerView = RequestBanner(BottomRightBannerId, AdSize::Banner, AdPosition::BottomRight);
}
void AdsManager::RequestMediumRectBanner() {
    MediumRectbannerView = RequestBanner(BottomRightBannerId, AdSize::MediumRectangle, AdPosition::BottomRight);
}

namespace {
// The view is null until its request has run, so a Show call before Start does nothing. The
// position is set on each showing, which is what lets the medium rectangle move between anchors.
void ShowAt(const std::shared_ptr<BannerView>& b, AdPosition p) {
    if (!b) return;
    b->Show();
    b->SetPosition(p);
}
void HideBanner(const std::shared_ptr<BannerView>& b) {
    if (b) b->Hide();
}
}  // namespace

void AdsManager::ShowTopBanner() {
    if (BannerAllowed()) ShowAt(TopbannerView, AdPosition::Top);
}
void AdsManager::ShowTopLeftBanner() {
    if (BannerAllowed()) ShowAt(TopLeftbannerView, AdPosition::TopLeft);
}
void AdsManager::ShowTopRightBanner() {
    if (BannerAllowed()) ShowAt(TopRightbannerView, AdPosition::TopRight);
}
void AdsManager::ShowBottomBanner() {
    if (BannerAllowed()) ShowAt(BottombannierView, AdPosition::Bottom);
}
void AdsManager::ShowBottomLeftBanner() {
    if (BannerAllowed()) ShowAt(BottomLeftbannerView, AdPosition::BottomLeft);
}
void AdsManager::ShowBottomRightBanner() {
    if (BannerAllowed()) ShowAt(BottomRightbannerView, AdPosition::BottomRight);
}
void AdsManager::ShowMediumRectBanner(int position) {
    // The range is checked before the cast to AdPosition, so 0 and 5 pass while -1 and 6 leave the
    // banner as it was.
    if (!BannerAllowed() || position < 0 || position > 5) return;
    ShowAt(MediumRectbannerView, AdPosition(position));
}

void AdsManager::HideTopBanner() { HideBanner(TopbannerView); }
void AdsManager::HideTopLeftBanner() { HideBanner(TopLeftbannerView); }
void AdsManager::HideTopRightBanner() { HideBanner(TopRightbannerView); }
void AdsManager::BottomBanner() { HideBanner(BottombannierView); }
void AdsManager::BottomLeftBanner() { HideBanner(BottomLeftbannerView); }
void AdsManager::BottomRightBanner() { HideBanner(BottomRightbannerView); }
void AdsManager::HideMediumRectBanner() { HideBanner(MediumRectbannerView); }

// Interstitials --------------------------------------------------------------------------

void AdsManager::RequestInterstitial() {
    // Every request builds a new ad object and drops this manager's hold on the previous one, so
    // the handlers have to be attached each time. They go on before LoadAd so that no load event
    // is missed.
    interstitial = InterstitialAd::Create(InterstitialId);
    interstitial->OnAdLoaded = [] { Debug::Log("HandleAdLoaded event received"); };
    interstitial->OnAdFailedToLoad = [](const AdError&) {
        Debug::Log("HandleFailedToReceiveAd event received with message: ");
    };
    interstitial->OnAdOpening = [] { Debug::Log("HandleAdOpening event received"); };
    interstitial->OnAdClosed = [] { Debug::Log("HandleAdClosed event received"); };
    interstitial->LoadAd(AdRequest{});
}

void AdsManager::ShowInterstitial() {
    if (removeAds || !CheckInternet()) return;
    // The chosen source decides what happens. With Pellam a loaded ad is shown and the next is
    // requested at once; an ad that is not loaded yet is requested again and this call shows
    // nothing. With Orvix the call only makes a request.
    switch (InterstitialPeriorty) {
        case Periorty::Orvix: RequestInterstitial(); break;
        case Periorty::Pellam:
            if (interstitial && interstitial->IsLoaded()) {
                interstitial->Show();
                RequestInterstitial();
                // Tells OnApplicationFocus that the coming focus return belongs to this ad, so no
                // app-open ad follows straight after it.
                adsRunning = true;
            } else {
                RequestInterstitial();
            }
            break;
    }
}

// Rewarded videos ------------------------------------------------------------------------

void AdsManager::RequestRewardedVideo() {
    Debug::Log("Load");
    // One RewardedAd object serves every load, unlike the interstitial, so its reward handler is
    // attached on the first request only. The handler looks up currentAction when the reward
    // arrives, which lets each showing bring its own callback.
    if (!rewardHandlerAttached_) {
        rewardHandlerAttached_ = true;
        engine::Ref<AdsManager> self = this;
        rewardedAd->OnUserEarnedReward = [self](const Reward& r) {
            AdsManager* m = self.get();
            if (!m) return;
            char amount[32];
            // The %g format drops trailing zeros: an amount of 10 is logged as "10", where
            // std::to_string would give "10.000000" for a double.
            std::snprintf(amount, sizeof amount, "%g", r.Amount);
            Debug::Log(std::string("HandleRewardedAdRewarded event received for ") + amount + " " + r.Type);
            Debug::Log("GetReward");
            if (m->currentAction) m->currentAction();
            // The same object is loaded again as soon as the reward is given, ready for the next
            // ShowRewardedVideo.
            m->RequestRewardedVideo();
        };
    }
    rewardedAd->LoadAd(AdRequest{});
}

void AdsManager::ShowRewardedVideo(std::function<void()> callback) {
    // On this early return the callback is neither stored nor called, so the caller must not wait
    // for it.
    if (removeAds || !CheckInternet()) return;
    switch (RewardedPeriorty) {
        // Nothing is shown for this source. The action is parked until GiveOrvixReward runs it.
        case Periorty::Orvix: currentAction = std::move(callback); break;
        case Periorty::Pellam:
            if (rewardedAd && rewardedAd->IsLoaded()) {
                rewardedAd->Show();
                currentAction = std::move(callback);
                adsRunning = true;
            } else {
                // The video is not ready, so the call stores the action and starts a load, but it
                // does not show the video once that load finishes. The player has to ask again.
                currentAction = std::move(callback);
                if (rewardedAd) RequestRewardedVideo();
            }
            break;
    }
}

void AdsManager::GiveOrvixReward() {
    // Runs whichever action was stored last, whatever source it was stored for, and does nothing
    // if there has been none.
    if (currentAction) currentAction();
}

// Rewarded interstitials -----------------------------------------------------------------

void AdsManager::RequestRewardedInterstitial() {
    engine::Ref<AdsManager> self = this;
    RewardedInterstitialAd::Load(rewardedInterstitialId, AdRequest{},
                                 [self](std::shared_ptr<RewardedInterstitialAd> ad, const AdError* err) {
                                     AdsManager* m = self.get();
                                     // On failure the field keeps its earlier value, so a failed
                                     // reload does not discard an ad that is already held.
                                     if (!m || err || !ad) return;
                                     m->rewardedInterstitialAd = ad;
                                     ad->OnAdFullScreenContentFailed = [](const AdError&) {};
                                     ad->OnAdFullScreenContentOpened = [] {};
                                     ad->OnAdFullScreenContentClosed = [] {};
                                     ad->OnAdPaid = [](const AdValue&) {};
                                 });
}

void AdsManager::ShowRewardedInterstitial() {
    // The pointer stays null until the first load has succeeded, and a call before that shows
    // nothing.
    if (removeAds || !CheckInternet() || !rewardedInterstitialAd) return;
    rewardedInterstitialAd->Show([](const Reward&) {});
    adsRunning = true;
    RequestRewardedInterstitial();
}

// App-open ads ---------------------------------------------------------------------------

void AdsManager::LoadAppOpenAd() {
    engine::Ref<AdsManager> self = this;
    AppOpenAd::Load(AppOpenId, ScreenOrientation::Landscape, AdRequest{},
                    [self](std::shared_ptr<AppOpenAd> ad, const AdError* err) {
                        AdsManager* m = self.get();
                        if (!m) return;
                        // Either sign of failure is enough. An ad can be missing without an error
                        // object, which is why the log line checks err before reading its message.
                        if (err || !ad) {
                            Debug::Log("Failed to load the ad. (reason: " + (err ? err->message : std::string()) + ")");
                            return;
                        }
                        m->thisAppOpenAd = ad;
                    });
}

void AdsManager::ShowPellamAppOpenAd() {
    // With no ad held, this call only starts a load. The ad is shown by a later call, not when the
    // load completes, so it cannot pop up in the middle of play.
    if (!IsAdAvailable()) {
        LoadAppOpenAd();
        return;
    }
    // A held ad stays in thisAppOpenAd while it is on screen, so IsAdAvailable is still true then.
    // This test is what prevents a second Show.
    if (isShowingAppOpenAd) return;
    engine::Ref<AdsManager> self = this;
    auto& ad = *thisAppOpenAd;
    // The handlers are attached before Show so that its events find them. Closing gives up the
    // used ad, lowers the flag and loads a replacement, which puts the cycle back at its start.
    ad.OnAdFullScreenContentClosed = [self] {
        AdsManager* m = self.get();
        if (!m) return;
        Debug::Log("Closed app open ad");
        m->thisAppOpenAd.reset();
        m->isShowingAppOpenAd = false;
        m->LoadAppOpenAd();
    };
    ad.OnAdFullScreenContentFailed = [self](const AdError& e) {
        AdsManager* m = self.get();
        if (!m) return;
        Debug::Log("Failed to present the ad (reason: " + e.message + ")");
        // The ad that could not be presented is given up as well, so the next call does not try it
        // again.
        m->thisAppOpenAd.reset();
        m->LoadAppOpenAd();
    };
    ad.OnAdFullScreenContentOpened = [self] {
        Debug::Log("Displayed app open ad");
        // The flag goes up when the ad reports that it has opened, not when Show is called, so an
        // ad that never opens leaves it false.
        if (AdsManager* m = self.get()) m->isShowingAppOpenAd = true;
    };
    ad.OnAdImpressionRecorded = [] { Debug::Log("Recorded ad impression"); };
    ad.OnAdPaid = [](const AdValue& v) {
        Debug::Log("Received paid event. (currency: " + v.CurrencyCode + ", value: " + std::to_string(v.Value));
    };
    thisAppOpenAd->Show();
}

void AdsManager::OnAppStateChanged(AppState state) {
    // Going to the background is ignored; only a return to the foreground can bring up an app-open
    // ad.
    if (state != AppState::Foreground) return;
    if (showAppOpenAd && !removeAds && CheckInternet() && AdNetwork::systemMemorySize() > 1024) {
        ShowPellamAppOpenAd();
        LoadAppOpenAd();
    }
}

void AdsManager::OnApplicationFocus(bool hasFocus) {
    if (duplicate_) return;
    if (!hasFocus) {
        // Leaving the app is used as the moment to load, so an ad may be ready by the time the
        // player returns.
        LoadAppOpenAd();
        return;
    }
    if (!adsRunning) ShowPellamAppOpenAd();
    // The mark covers a single return. After an interstitial the first focus gain shows nothing
    // and clears it; the next one may show an app-open ad.
    adsRunning = false;
}

}  // namespace busway
