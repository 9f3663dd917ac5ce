/*
 * Gives the save tests their common ground: SetUp points the process-wide data path at a folder,
 * puts in a new live record and starts listening to the log, and TearDown stops listening. The
 * file helpers go straight to the disk and not through SaveLoadManager, so a test can plant or
 * inspect a save without relying on the code it tests. After a call to UseFolder they follow the
 * new data path, while dir_ stays at the folder SetUp chose.
 */
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Debug.h"
#include "engine/data/Json.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoadManager.h"
#include "support/ProcessState.h"

namespace busway::testing {

namespace fs = std::filesystem;

// A fresh data folder and a default live record for each test, with the log captured.
class SaveFixture : public ::testing::Test {
public:
    struct LogLine {
        // The text beside the level is an owned copy, because the listener is handed a string_view
        // that need not outlive the call.
        engine::Debug::Level level;
        std::string text;
    };

    void SetUp() override {
        // Must come before UseFolder: the record made there takes its key from this variable when
        // it is set.
        unsetenv("BUSWAY_SAVE_KEY");
        dir_ = busway::testing::TestDataFolder();
        UseFolder(dir_);
        token_ = engine::Debug::AddListener(
            [this](engine::Debug::Level level, std::string_view text) { log_.push_back({level, std::string(text)}); });
    }

    void TearDown() override {
        // The listener holds `this`, so it has to go before the fixture is destroyed.
        engine::Debug::RemoveListener(token_);
        unsetenv("BUSWAY_SAVE_KEY");
    }

    void UseFolder(const std::string& folder) {
        fs::create_directories(folder);
        // Set before the record is made, since a new record may read its key from a save-key file
        // in this folder.
        engine::Application::SetPersistentDataPath(folder);
        SaveData::Instance = std::make_shared<SaveData>();
        SaveLoadManager::ResetWriteState();
    }

    std::string FilePath() const { return (fs::path(engine::Application::persistentDataPath()) / "SaveFile.json").string(); }

    // A missing file reads as an empty string, just like an empty one; use fs::exists where the
    // difference matters.
    static std::string ReadText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static void WriteText(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    // Throws when the text is not valid JSON, so it is for files expected to be whole.
    engine::Json ReadJson() const { return engine::Json::parse(ReadText(FilePath())); }
    void WriteJsonFile(const engine::Json& j) const { WriteText(FilePath(), j.dump(2)); }

    std::set<std::string> FolderEntries() const {
        std::set<std::string> names;
        for (auto& e : fs::directory_iterator(engine::Application::persistentDataPath()))
            names.insert(e.path().filename().string());
        return names;
    }

    // Lines logged since `from` (an index into the log) that contain `part`.
    int Logged(engine::Debug::Level level, const std::string& part, size_t from = 0) const {
        int n = 0;
        // An empty `part` is found in any text, so Logged(level, "", mark) counts all lines of
        // that level since the mark.
        for (size_t i = from; i < log_.size(); ++i)
            if (log_[i].level == level && log_[i].text.find(part) != std::string::npos) ++n;
        return n;
    }
    size_t LogMark() const { return log_.size(); }

    // Some progress in every kind of member, saved; a reset to defaults is then plain to see.
    static SaveData Progress() {
        SaveData d;
        // The coins, LevelUnlocked, isPlayerUnlocked, PrivacyPolicy and CurrentLevel go into the
        // save's hash. Their values are repeated in kCanonical in save_load_manager_test.cpp, so a
        // change here must be made there too, along with a new expected hash.
        d.UserCoins = 2400;
        d.LevelUnlocked = 3;
        d.isPlayerUnlocked = {true, false, true};
        d.PrivacyPolicy = true;
        d.CurrentLevel = 2;
        d.avatarId = 5;
        d.profileName = "Ana";
        d.CompanyName = "Cap Lines";
        d.CurrentControlType = "Gyro";
        d.currentPath = "DubaiSharjah";
        d.sat1 = 1;
        d.sat2 = 4;
        d.busDatas = {BusDataS(1, 2, 3, true, {true, false}, {true, true, false}, {false}, true, false, true, false,
                               true, 0.5f, 0.25f, 0.1f, 1.0f),
                      BusDataS()};
        d.currentLevel = 6;
        d.courtesyLevelUnlocked = 7;
        d.routeReward = 800;
        d.playedCount = 9;
        d.currentMode = "Carrer";
        d.currentBus = 1;
        d.removeAds = true;
        return d;
    }
    void SaveProgress() {
        *SaveData::Instance = Progress();
        SaveLoadManager::SaveGame();
    }

    std::string dir_;
    std::vector<LogLine> log_;
    int token_ = 0;
};

}  // namespace busway::testing
