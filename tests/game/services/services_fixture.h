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

// A fresh data folder, a fresh local ad network and the development log captured.
class ServicesFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        std::string tmpl = (std::filesystem::temp_directory_path() / "busway-services-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        engine::Application::SetPersistentDataPath(dir_);
        engine::Application::ResetServices();
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        busway::SaveData::Instance = std::make_shared<busway::SaveData>();
        engine::sdk::AdNetwork::ResetForTests();
        engine::sdk::AdNetwork::settings().deviceMemoryMB = 4096;
        engine::sdk::AnalyticsService::ResetForTests();
        engine::sdk::DailyRewards::Instance().ResetForTests();
        engine::sdk::SettingsStore::Reload();
        logToken_ = engine::Debug::AddListener([this](engine::Debug::Level, std::string_view m) { log.emplace_back(m); });
    }
    void TearDown() override {
        engine::Debug::RemoveListener(logToken_);
        engine::sdk::AdNetwork::ResetForTests();
        SceneFixture::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // The service as a scene makes it, woken and started.
    busway::AdsManager* MakeAds() {
        auto* a = Make("AdsManager")->AddComponent<busway::AdsManager>();
        Frame();
        return a;
    }
    bool Logged(const std::string& line) const {
        for (auto& l : log)
            if (l == line) return true;
        return false;
    }

    std::string dir_;
    std::vector<std::string> log;
    int logToken_ = 0;
};
