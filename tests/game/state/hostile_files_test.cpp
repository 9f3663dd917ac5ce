// Every file of the data folder the game reads or appends to, in every bad shape a hostile user or
// a broken disk can give it. Each case runs in a child process with an alarm, so a crash or a hang
// is a plain failure: the game must go on with its defaults, and the bad file must still exist,
// either where it was or kept aside beside it.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"
#include "engine/sdk/Ads.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/DailyRewards.h"
#include "engine/sdk/SettingsStore.h"
#include "game/state/SaveKey.h"
#include "save_fixture.h"

namespace busway::testing {
namespace {

using engine::sdk::AdNetwork;
using engine::sdk::AnalyticsService;
using engine::sdk::DailyRewards;
using engine::sdk::SettingsStore;

// One kind of file with the code that uses it. That code runs in a child process, so it has to
// report through its return value; a test failure raised there would not reach the parent.
struct FileKind {
    const char* name;
    const char* file;           // inside the data folder
    const char* wrongType;      // a well-formed file with a member of the wrong type (null: no types)
    std::function<int()> use;   // reads or appends as the game does; 0 when defaults are in force
};

std::vector<FileKind> Kinds() {
    return {
        {"save", "SaveFile.json", R"({"UserCoins": "x"})",
         [] {
             // 777 is not the default, so finding 1500 afterwards proves that loading put the
             // default back and did not just leave the value alone.
             SaveData::Instance->UserCoins = 777;
             SaveLoadManager::LoadGame();
             // Saving after the refused load matters: the bad file has to survive the write as
             // well as the read.
             SaveLoadManager::SaveGame();
             return SaveData::Instance->UserCoins == 1500 ? 0 : 1;
         }},
        {"save-key", "save-key", "12345678",
         [] { return SaveKey() == kDefaultSaveKey ? 0 : 1; }},
        {"settings", "settings.json", R"({"MY_REWARD_KEY": "x"})",
         [] {
             SettingsStore::Reload();
             // The fallback -7 comes back when the stored value is unusable, so a string under
             // this key must count as no value.
             if (SettingsStore::GetInt("MY_REWARD_KEY", -7) != -7) return 1;
             SettingsStore::SetInt("MY_REWARD_KEY", 3);
             SettingsStore::Save();
             return 0;
         }},
        {"daily rewards", "dailyrewards.json", R"({"firstDay": "x"})",
         [] {
             DailyRewards::Instance().ResetForTests();
             // Day 1 with a claim open is the state of a player without any history.
             if (DailyRewards::Instance().day() != 1 || !DailyRewards::Instance().CanClaim()) return 1;
             DailyRewards::Instance().Claim();
             return 0;
         }},
        {"ad network", "adnetwork.json", R"({"latency": "x"})",
         [] {
             AdNetwork::ResetForTests();
             AdNetwork::Initialize(nullptr);
             return AdNetwork::settings().latency == 1.0f ? 0 : 1;
         }},
        {"log", "busway.log", nullptr,
         [] {
             // The limit is 1 MiB and the huge shape is 3 MiB, so that log is already over its
             // bound before the first line is added.
             engine::Debug::SetLogFile(engine::Application::persistentDataPath() + "/busway.log", 1 << 20);
             for (int i = 0; i < 3; ++i) engine::Debug::Log("a line");
             engine::Debug::SetLogFile("");
             return 0;
         }},
        {"analytics", "analytics/events.jsonl", nullptr,
         [] {
             AnalyticsService::ResetForTests();
             for (int i = 0; i < 3; ++i) AnalyticsService::LogEvent("Route_1_Started");
             return 0;
         }},
    };
}

// Opening a FIFO to read blocks until a writer appears, and /dev/zero has no end, so a plain read
// of either would hang. The deep shape is aimed at parsers that recurse once for each bracket.
enum class Shape { WrongType, Huge, Deep, Fifo, DeviceLink, SymlinkOut, Folder };
// Indexed by the enum's value, so a new shape needs its name at the same position here.
const char* Name(Shape s) {
    static const char* names[] = {"wrong type", "huge", "deep", "FIFO", "link to /dev/zero", "symlink out", "folder"};
    return names[int(s)];
}

// Adds a second folder beside the data folder, to hold the file that the outward symlink points
// to.
class HostileFiles : public SaveFixture {
protected:
    void SetUp() override {
        SaveFixture::SetUp();
        std::string tmpl = (fs::temp_directory_path() / "busway-outside-XXXXXX").string();
        // mkdtemp replaces the X characters in the string itself, so the path can be copied to
        // outside_ only after this call.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        outside_ = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        // The overload with an error code keeps a failed cleanup from throwing out of TearDown.
        fs::remove_all(outside_, ec);
        SaveFixture::TearDown();
    }
    // Runs `body` in a child that an alarm ends after `seconds`. 0: it returned 0.
    static int InChild(const std::function<int()>& body, unsigned seconds) {
        // fork copies unwritten stdio buffers, so text still waiting here could be printed twice.
        std::fflush(nullptr);
        pid_t pid = fork();
        if (pid == 0) {
            // The game reports each refused file on stderr; here that is the expected outcome.
            int null = ::open("/dev/null", O_WRONLY);
            if (null >= 0) ::dup2(null, 2);
            // Must be set before the body runs. The default action of its signal ends the process,
            // which also bounds the waitpid in the parent.
            alarm(seconds);
            // _exit skips destructors and exit handlers, so the child does not run the parent's
            // test shutdown.
            _exit(body());
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // Adding 100 keeps deaths by signal apart from the body's own 0 or 1: a segmentation
        // fault, signal 11, gives 111, and the alarm, signal 14, gives 114.
        if (WIFSIGNALED(status)) return 100 + WTERMSIG(status);
        return WEXITSTATUS(status);
    }
    std::string outside_;
};

// Seven kinds in seven shapes make 49 pairs. The log and the event file skip the two shapes that
// depend on parsed content, which leaves 45.
TEST_F(HostileFiles, EveryKindInEveryBadShapeLeavesDefaultsAndKeepsTheFile) {
    const std::string outsideText = "a file that is not the game's\n";
    for (const FileKind& kind : Kinds()) {
        for (Shape shape : {Shape::WrongType, Shape::Huge, Shape::Deep, Shape::Fifo, Shape::DeviceLink,
                            Shape::SymlinkOut, Shape::Folder}) {
            if (!kind.wrongType && (shape == Shape::WrongType || shape == Shape::Deep)) continue;  // no content
            SCOPED_TRACE(std::string(kind.name) + " as " + Name(shape));
            // Clears leftovers of the pair before; an old .corrupt or .1 file could otherwise be
            // taken for the one being kept.
            for (auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
            const std::string path = dir_ + "/" + kind.file;
            // The event file lies in a subfolder, which must exist before anything can be put at
            // its path.
            fs::create_directories(fs::path(path).parent_path());
            const std::string outsideFile = outside_ + "/target";
            WriteText(outsideFile, outsideText);

            std::string content;
            switch (shape) {
                case Shape::WrongType: content = kind.wrongType; break;
                // Well-formed JSON with a string of 3,145,728 characters, so size is the one thing
                // wrong with it.
                case Shape::Huge: content = "{\"a\": \"" + std::string(3 << 20, 'x') + "\"}"; break;
                // 200,000 brackets that are opened and not closed, enough to exhaust the stack of
                // a parser that recurses without a limit.
                case Shape::Deep: content = std::string(200000, '['); break;
                case Shape::Fifo: ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); break;
                case Shape::DeviceLink: fs::create_symlink("/dev/zero", path); break;
                case Shape::SymlinkOut: fs::create_symlink(outsideFile, path); break;
                // The inner folder keeps this one from being empty, so it cannot be removed by a
                // plain rmdir, and it serves as the mark to look for afterwards.
                case Shape::Folder: fs::create_directories(path + "/inside"); break;
            }
            // Just the three text shapes have content. For the others the path already exists, and
            // writing to it would follow the link or block on the FIFO.
            if (!content.empty()) WriteText(path, content);

            EXPECT_EQ(InChild(kind.use, 20), 0) << "a crash (100 + signal), a hang (114) or not the defaults";

            // Nothing outside the data folder was touched.
            EXPECT_EQ(ReadText(outsideFile), outsideText);
            // The bad file is where it was, or kept aside, or (a log) rotated away.
            bool kept = false;
            for (const std::string& at : {path, path + ".corrupt", path + ".1"}) {
                std::error_code ec;
                // Looks at the link itself and not at its target. With the error code, a name that
                // does not exist gives a status that matches no shape instead of an exception.
                auto st = fs::symlink_status(at, ec);
                // Files that are parsed must be unchanged to the last byte. For the two that are
                // appended to, rfind(content, 0) == 0 asks just whether the text still starts with
                // the old content.
                switch (shape) {
                    case Shape::WrongType:
                    case Shape::Huge:
                    case Shape::Deep:
                        // What is appended to comes after the old content.
                        kept |= fs::is_regular_file(st) &&
                                (kind.wrongType ? ReadText(at) == content : ReadText(at).rfind(content, 0) == 0);
                        break;
                    case Shape::Fifo: kept |= fs::is_fifo(st); break;
                    // Compares where the link points without opening it, as reading /dev/zero
                    // would not end.
                    case Shape::DeviceLink: kept |= fs::is_symlink(st) && fs::read_symlink(at) == "/dev/zero"; break;
                    case Shape::SymlinkOut: kept |= fs::is_symlink(st) && fs::read_symlink(at) == outsideFile; break;
                    case Shape::Folder: kept |= fs::is_directory(at + "/inside"); break;
                }
            }
            EXPECT_TRUE(kept);
        }
    }
}

// The child returns 1 if the check accepts the file, so 0 means it was refused, and refused before
// the alarm.
TEST_F(HostileFiles, SaveToolCheckAnswersAtOnceForSpecialFiles) {
    for (Shape shape : {Shape::Fifo, Shape::DeviceLink, Shape::Folder}) {
        SCOPED_TRACE(Name(shape));
        for (auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
        if (shape == Shape::Fifo) ASSERT_EQ(mkfifo(FilePath().c_str(), 0644), 0);
        if (shape == Shape::DeviceLink) fs::create_symlink("/dev/zero", FilePath());
        if (shape == Shape::Folder) fs::create_directory(FilePath());
        EXPECT_EQ(InChild([] {
                      std::string reason;
                      return SaveLoadManager::VerifySaveFile(reason) ? 1 : 0;
                  }, 20), 0);
    }
}

TEST_F(HostileFiles, CachedVoiceThatIsASpecialFileIsRefusedAtOnce) {
    fs::create_directories(dir_ + "/speech");
    const std::string fifo = dir_ + "/speech/fifo.wav", zero = dir_ + "/speech/zero.wav";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", zero);
    EXPECT_EQ(InChild([&] {
                  engine::AudioClip clip;
                  std::string error;
                  // Either file loading makes the result 1, so 0 needs both to be refused.
                  return engine::LoadWav(fifo, clip, error) || engine::LoadWav(zero, clip, error) ? 1 : 0;
              }, 20), 0);
}

// The 200 lines come to more than 6,000 characters against a bound of 1,000, so the log rotates
// several times and each older file has to replace the one before.
TEST_F(HostileFiles, LogRotatesAtItsBoundKeepingOneOlderFile) {
    const std::string log = dir_ + "/busway.log";
    engine::Debug::SetLogFile(log, 1000);
    for (int i = 0; i < 200; ++i) engine::Debug::Log("line " + std::to_string(i) + " of the development log");
    engine::Debug::SetLogFile("");
    // The 100 bytes of slack cover a last line that crosses the bound.
    EXPECT_LE(fs::file_size(log), 1100u);
    EXPECT_LE(fs::file_size(log + ".1"), 1100u);
    // The older file must be nearly full, which rules out rotating far too early.
    EXPECT_GT(fs::file_size(log + ".1"), 900u);
    // The newest line belongs in the current file and not in the rotated one.
    EXPECT_NE(ReadText(log).find("line 199 "), std::string::npos);
    EXPECT_FALSE(fs::exists(log + ".2"));
}

}  // namespace
}  // namespace busway::testing
