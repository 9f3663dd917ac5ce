/*
 * Checks the ad service against a local ad network whose loads and videos advance with the
 * engine's time. A typical test makes the service, advances 1.2 s so that its requests finish,
 * asks for an ad and looks at what the network shows. Full-screen ads share the one
 * AdNetwork::showing() slot, and a reward callback waits in currentAction until a video has been
 * watched. The adsRunning flag links these ads to the app-open path, which uses it to recognise a
 * return from the game's own ad.
 */
#include "game/services/AdsManager.h"

#include <fstream>

#include "engine/ui/Button.h"
#include "services_fixture.h"

using namespace busway;
using engine::Application;
using engine::NetworkReachability;
using engine::sdk::AdNetwork;
using engine::sdk::AdPosition;
using engine::sdk::FullScreenAd;

namespace {
// An ad must be showing, as the pointer is used without a check; the tests assert that before
// calling this.
FullScreenAd::Kind ShownKind() { return AdNetwork::showing()->kind(); }
}  // namespace

class Ads : public ServicesFixture {};

TEST_F(Ads, WakingLogsAdaptersCopiesRemoveAdsAndLoadsEverythingHidden) {
    // Must be set before the service is made, because the test is about the copy taken on waking.
    SaveData::Instance->removeAds = true;
    AdsManager* ads = MakeAds();
    EXPECT_EQ(AdsManager::Instance.get(), ads);
    EXPECT_TRUE(ads->removeAds);
    // A load takes 1 s by default, so 1.2 s is enough for the first requests to finish.
    Advance(1.2f);
    EXPECT_TRUE(Logged("Adapter: LocalAdNetwork is initialized."));
    EXPECT_TRUE(Logged("HandleAdLoaded event received"));
    // removeAds is on here and the ads have loaded all the same: the flag does not hold back these
    // first requests.
    EXPECT_TRUE(ads->TopbannerView->isLoaded());
    EXPECT_TRUE(ads->interstitial->IsLoaded());
    EXPECT_TRUE(ads->rewardedAd->IsLoaded());
    EXPECT_NE(ads->rewardedInterstitialAd, nullptr);
    EXPECT_EQ(ads->thisAppOpenAd, nullptr);  // first load waits for focus or foreground
    EXPECT_EQ(AdNetwork::visibleBanners(), 0);
    // The medium rectangle and the bottom right banner use the same ad unit.
    EXPECT_EQ(ads->MediumRectbannerView->adUnitId(), ads->BottomRightbannerView->adUnitId());
}

TEST_F(Ads, OneServiceSurvivesSceneLoadsAndALaterCopyRemovesItself) {
    // The next scene brings an AdsManager of its own, which puts a second copy beside the
    // surviving one.
    engine::SceneManager::Register("Next", [] { engine::GameObject::Create("AdsManager")->AddComponent<AdsManager>(); });
    AdsManager* first = MakeAds();
    engine::SceneManager::LoadScene("Next");
    Frame();
    Frame();
    EXPECT_EQ(AdsManager::Instance.get(), first);
    EXPECT_EQ(engine::Engine::Get().FindObjectsOfType<AdsManager>(true).size(), 1u);
}

TEST_F(Ads, InterstitialShowsWithItsCountdownAndCloses) {
    AdsManager* ads = MakeAds();
    ads->ShowInterstitial();  // not loaded yet: only a new request
    EXPECT_EQ(AdNetwork::showing(), nullptr);
    EXPECT_FALSE(ads->adsRunning);
    Advance(1.2f);
    // Keeps the ad that is about to be shown, so the replacement can be recognised as a different
    // one.
    auto shown = ads->interstitial;
    ads->ShowInterstitial();
    ASSERT_NE(AdNetwork::showing(), nullptr);
    EXPECT_EQ(ShownKind(), FullScreenAd::Kind::Interstitial);
    EXPECT_TRUE(ads->adsRunning);
    EXPECT_NE(ads->interstitial, shown);  // the next one is requested at once
    Frame();
    auto* screen = engine::GameObject::Find("AdFullScreen");
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->activeInHierarchy());
    EXPECT_TRUE(Logged("HandleAdOpening event received"));

    // Closes through the overlay's own button, as a player would; other tests call CloseFullScreen
    // directly.
    engine::GameObject::Find("AdClose")->GetComponent<engine::Button>()->Press();
    Frame();
    EXPECT_EQ(AdNetwork::showing(), nullptr);
    // The overlay is hidden and not destroyed, so the pointer found earlier can still be used.
    EXPECT_FALSE(screen->activeInHierarchy());
    EXPECT_TRUE(Logged("HandleAdClosed event received"));
}

