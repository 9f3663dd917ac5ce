// Cost of the outside services the game calls in play: one analytics event (a file append),
// a settings-store write with its flush, and a frame with the ad service loaded and a banner
// and a rewarded video on screen.
#include <benchmark/benchmark.h>

#include <filesystem>

#include <stdlib.h>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/sdk/Ads.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/SettingsStore.h"
#include "game/services/AdsManager.h"
#include "game/state/SaveData.h"

using namespace engine;

namespace {
// mkdtemp fills in the XXXXXX inside tmpl itself, so after the call the string holds the real
// folder name, and that name is both the data path and the result.
std::string TempDataDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "busway-bench-services-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return std::filesystem::temp_directory_path().string();
    Application::SetPersistentDataPath(tmpl);
    return tmpl;
}
}  // namespace

static void BM_AnalyticsLogEvent(benchmark::State& state) {
    std::string dir = TempDataDir();
    for (auto _ : state) sdk::AnalyticsService::LogEvent("Route_4_Activity_2_Completed");
    state.SetItemsProcessed(state.iterations());
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AnalyticsLogEvent)->Unit(benchmark::kMicrosecond);

static void BM_SettingsStoreClaim(benchmark::State& state) {
    std::string dir = TempDataDir();
    // Runs after the data path has moved, so that the loop starts from the new folder's settings
    // and not from values held from before.
    sdk::SettingsStore::Reload();
    for (auto _ : state) {
        // Each pass adds 50 to what the last one stored (50, 100, 150 from an empty store), so
        // every save has a changed value to write.
        sdk::SettingsStore::SetInt("MY_REWARD_KEY", sdk::SettingsStore::GetInt("MY_REWARD_KEY", 0) + 50);
        sdk::SettingsStore::Save();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SettingsStoreClaim)->Unit(benchmark::kMicrosecond);

static void BM_AdServiceFrame(benchmark::State& state) {
    std::string dir = TempDataDir();
    Engine& e = Engine::Get();
    e.ResetAll("Bench");
    sdk::AdNetwork::ResetForTests();
    sdk::AdNetwork::settings().deviceMemoryMB = 4096;
    sdk::AdNetwork::settings().videoLength = 1e9f;  // stays on screen
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    busway::SaveData::Instance = std::make_shared<busway::SaveData>();
    auto* ads = GameObject::Create("AdsManager")->AddComponent<busway::AdsManager>();
    // Gives the ads manager 1.5 simulated seconds to start up before anything is asked of it.
    e.Advance(1.5f);
    ads->ShowTopBanner();
    ads->ShowRewardedVideo([] {});
    // One untimed frame absorbs the first-time work of the banner and the video, so the loop
    // measures the steady state.
    e.Frame(1.0f / 60.0f);
    for (auto _ : state) e.Frame(1.0f / 60.0f);
    // Read before the reset below, and reported so that a run without its banner on screen shows
    // up in the results.
    state.counters["banners"] = sdk::AdNetwork::visibleBanners();
    sdk::AdNetwork::ResetForTests();
    e.ResetAll("Bench");
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AdServiceFrame)->Unit(benchmark::kMicrosecond);
