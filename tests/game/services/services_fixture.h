/*
 * Gives each service test the same starting point by resetting state that the whole process
 * shares. The scene and the data folder come first and the log listener last, so the captured log
 * holds what the test itself caused and not the resets.
 */
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <stdlib.h>

#include "engine/app/Application.h"
#include "engine/core/Debug.h"
#include "engine/sdk/Ads.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/DailyRewards.h"
#include "engine/sdk/SdkLoop.h"
#include "engine/sdk/SettingsStore.h"
#include "game/services/AdsManager.h"
#include "game/state/SaveData.h"
#include "support/SceneFixture.h"
#include "support/ProcessState.h"

// A fresh data folder, a fresh local ad network and the development log captured.
class ServicesFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        dir_ = busway::testing::TestDataFolder();
        engine::Application::ResetServices();
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        // A new save replaces the shared one, so a flag such as removeAds does not carry over
        // between tests.
        busway::SaveData::Instance = std::make_shared<busway::SaveData>();
        engine::sdk::AdNetwork::ResetForTests();
        // Well above the 1024 MB at which banners are held back, so memory matters just where a
        // test lowers it.
        engine::sdk::AdNetwork::settings().deviceMemoryMB = 4096;
        engine::sdk::AnalyticsService::ResetForTests();
        engine::sdk::DailyRewards::Instance().ResetForTests();
        engine::sdk::SettingsStore::Reload();
        logToken_ = engine::Debug::AddListener([this](engine::Debug::Level, std::string_view m) { log.emplace_back(m); });
    }
    void TearDown() override {
        // The listener captured this fixture, so it must be gone before the fixture is destroyed.
        engine::Debug::RemoveListener(logToken_);
        engine::sdk::AdNetwork::ResetForTests();
        SceneFixture::TearDown();
    }

    // The service as a scene makes it, woken and started.
    busway::AdsManager* MakeAds() {
        auto* a = Make("AdsManager")->AddComponent<busway::AdsManager>();
        Frame();
        return a;
    }
    // Compares whole lines, so a part of a message does not match. Lines are kept from the start
    // of the test on.
    bool Logged(const std::string& line) const {
        for (auto& l : log)
            if (l == line) return true;
        return false;
    }

    std::string dir_;
    std::vector<std::string> log;
    int logToken_ = 0;
};