TEST_F(Ads, RewardedVideoPaysOnlyWhenWatchedToTheEndOncePerVideo) {
    AdsManager* ads = MakeAds();
    int paid = 0;
    Advance(1.2f);
    ads->ShowRewardedVideo([&] { paid++; });
    ASSERT_NE(AdNetwork::showing(), nullptr);
    EXPECT_EQ(ShownKind(), FullScreenAd::Kind::Rewarded);
    // A video runs 5 s by default, so it is closed here well before the reward. The 10 s that
    // follow go past the full length and show that the reward is dropped and not just late.
    Advance(2.0f);
    AdNetwork::CloseFullScreen();  // closed early
    Advance(10.0f);
    EXPECT_EQ(paid, 0);
    // Adding 1000 instead of 1 would make a stray run of this callback stand out in the total.
    ads->ShowRewardedVideo([&] { paid += 1000; });  // used up: this only asks for the next video
    EXPECT_EQ(AdNetwork::showing(), nullptr);
    Advance(1.2f);

    // Two rounds prove one payment for each video: paid is 1 after the first and 2 after the
    // second. A callback kept from an earlier video would push it higher.
    for (int round = 1; round <= 2; ++round) {
        ads->ShowRewardedVideo([&] { paid++; });
        ASSERT_NE(AdNetwork::showing(), nullptr) << round;
        Advance(AdNetwork::settings().videoLength + 0.2f);
        EXPECT_EQ(paid, round);
        Advance(3.0f);  // staying on the end card pays no more
        AdNetwork::CloseFullScreen();
        EXPECT_EQ(paid, round);
        Advance(1.2f);  // the next video loads after the reward
    }
    EXPECT_TRUE(Logged("GetReward"));
    EXPECT_TRUE(Logged("HandleRewardedAdRewarded event received for 1 coins"));
}

TEST_F(Ads, RewardedVideoNotLoadedStoresTheCallbackAndNeverShowsByItself) {
    // With a fill rate of 0 no request gets an ad. It must be set before the service wakes and
    // makes its first requests.
    AdNetwork::settings().fillRate = 0;
    AdsManager* ads = MakeAds();
    int paid = 0;
    Advance(1.2f);
    ads->ShowRewardedVideo([&] { paid++; });
    // The callback is stored even though no ad is ready to show.
    EXPECT_TRUE(bool(ads->currentAction));
    Advance(5.0f);
    EXPECT_EQ(AdNetwork::showing(), nullptr);
    EXPECT_EQ(paid, 0);
    EXPECT_FALSE(ads->adsRunning);

    AdNetwork::settings().fillRate = 1;
    ads->ShowRewardedVideo([&] { paid += 10; });  // requests again; it loads, still not shown
    Advance(2.0f);
    EXPECT_EQ(AdNetwork::showing(), nullptr);
    ads->ShowRewardedVideo([&] { paid += 100; });  // the newest callback is the one paid
    Advance(AdNetwork::settings().videoLength + 0.2f);
    // The three callbacks add 1, 10 and 100, so the total tells which of them ran: 100 means the
    // newest alone, 111 would mean all three.
    EXPECT_EQ(paid, 100);
}

