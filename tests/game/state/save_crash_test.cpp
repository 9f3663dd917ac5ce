#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/app/Application.h"
#include "engine/data/FileIO.h"
#include "engine/data/Json.h"
#include "game/state/SaveLoadManager.h"

namespace fs = std::filesystem;
using busway::SaveData;
using busway::SaveLoadManager;

// A process killed at any moment while saving leaves the old record or the new one, never a
// broken file.
TEST(SaveCrashSafety, KilledDuringSavesLeavesAWholeRecord) {
    fs::path dir = fs::temp_directory_path() / ("busway-crash-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    engine::Application::SetPersistentDataPath(dir.string());
    SaveData::Instance = std::make_shared<SaveData>();
    SaveLoadManager::SaveGame();

    std::mt19937 rng(7);
    int lastSeen = SaveData::Instance->UserCoins;
    for (int round = 0; round < 200; ++round) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Child: save new records as fast as it can until it is killed.
            SaveLoadManager::LoadGame();
            for (int i = 1;; ++i) {
                SaveData::Instance->UserCoins = lastSeen + i;
                SaveData::Instance->busDatas.resize(size_t(i % 12));
                SaveLoadManager::SaveGame();
            }
        }
        usleep(std::uniform_int_distribution<int>(200, 3000)(rng));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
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
    fs::remove_all(dir);
}
