// A data folder that takes no more bytes (a full disk, or a file-size limit): the game goes on with
// what it has in memory, says so in the log, and writes everything once there is room again. The
// writes run in a child process whose file-size limit is lowered, so no real disk has to fill.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/data/FileIO.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/SettingsStore.h"
#include "game/state/save_fixture.h"

namespace {
using busway::SaveData;
using busway::SaveLoadManager;
using engine::sdk::AnalyticsService;
using engine::sdk::SettingsStore;
namespace fs = std::filesystem;

void LimitFileSize(rlim_t bytes) {
    rlimit r{};
    getrlimit(RLIMIT_FSIZE, &r);
    r.rlim_cur = std::min(bytes, r.rlim_max);
    setrlimit(RLIMIT_FSIZE, &r);
}
void LiftFileSizeLimit() {
    rlimit r{};
    getrlimit(RLIMIT_FSIZE, &r);
    r.rlim_cur = r.rlim_max;
    setrlimit(RLIMIT_FSIZE, &r);
}

// Runs `body` in a child; its exit code is the result (0 for success).
int InChild(const std::function<int()>& body) {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN);
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status)) return 100 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    return WEXITSTATUS(status);
}

std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}
}  // namespace

class FullDataFolder : public busway::testing::SaveFixture {};

TEST_F(FullDataFolder, AppendNeverLeavesHalfALine) {
    std::string path = dir_ + "/lines.txt";
    int rc = InChild([&] {
        std::string err;
        if (!engine::AppendFileWhole(path, "first line\n", err)) return 1;
        LimitFileSize(16);
        if (engine::AppendFileWhole(path, "second, too long\n", err)) return 2;
        if (err.empty()) return 3;
        return 0;
    });
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(ReadText(path), "first line\n");
}

TEST_F(FullDataFolder, SaveSettingsAnalyticsAndLogWaitForRoomThenAllGetWritten) {
    std::string logPath = dir_ + "/busway.log";
    int rc = InChild([&] {
        SettingsStore::Reload();
        AnalyticsService::ResetForTests();
        engine::Debug::SetLogFile(logPath);
        LimitFileSize(0);
        SaveData::Instance->UserCoins = 1234;
        SaveLoadManager::SaveGame();
        SettingsStore::SetInt("MY_REWARD_KEY", 50);
        SettingsStore::Save();
        AnalyticsService::LogEvent("Route_1_Started");
        AnalyticsService::LogEvent("Route_1_Completed");
        engine::Debug::Log("while the folder is full");
        SaveLoadManager::LoadGame();  // no file yet: it tries to write one and keeps the live record
        if (SaveData::Instance->UserCoins != 1234) return 10;
        if (fs::exists(FilePath()) && fs::file_size(FilePath()) > 0) return 11;

        LiftFileSizeLimit();
        SaveLoadManager::SaveGame();
        SettingsStore::Save();
        AnalyticsService::LogEvent("Route_2_Started");
        engine::Debug::Log("room again");
        engine::Debug::SetLogFile("");
        return 0;
    });
    ASSERT_EQ(rc, 0);

    SaveData::Instance = std::make_shared<SaveData>();
    std::string why;
    ASSERT_TRUE(SaveLoadManager::VerifySaveFile(why)) << why;
    SaveLoadManager::LoadGame();
    EXPECT_EQ(SaveData::Instance->UserCoins, 1234);

    SettingsStore::Reload();
    EXPECT_EQ(SettingsStore::GetInt("MY_REWARD_KEY"), 50);
    SettingsStore::Reload();  // the next test reads its own folder

    std::vector<std::string> names;
    for (const std::string& l : Lines(AnalyticsService::EventsPath())) {
        engine::Json j = engine::Json::parse(l, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << "a broken line: " << l;
        names.push_back(j["name"]);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Route_1_Started", "Route_1_Completed", "Route_2_Started"}));

    std::string log = ReadText(logPath);
    EXPECT_EQ(log.find("while the folder is full"), std::string::npos);
    EXPECT_NE(log.find("room again"), std::string::npos);

    for (auto& e : fs::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

// The whole game, started with no room at all: it plays its menu scenario to the end and says why
// nothing was kept.
TEST_F(FullDataFolder, GamePlaysOnWithNoRoomForAnyFile) {
    std::string script = dir_ + "/../" + fs::path(dir_).filename().string() + ".scn";
    {
        std::ofstream s(script);
        s << "wait 0.5\n"
             "press @MainMenuManager.AcceptPrivacy\n"
             "press @ProfileManager.Save\n"
             "press @IntegrationDailyRewards.Open\n"
             "press @IntegrationDailyRewards.Claim\n"
             "press @IntegrationDailyRewards.Close\n"
             "wait 1\n"
             "expect scene == MainMenu\n"
             "quit\n";
    }
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 2);
        dup2(out[1], 1);
        close(out[0]);
        LimitFileSize(0);
        execl(BUSWAY_BINARY, BUSWAY_BINARY, "--headless", "--verbose", "--seed", "1", "--data-dir", dir_.c_str(),
              "--scene", "MainMenu", "--script", script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    fs::remove(script);
    ASSERT_TRUE(WIFEXITED(status)) << text;
    EXPECT_EQ(WEXITSTATUS(status), 0) << text;
    for (const char* said : {"Could Not Write Save File", "Settings: cannot write", "the log file"})
        EXPECT_NE(text.find(said), std::string::npos) << said << "\n" << text;
}
