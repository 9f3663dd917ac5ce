/*
 * Puts broken, blocked or half-finished saves in the way of SaveLoadManager and checks that a
 * player's file is either kept aside or left alone. One test reads the file while a forked writer
 * keeps saving; the others plant bad content or a folder under the save's name and then load or
 * save. They share a pattern: the live record gets a telltale coin count first, so a later 1500
 * means defaults were set and the telltale number means the record was kept. Log lines are counted
 * as well, since a message given once too often is also a failure.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>

#include "save_fixture.h"

namespace busway::testing {
namespace {

using engine::Json;
using Level = engine::Debug::Level;

class SaveFaultsTest : public SaveFixture {
protected:
    // The first name tried for a file set aside; when it is taken, the tests expect ".corrupt.1"
    // up to ".corrupt.9".
    std::string CorruptPath() const { return FilePath() + ".corrupt"; }
};

TEST_F(SaveFaultsTest, SaveIsNeverSeenHalfWritten) {
    *SaveData::Instance = Progress();
    SaveData::Instance->busDatas.assign(12, Progress().busDatas[0]);  // a bigger file, a wider window
    for (int i = 0; i < 3; ++i) SaveLoadManager::SaveGame();
    EXPECT_EQ(FolderEntries(), std::set<std::string>{"SaveFile.json"});

    // A writer saving in a loop is read while it runs and then killed; every read and the file it
    // leaves behind must be a whole record that verifies.
    for (int round = 0; round < 10; ++round) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int coins = 0;; ++coins) {
                SaveData::Instance->UserCoins = coins;
                SaveLoadManager::SaveGame();
            }
        }
        // The reading time grows from 20 ms in round 0 to 83 ms in round 9, so the kill falls at
        // different points of the writer's loop.
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(20 + 7 * round);
        std::string reason;
        // The loop below stops at the first bad read, which keeps `reason` about that read and not
        // a later one.
        bool whole = true;
        while (whole && std::chrono::steady_clock::now() < until) whole = SaveLoadManager::VerifySaveFile(reason);
        // The writer is stopped and reaped before the assertion, because a failed ASSERT returns
        // from the test and would leave the child saving forever.
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        ASSERT_TRUE(whole) << "read while saving in round " << round << ": " << reason;
        EXPECT_TRUE(SaveLoadManager::VerifySaveFile(reason)) << "after kill in round " << round << ": " << reason;
    }
}

struct CorruptCase {
    const char* name;
    // Takes the valid record by value, so an edit made for one case does not carry over into the
    // next.
    std::function<std::string(Json valid)> content;
};

// Has one fault per entry, with the rest of the record valid where there is a record at all. The
// numbers lie just outside what the member can hold: 3000000000 is above the int32 limit of
// 2147483647, and 1e300 is far above the largest float, about 3.4e38.
std::vector<CorruptCase> CorruptCases() {
    // Wraps an edit of the parsed record into a function that gives the edited text. `edit` is
    // captured by copy since the parameter is gone by the time the case runs.
    auto with = [](std::function<void(Json&)> edit) {
        return [edit](Json j) {
            edit(j);
            return j.dump(2);
        };
    };
    return {
        {"cut off mid-way", [](Json j) { std::string t = j.dump(2); return t.substr(0, t.size() / 2); }},
        {"empty file", [](Json) { return std::string(); }},
        {"not an object", [](Json) { return std::string("[1, 2]"); }},
        {"string where an int belongs", with([](Json& j) { j["UserCoins"] = "abc"; })},
        {"int above int32", with([](Json& j) { j["UserCoins"] = 3000000000u; })},
        {"int below int32", with([](Json& j) { j["courtesyLevelUnlocked"] = -3000000000ll; })},
        {"fraction where an int belongs", with([](Json& j) { j["currentBus"] = 1.5; })},
        {"null where a string belongs", with([](Json& j) { j["profileName"] = nullptr; })},
        {"number in a bool list", with([](Json& j) { j["isPlayerUnlocked"][1] = 1; })},
        {"busDatas not an array", with([](Json& j) { j["busDatas"] = Json::object(); })},
        {"bus entry not an object", with([](Json& j) { j["busDatas"][1] = 5; })},
        {"bus member of the wrong type", with([](Json& j) { j["busDatas"][0]["engine"] = "fast"; })},
        {"bus float beyond float range", with([](Json& j) { j["busDatas"][0]["brakes"] = 1e300; })},
    };
}

TEST_F(SaveFaultsTest, UnreadableFileIsKeptAsideAndDefaultsWritten) {
    SaveProgress();
    const Json valid = ReadJson();
    for (const CorruptCase& c : CorruptCases()) {
        SCOPED_TRACE(c.name);
        const std::string bad = c.content(valid);
        WriteText(FilePath(), bad);
        *SaveData::Instance = Progress();
        // The log grows over the whole test and the same message comes up in each case, so
        // counting starts from here.
        const size_t mark = LogMark();

        SaveLoadManager::LoadGame();

        EXPECT_EQ(ReadText(CorruptPath()), bad);
        EXPECT_EQ(Logged(Level::Error, "Unreadable Save File Kept Aside</color>" + CorruptPath(), mark), 1);
        SaveData expected;
        // The hash is worked out when the defaults are saved, and a newly made record does not
        // have it; copying it leaves the other members to be compared with their defaults.
        expected.hashedSaveData = SaveData::Instance->hashedSaveData;
        EXPECT_EQ(*SaveData::Instance, expected);
        std::string reason;
        EXPECT_TRUE(SaveLoadManager::VerifySaveFile(reason)) << reason;
        EXPECT_EQ(ReadJson()["UserCoins"], 1500);
        EXPECT_EQ(FolderEntries(), (std::set<std::string>{"SaveFile.json", "SaveFile.json.corrupt"}));
        // Frees the first name, or the next case's file would land in ".corrupt.1" and the checks
        // above would look at the wrong copy.
        fs::remove(CorruptPath());
    }
}

TEST_F(SaveFaultsTest, EachCorruptionKeepsItsOwnCopy) {
    // A folder with something in it cannot be replaced by a rename, so the copies have to move on
    // to numbered names.
    fs::create_directories(CorruptPath() + "/occupied");  // the first name cannot be had
    std::vector<std::string> bad = {"{", "[1]", "{\"UserCoins\": \"x\"}"};
    for (const std::string& b : bad) {
        WriteText(FilePath(), b);
        SaveLoadManager::LoadGame();
    }
    EXPECT_TRUE(fs::is_directory(CorruptPath() + "/occupied"));
    // Copies are numbered from 1 in order of loading: "{" is in ".corrupt.1", "[1]" in
    // ".corrupt.2" and the record with a string for its coins in ".corrupt.3".
    for (size_t i = 0; i < bad.size(); ++i) EXPECT_EQ(ReadText(CorruptPath() + "." + std::to_string(i + 1)), bad[i]);
    std::string reason;
    EXPECT_TRUE(SaveLoadManager::VerifySaveFile(reason)) << reason;
    EXPECT_FALSE(SaveLoadManager::ProgressUnsaved());
}

TEST_F(SaveFaultsTest, UnreadableFileThatCannotBeKeptAsideIsLeftAloneAndNeverWrittenOver) {
    SaveProgress();
    Json j = ReadJson();
    j["UserCoins"] = 5;               // valid, read before the fault
    j["busDatas"] = Json::object();  // the fault
    const std::string bad = j.dump(2);
    WriteText(FilePath(), bad);
    // Every kept-aside name is taken.
    fs::create_directories(CorruptPath() + "/occupied");
    for (int i = 1; i < 10; ++i) WriteText(CorruptPath() + "." + std::to_string(i), "earlier");
    // Differs from the 5 in the file, the 1500 of the defaults and the 2400 saved earlier, so the
    // value after the load tells which of them won.
    SaveData::Instance->UserCoins = 777;

    SaveLoadManager::LoadGame();
    EXPECT_EQ(ReadText(FilePath()), bad);
    EXPECT_EQ(SaveData::Instance->UserCoins, 777);  // not 5: nothing half-applied; not 1500: not reset
    EXPECT_EQ(SaveData::Instance->busDatas.size(), 2u);
    EXPECT_EQ(Logged(Level::Error, "Could Not Keep Unreadable Save File</color>" + FilePath()), 1);

    // The game goes on and saves after every change: none of it lands on the player's file.
    for (int i = 0; i < 3; ++i) {
        SaveData::Instance->UserCoins += 10;
        SaveLoadManager::SaveGame();
    }
    EXPECT_EQ(ReadText(FilePath()), bad);
    EXPECT_TRUE(SaveLoadManager::ProgressUnsaved());
    // Counted over the whole log: three refused saves give one message, not three.
    EXPECT_EQ(Logged(Level::Error, "Not Saving</color>" + FilePath()), 1);
    for (int i = 1; i < 10; ++i) EXPECT_EQ(ReadText(CorruptPath() + "." + std::to_string(i)), "earlier");

    // Once a name is free again the next load keeps the file there and saving resumes.
    fs::remove(CorruptPath() + ".9");
    SaveLoadManager::LoadGame();
    EXPECT_EQ(ReadText(CorruptPath() + ".9"), bad);
    EXPECT_FALSE(SaveLoadManager::ProgressUnsaved());
    std::string reason;
    EXPECT_TRUE(SaveLoadManager::VerifySaveFile(reason)) << reason;
}

TEST_F(SaveFaultsTest, FolderInPlaceOfFileIsKeptAsideAndDefaultsWritten) {
    // The inner folder makes the outer one non-empty and later shows that it was moved with its
    // contents.
    fs::create_directories(FilePath() + "/inside");
    SaveData::Instance->UserCoins = 4242;

    SaveLoadManager::LoadGame();
    EXPECT_EQ(Logged(Level::Error, "Unreadable Save File Kept Aside</color>" + CorruptPath()), 1);
    EXPECT_TRUE(fs::is_directory(CorruptPath() + "/inside"));
    std::string reason;
    EXPECT_TRUE(SaveLoadManager::VerifySaveFile(reason)) << reason;
    EXPECT_EQ(ReadJson()["UserCoins"], 1500);
}

TEST_F(SaveFaultsTest, FolderThatAppearsAfterTheLoadFailsTheWriteAndLeavesNoTempFile) {
    // A load with nothing wrong comes first, so the folder put in place afterwards is met by the
    // write and not by the load.
    SaveLoadManager::LoadGame();
    fs::remove(FilePath());
    fs::create_directory(FilePath());
    SaveData::Instance->UserCoins = 4242;
    SaveLoadManager::SaveGame();
    EXPECT_EQ(Logged(Level::Error, "Could Not Write Save File</color>" + FilePath()), 1);
    EXPECT_TRUE(SaveLoadManager::ProgressUnsaved());
    EXPECT_EQ(FolderEntries(), std::set<std::string>{"SaveFile.json"});  // no temp file left behind
    std::string reason;
    EXPECT_FALSE(SaveLoadManager::VerifySaveFile(reason));

    // Works because the folder is empty. The save that follows needs no new change: the 4242 coins
    // were still in memory after the failed write.
    fs::remove(FilePath());
    SaveLoadManager::SaveGame();
    EXPECT_TRUE(SaveLoadManager::VerifySaveFile(reason)) << reason;
    EXPECT_FALSE(SaveLoadManager::ProgressUnsaved());
    EXPECT_EQ(ReadJson()["UserCoins"], 4242);
}

}  // namespace
}  // namespace busway::testing
