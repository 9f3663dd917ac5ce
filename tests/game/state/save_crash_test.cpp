/*
 * Kills a forked child with SIGKILL at random moments of its endless save loop, then has the
 * parent check the file; the clean-up of left-over temp files is tested on its own after that.
 * Parent and child share the data folder but not memory, so the parent learns what was saved by
 * reading the file. The save made before the loop means that even a child killed at once leaves a
 * whole record behind.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/app/Application.h"
#include "engine/data/FileIO.h"
#include "engine/data/Json.h"
#include "game/state/SaveLoadManager.h"
#include "support/ProcessState.h"

namespace fs = std::filesystem;
using busway::SaveData;
using busway::SaveLoadManager;

// A process killed at any moment while saving leaves the old record or the new one, never a
// broken file.
TEST(SaveCrashSafety, KilledDuringSavesLeavesAWholeRecord) {
    const fs::path dir = busway::testing::TestDataFolder();
    SaveData::Instance = std::make_shared<SaveData>();
    SaveLoadManager::SaveGame();

    std::mt19937 rng(7);
    // Inherited by each child at the fork, so the coins it writes start at lastSeen + 1 and only
    // grow; a lower number in the file would be an older record come back.
    int lastSeen = SaveData::Instance->UserCoins;
    for (int round = 0; round < 200; ++round) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Child: save new records as fast as it can until it is killed.
            SaveLoadManager::LoadGame();
            for (int i = 1;; ++i) {
                SaveData::Instance->UserCoins = lastSeen + i;
                // Runs through 0 to 11 entries, so the file's length changes from save to save.
                SaveData::Instance->busDatas.resize(size_t(i % 12));
                SaveLoadManager::SaveGame();
            }
        }
        usleep(std::uniform_int_distribution<int>(200, 3000)(rng));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        // The child's loop has no way out, so a normal exit would mean the writer stopped early.
        ASSERT_TRUE(WIFSIGNALED(status));

        std::string reason;
        ASSERT_TRUE(SaveLoadManager::VerifySaveFile(reason)) << "round " << round << ": " << reason;
        std::string text, err;
        ASSERT_TRUE(engine::ReadFile(SaveLoadManager::SaveFilePath(), text, err));
        auto j = engine::Json::parse(text);
        int coins = j.at("UserCoins").get<int>();
        EXPECT_GE(coins, lastSeen) << "never an older record than the last whole one";
        lastSeen = coins;
    }
    // The next load clears what the killed writers left half-written beside the save.
    SaveLoadManager::LoadGame();
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find("SaveFile.json.tmp."), std::string::npos) << e.path();
}

TEST(SaveCrashSafety, TempFilesOfALiveWriterStay) {
    const fs::path dir = busway::testing::TestDataFolder();
    std::string save = (dir / "SaveFile.json").string();
    std::string mine = save + ".tmp." + std::to_string(::getpid()) + ".0";
    std::string gone = save + ".tmp.999999999.3";
    std::string other = (dir / "Other.json.tmp.999999999.1").string();
    for (auto& f : {mine, gone, other}) std::ofstream(f) << "{";
    // Just `gone` counts: its process id is larger than Linux hands out, while `mine` carries the
    // id of this running test.
    EXPECT_EQ(engine::RemoveStaleTempFiles(save), 1);
    EXPECT_TRUE(fs::exists(mine)) << "a running writer's temp file is left alone";
    EXPECT_FALSE(fs::exists(gone));
    EXPECT_TRUE(fs::exists(other)) << "only the save's own temp files";
}
