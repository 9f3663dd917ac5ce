/*
 * Declares the ad service that game code reaches through Instance, with a show call for each kind
 * of ad and hide calls for the banners. Each kind has an id, a Request method that loads it and a
 * field that holds the result; showing uses what the field holds. The ad types are only declared
 * here, which is enough for shared pointers and keeps the ad library's header out of the files
 * that include this one.
 */
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace engine::sdk {
class BannerView;
class InterstitialAd;
class RewardedAd;
class RewardedInterstitialAd;
class AppOpenAd;
enum class AppState;
}  // namespace engine::sdk

namespace busway {

// Which source serves one kind of full-screen ad. Orvix has no code in the game: nothing shows.
enum class Periorty : int { Orvix = 0, Pellam = 1 };

// The one ad service of the app. The first instance survives every scene load; a later copy
// removes itself.
class AdsManager : public engine::Component {
public:
    // The seven banner views are filled by Start and then kept for the life of the manager.
    // Showing and hiding changes their visibility, not their ownership.
    std::shared_ptr<engine::sdk::BannerView> TopbannerView;
    std::shared_ptr<engine::sdk::BannerView> TopLeftbannerView;
    std::shared_ptr<engine::sdk::BannerView> TopRightbannerView;
    std::shared_ptr<engine::sdk::BannerView> BottombannierView;
    std::shared_ptr<engine::sdk::BannerView> BottomLeftbannerView;
    std::shared_ptr<engine::sdk::BannerView> BottomRightbannerView;
    std::shared_ptr<engine::sdk::BannerView> MediumRectbannerView;
    std::shared_ptr<engine::sdk::InterstitialAd> interstitial;
    std::string TopBannerId = "local-banner-top";
    std::string TopLeftBannerId = "local-banner-top-left";
    std::string TopRightBannerId = "local-banner-top-right";
    std::string BottomBannerId = "local-banner-bottom";
    std::string BottomLeftBannerId = "local-banner-bottom-left";
    std::string BottomRightBannerId = "local-banner-bottom-right";
    // Null until a load has succeeded, unlike interstitial, which is set as soon as the request is
    // made and has to be asked whether it is loaded.
    std::shared_ptr<engine::sdk::RewardedInterstitialAd> rewardedInterstitialAd;
    std::string InterstitialId = "local-interstitial";
    std::string RewardedId = "local-rewarded";
    std::string rewardedInterstitialId = "local-rewarded-interstitial";
    std::string AppOpenId = "local-app-open";
    std::shared_ptr<engine::sdk::RewardedAd> rewardedAd;
    // The reward for the rewarded video last asked for. There is a single slot, so a new request
    // replaces the action of an earlier one.
    std::function<void()> currentAction;
    // The two sources are chosen separately, so videos and interstitials need not come from the
    // same one.
    Periorty RewardedPeriorty = Periorty::Pellam;
    Periorty InterstitialPeriorty = Periorty::Pellam;
    std::string orvixRewardedId = "rewardedVideo";
    // Set in Awake and cleared when that same object is destroyed, so it can be empty and needs a
    // check before use.
    static inline engine::Ref<AdsManager> Instance;
    bool orvixRewardedAvailble = false;
    bool orvixInterstitailAvailble = false;
    // Holds an app-open ad from its load until it is closed or fails to present; IsAdAvailable
    // tests nothing but this pointer.
    std::shared_ptr<engine::sdk::AppOpenAd> thisAppOpenAd;
    bool isShowingAd = false;
    // Read only when the app state changes to foreground; the focus path does not look at it.
    bool showAppOpenAd = true;
    bool removeAds = false;
    // Raised when a full-screen ad other than an app-open one is shown, and lowered at the next
    // focus gain.
    bool adsRunning = false;
    bool isShowingAppOpenAd = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

    void ShowInterstitial();
    void ShowRewardedVideo(std::function<void()> callback);
    void ShowRewardedInterstitial();
    void ShowTopBanner();
    void ShowTopLeftBanner();
    void ShowTopRightBanner();
    void ShowBottomBanner();
    void ShowBottomLeftBanner();
    void ShowBottomRightBanner();
    // position: the ad network's anchors 0..5 (top, bottom, top left, top right, bottom left,
    // bottom right).
    void ShowMediumRectBanner(int position);
    void HideTopBanner();
    void HideTopLeftBanner();
    void HideTopRightBanner();
    // These three hide, whatever their names suggest.
    void BottomBanner();
    void BottomLeftBanner();
    void BottomRightBanner();
    void HideMediumRectBanner();
    bool CheckInternet();
    // Pays out the stored currentAction for a video of the Orvix source, which reports no reward
    // through rewardedAd.
    void GiveOrvixReward();

    void RequestTopBanner();
    void RequestTopLeftBanner();
    void RequestTopRightBanner();
    void RequestBottomBanner();
    void RequestBottomLeftBanner();
    void RequestBottomRightBanner();
    void RequestMediumRectBanner();
    void RequestInterstitial();
    void RequestRewardedVideo();
    void RequestRewardedInterstitial();
    void LoadAppOpenAd();
    void ShowPellamAppOpenAd();
    bool IsAdAvailable() const { return thisAppOpenAd != nullptr; }
    // A full-screen ad (interstitial, video, app-open) covers the game.
    static bool FullScreenShowing();
    void OnAppStateChanged(engine::sdk::AppState state);

private:
    bool BannerAllowed();
    // Stays true once set, since the handler belongs to the single rewardedAd object and not to
    // one load.
    bool rewardHandlerAttached_ = false;
    bool duplicate_ = false;
    // Zero means that there is no subscription to cancel.
    int appStateToken_ = 0;
};

}  // namespace busway