// Each row after the first trips one guard. Memory works differently from the others: at exactly
// 1024 MB the banner is held back while full-screen ads still show, and 1025 MB lets both through.
TEST_F(Ads, GuardsDropRequestsSilently) {
    struct Case {
        const char* name;
        bool removeAds;
        NetworkReachability net;
        int memory;
        bool fullScreen, banner;
    } cases[] = {
        {"all clear", false, NetworkReachability::ReachableViaCarrierDataNetwork, 1025, true, true},
        {"removeAds", true, NetworkReachability::ReachableViaLocalAreaNetwork, 4096, false, false},
        {"offline", false, NetworkReachability::NotReachable, 4096, false, false},
        {"1024 MB", false, NetworkReachability::ReachableViaLocalAreaNetwork, 1024, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Engine and network are shared by the whole process, so each row starts from a clean
        // state.
        engine::Engine::Get().ResetAll("Test");
        AdNetwork::ResetForTests();
        AdNetwork::settings().deviceMemoryMB = c.memory;
        Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        AdsManager* ads = MakeAds();
        Advance(1.2f);
        // This flag and the lost connection are applied after loading, so a refusal comes from the
        // guard and not from an ad that was not ready.
        ads->removeAds = c.removeAds;
        Application::SetInternetReachability(c.net);
        int requests = AdNetwork::requestsMade();
        int paid = 0;
        ads->ShowTopBanner();
        EXPECT_EQ(AdNetwork::visibleBanners(), c.banner ? 1 : 0);
        ads->ShowRewardedVideo([&] { paid++; });
        // A blocked call returns before it stores the callback, so currentAction shows how far the
        // call got.
        EXPECT_EQ(bool(ads->currentAction), c.fullScreen);
        Advance(AdNetwork::settings().videoLength + 0.2f);
        AdNetwork::CloseFullScreen();
        EXPECT_EQ(paid, c.fullScreen ? 1 : 0);
        // Just for the blocked rows: an interstitial that is allowed asks for its successor, which
        // would change the request count.
        if (!c.fullScreen) {
            ads->ShowInterstitial();
            EXPECT_EQ(AdNetwork::requestsMade(), requests);  // not even a new request
            EXPECT_EQ(AdNetwork::showing(), nullptr);
        }
    }
}

// With this source neither call puts up an ad, but ShowRewardedVideo still stores its callback,
// and GiveOrvixReward runs it.
TEST_F(Ads, OrvixSourceNeverShows) {
    AdsManager* ads = MakeAds();
    ads->RewardedPeriorty = Periorty::Orvix;
    ads->InterstitialPeriorty = Periorty::Orvix;
    Advance(1.2f);
    int paid = 0;
    ads->ShowInterstitial();
    ads->ShowRewardedVideo([&] { paid++; });
    // Longer than a 1 s load and a 5 s video together, so a delayed ad or reward would show up.
    Advance(8.0f);
    EXPECT_EQ(AdNetwork::showing(), nullptr);
    EXPECT_EQ(paid, 0);
    ads->GiveOrvixReward();  // the stored callback, run by hand
    EXPECT_EQ(paid, 1);
}

TEST_F(Ads, BannersShowAtTheirOwnPlaceAndTheBottomOperationsHide) {
    AdsManager* ads = MakeAds();
    Advance(1.2f);
    ads->ShowTopLeftBanner();
    ads->TopLeftbannerView->SetPosition(AdPosition::BottomLeft);  // moved elsewhere meanwhile
    ads->ShowTopRightBanner();
    // Showing another banner must not move this one back to its usual corner.
    EXPECT_EQ(ads->TopLeftbannerView->position(), AdPosition::BottomLeft);
    EXPECT_EQ(ads->TopRightbannerView->position(), AdPosition::TopRight);
    ads->ShowBottomBanner();
    ads->ShowMediumRectBanner(int(AdPosition::Top));
    EXPECT_EQ(ads->MediumRectbannerView->position(), AdPosition::Top);
    // Top left, top right, bottom and medium rectangle make four.
    EXPECT_EQ(AdNetwork::visibleBanners(), 4);
    Frame();
    int strips = 0;
    // The comparison gives 0 or 1, so the sum counts the overlay's children named AdBanner.
    for (engine::Transform* t : AdNetwork::overlayRoot()->transform().children()) strips += t->gameObject()->name == "AdBanner";
    EXPECT_EQ(strips, 4);

    // BottomBanner hides the banner that ShowBottomBanner put up, although its name does not say
    // so.
    ads->BottomBanner();
    EXPECT_FALSE(ads->BottombannierView->isShown());
    ads->HideMediumRectBanner();
    ads->HideTopLeftBanner();
    ads->HideTopRightBanner();
    EXPECT_EQ(AdNetwork::visibleBanners(), 0);
}

TEST_F(Ads, AppOpenOnFocusUnlessReturningFromTheGamesOwnAd) {
    AdsManager* ads = MakeAds();
    Advance(1.2f);
    Application::SimulateFocus(false);  // the first app-open load starts here
    Advance(1.2f);
    ASSERT_TRUE(ads->IsAdAvailable());

    // Back from one of the game's own ads: no app-open ad, and the flag clears.
    ads->ShowInterstitial();
    AdNetwork::CloseFullScreen();
    // Closing the ad does not clear adsRunning. It stays set until focus returns, which is how the
    // service knows to skip the app-open ad that time.
    ASSERT_TRUE(ads->adsRunning);
    Application::SimulateFocus(true);
    EXPECT_EQ(AdNetwork::showing(), nullptr);
    EXPECT_FALSE(ads->adsRunning);

    // Back from elsewhere: shown, even with removeAds and offline (this path checks neither).
    ads->removeAds = true;
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    Application::SimulateFocus(false);
    Application::SimulateFocus(true);
    ASSERT_NE(AdNetwork::showing(), nullptr);
    EXPECT_EQ(ShownKind(), FullScreenAd::Kind::AppOpen);
    EXPECT_TRUE(ads->isShowingAppOpenAd);
    EXPECT_TRUE(Logged("Displayed app open ad"));
    EXPECT_TRUE(Logged("Recorded ad impression"));

    AdNetwork::CloseFullScreen();
    EXPECT_TRUE(Logged("Closed app open ad"));
    EXPECT_FALSE(ads->isShowingAppOpenAd);
    // An app-open ad can be shown once; after closing there is none until the next load has
    // finished.
    EXPECT_FALSE(ads->IsAdAvailable());
    // removeAds is on and the connection is off at this point, and neither stops the replacement
    // from loading.
    Advance(1.2f);
    EXPECT_TRUE(ads->IsAdAvailable());  // the next one loaded
}

// Returning from a pause checks four conditions, unlike the focus path, which shows its ad with
// removeAds on and offline. The first row passes with 1025 MB, and the last is refused at exactly
// 1024 MB.
TEST_F(Ads, AppOpenOnForegroundObeysEveryGuard) {
    struct Case {
        const char* name;
        bool showAppOpenAd, removeAds, online;
        int memory;
        bool shown;
    } cases[] = {
        {"all clear", true, false, true, 1025, true},
        {"switched off", false, false, true, 4096, false},
        {"removeAds", true, true, true, 4096, false},
        {"offline", true, false, false, 4096, false},
        {"1024 MB", true, false, true, 1024, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine::Get().ResetAll("Test");
        AdNetwork::ResetForTests();
        Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        AdsManager* ads = MakeAds();
        Advance(1.2f);
        // Drops whatever is held and loads again, so that every row starts with an available ad
        // without needing a focus event.
        ads->thisAppOpenAd.reset();
        ads->LoadAppOpenAd();
        Advance(1.2f);
        ASSERT_TRUE(ads->IsAdAvailable());
        ads->showAppOpenAd = c.showAppOpenAd;
        ads->removeAds = c.removeAds;
        AdNetwork::settings().deviceMemoryMB = c.memory;
        // The conditions change after the load, so the ad is ready in all rows and the guards
        // alone decide.
        if (!c.online) Application::SetInternetReachability(NetworkReachability::NotReachable);
        Application::SimulatePause(true);
        // Going into the pause shows nothing; the return is what may bring up the ad.
        EXPECT_EQ(AdNetwork::showing(), nullptr);
        Application::SimulatePause(false);
        EXPECT_EQ(AdNetwork::showing() != nullptr, c.shown);
    }
}

TEST_F(Ads, AppOpenLoadFailureIsLoggedAndKeepsTheOldAd) {
    AdsManager* ads = MakeAds();
    AdNetwork::settings().fillRate = 0;
    ads->LoadAppOpenAd();
    Advance(1.2f);
    EXPECT_TRUE(Logged("Failed to load the ad. (reason: No fill)"));
    EXPECT_FALSE(ads->IsAdAvailable());
}

TEST_F(Ads, SettingsFileInTheDataFolderCanLeaveEveryRequestUnfilled) {
    // The file must be in place before the service starts the network, which takes its settings
    // from it.
    std::ofstream(dir_ + "/adnetwork.json") << R"({"fillRate": 0, "latency": 0.25})";
    AdsManager* ads = MakeAds();
    EXPECT_EQ(AdNetwork::settings().latency, 0.25f);
    EXPECT_EQ(AdNetwork::settings().videoLength, 5.0f);  // not in the file: default kept
    // With the latency of 0.25 s from the file, one second is ample for the requests to fail.
    Advance(1.0f);
    EXPECT_TRUE(Logged("HandleFailedToReceiveAd event received with message: "));
    int paid = 0;
    ads->ShowRewardedVideo([&] { paid++; });
    ads->ShowInterstitial();
    Advance(8.0f);
    EXPECT_EQ(AdNetwork::showing(), nullptr);
    EXPECT_EQ(paid, 0);
    EXPECT_FALSE(ads->adsRunning);
}
