/*
 * Runs load and reset through a table of starting states, then pins the save format itself: the
 * hash, the order of members, the text of floats and the handling of unknown or missing keys. Each
 * table case arranges a folder and a live record, takes a snapshot of file, record and log, acts,
 * and compares the result with the snapshot according to its expected outcome. The hash decides
 * most of them: it covers only some members, so editing one of those brings a reset, while editing
 * another is accepted.
 */
#include <functional>

#include "game/state/SaveDataEditor.h"
#include "save_fixture.h"

namespace busway::testing {
namespace {

using engine::Json;
using Level = engine::Debug::Level;

class SaveLoadManagerTest : public SaveFixture {};

enum class Outcome {
    Created,    // no file before: a default file is written and then accepted as it is
    Reset,      // the check failed: defaults in memory and in the file
    Accepted,   // the file is taken as it is and not rewritten
    Untouched,  // nothing happens at all
};

struct EdgeCase {
    const char* name;
    // Runs before the snapshot is taken, so whatever it logs or saves is not counted against the
    // act.
    std::function<void(SaveLoadManagerTest&)> arrange;
    Outcome outcome;
    // Loading is the default act; the reset case is the one that names another.
    std::function<void()> act = SaveLoadManager::LoadGame;
};

// Changes the file behind SaveLoadManager's back. The stored hash stays as it was unless the edit
// touches it, so a changed hashed member no longer agrees with it.
void EditFile(SaveLoadManagerTest& t, const std::function<void(Json&)>& edit) {
    Json j = t.ReadJson();
    edit(j);
    t.WriteJsonFile(j);
}

std::vector<EdgeCase> EdgeCases() {
    // Saves Progress() first and edits that file afterwards, so the live record still holds the
    // unedited values when the load runs.
    auto editAfterSave = [](std::function<void(Json&)> edit) {
        return [edit](SaveLoadManagerTest& t) {
            t.SaveProgress();
            EditFile(t, edit);
        };
    };
    return {
        {"first start without a file", [](SaveLoadManagerTest&) {}, Outcome::Created},
        {"UserCoins edited", editAfterSave([](Json& j) { j["UserCoins"] = 999999; }), Outcome::Reset},
        {"LevelUnlocked edited", editAfterSave([](Json& j) { j["LevelUnlocked"] = 9; }), Outcome::Reset},
        {"PrivacyPolicy edited", editAfterSave([](Json& j) { j["PrivacyPolicy"] = false; }), Outcome::Reset},
        {"CurrentLevel edited", editAfterSave([](Json& j) { j["CurrentLevel"] = 0; }), Outcome::Reset},
        {"isPlayerUnlocked entry edited", editAfterSave([](Json& j) { j["isPlayerUnlocked"][1] = true; }),
         Outcome::Reset},
        {"courtesyLevelUnlocked edited", editAfterSave([](Json& j) { j["courtesyLevelUnlocked"] = 10; }),
         Outcome::Accepted},
        {"currentBus edited", editAfterSave([](Json& j) { j["currentBus"] = 0; }), Outcome::Accepted},
        {"BusDataS member edited", editAfterSave([](Json& j) { j["busDatas"][1]["engine"] = 1.0; }),
         Outcome::Accepted},
        {"case of a hex letter in the hash flipped", editAfterSave([](Json& j) {
             // Turns the first capital hex letter into a small one. For the record of Progress()
             // the hash starts with 77441A, so the A at index 5 becomes an a: the same number, yet
             // the load must reject it because hashes are compared as text.
             std::string h = j["hashedSaveData"];
             size_t at = h.find_first_of("ABCDEF");
             // Returns from this lambda only, not from the test; the loop that runs the cases
             // checks for a fatal failure after arranging.
             ASSERT_NE(at, std::string::npos);
             h[at] = char(h[at] - 'A' + 'a');
             j["hashedSaveData"] = h;
         }),
         Outcome::Reset},
        {"hash shorter than 64 characters",
         [](SaveLoadManagerTest& t) {
             t.SaveProgress();
             // About one digest in eight has no byte below 16; step until one does.
             for (int i = 0; i < 50 && SaveData::Instance->hashedSaveData.size() == 64; ++i) {
                 // Changes a hashed member so that the next save gives a new digest. With the
                 // present values of Progress() the hash already has 63 characters, as
                 // kCanonicalHash shows, and the loop takes no step.
                 SaveData::Instance->UserCoins++;
                 SaveLoadManager::SaveGame();
             }
             size_t n = SaveData::Instance->hashedSaveData.size();
             // A digest has 32 bytes and each is written with one or two digits, so 32 is the
             // shortest possible length and 64 the full one.
             EXPECT_GE(n, 32u);
             EXPECT_LT(n, 64u);
         },
         Outcome::Accepted},
        {"hash removed from the file, in-memory hash matches", editAfterSave([](Json& j) { j.erase("hashedSaveData"); }),
         Outcome::Accepted},
        {"hash removed from the file and a hashed member edited", editAfterSave([](Json& j) {
             // Without a hash in the file the live record's hash stays in use. It was made for
             // 2400 coins, so the 5000 below fails the check, while the case above, with nothing
             // else edited, passes.
             j.erase("hashedSaveData");
             j["UserCoins"] = 5000;
         }),
         Outcome::Reset},
        {"reset without a file",
         [](SaveLoadManagerTest&) { SaveData::Instance->UserCoins = 42; }, Outcome::Untouched,
         SaveLoadManager::ResetSavedGame},
        {"unsaved change undone by a load",
         [](SaveLoadManagerTest& t) {
             // The three changes after this save are in memory only; the load must bring back the
             // saved coins, both bus entries and the old mode.
             t.SaveProgress();
             SaveData::Instance->UserCoins = 99999;
             SaveData::Instance->busDatas.clear();
             SaveData::Instance->currentMode = "Courtesy";
         },
         Outcome::Accepted},
    };
}

TEST_F(SaveLoadManagerTest, EdgeCases) {
    const std::vector<EdgeCase> cases = EdgeCases();
    for (size_t i = 0; i < cases.size(); ++i) {
        const EdgeCase& c = cases[i];
        SCOPED_TRACE(c.name);
        // Also makes a new live record, so neither the file nor the memory of one case reaches the
        // next.
        UseFolder(dir_ + "/" + std::to_string(i));
        c.arrange(*this);
        // A failed ASSERT inside arrange does not stop this function, and the checks below would
        // then run on a half-arranged case.
        if (HasFatalFailure()) return;

        const bool hadFile = fs::exists(FilePath());
        const std::string textBefore = hadFile ? ReadText(FilePath()) : "";
        const SaveData before = *SaveData::Instance;
        const size_t mark = LogMark();
        c.act();

        const std::string path = FilePath();
        std::string reason;
        switch (c.outcome) {
            case Outcome::Created: {
                EXPECT_EQ(Logged(Level::Info, "<color=Green>New Save Game File Created</color>" + path, mark), 1);
                Json j = ReadJson();
                EXPECT_EQ(j["UserCoins"], 1500);
                EXPECT_EQ(j["courtesyLevelUnlocked"], 1);
                EXPECT_EQ(j["CurrentControlType"], "ButtonControl");
                EXPECT_EQ(j["isPlayerUnlocked"], Json::parse("[true, true, true]"));
                EXPECT_EQ(j["busDatas"], Json::array());
                EXPECT_TRUE(SaveLoadManager::VerifySaveFile(reason)) << reason;

                const std::string written = ReadText(path);
                // The second load must accept the file just created: if the defaults failed their
                // own check, a new player's progress would be reset at each start.
                const size_t second = LogMark();
                SaveLoadManager::LoadGame();
                EXPECT_EQ(ReadText(path), written);
                EXPECT_EQ(Logged(Level::Info, "Saving Contents", second), 0);
                EXPECT_EQ(Logged(Level::Warning, "", second), 0);
                break;
            }
            case Outcome::Reset: {
                EXPECT_EQ(Logged(Level::Warning, "<color=Red>Changes Detected</color>", mark), 1);
                EXPECT_EQ(Logged(Level::Info, "<color=Yellow>Creating New File</color>", mark), 1);
                EXPECT_EQ(Logged(Level::Info,
                                 "<color=Green>Save File Is Set To Default Values, Saving New Default Contents "
                                 "</color>" + path,
                                 mark),
                          1);
                SaveData expected;
                // The hash depends on the saved contents and is missing from a new record, so it
                // is taken over; the other members must equal the defaults.
                expected.hashedSaveData = SaveData::Instance->hashedSaveData;
                EXPECT_EQ(*SaveData::Instance, expected);
                EXPECT_TRUE(SaveLoadManager::VerifySaveFile(reason)) << reason;
                // Reads the file into a separate record, to show that the reset reached the disk
                // as well as the memory.
                SaveData onDisk;
                ASSERT_TRUE(SaveDataFromJson(ReadJson(), onDisk, reason)) << reason;
                EXPECT_EQ(onDisk, *SaveData::Instance);
                break;
            }
            case Outcome::Accepted: {
                // Compared as text, so rewriting the same values with other spacing or order would
                // fail too.
                EXPECT_EQ(ReadText(path), textBefore);
                EXPECT_EQ(Logged(Level::Info, "Saving Contents", mark), 0);
                EXPECT_EQ(Logged(Level::Warning, "", mark), 0);
                // Members missing from the file keep what the live record had.
                SaveData expected = before;
                // Lays the file over the record as it was before the load. With the hash erased
                // from the file, for example, `expected` keeps the live hash.
                ASSERT_TRUE(SaveDataFromJson(ReadJson(), expected, reason)) << reason;
                EXPECT_EQ(*SaveData::Instance, expected);
                break;
            }
            case Outcome::Untouched:
                EXPECT_FALSE(fs::exists(path));
                // An unchanged mark means that not a single line was logged, at any level.
                EXPECT_EQ(LogMark(), mark);
                EXPECT_EQ(*SaveData::Instance, before);
                break;
        }
    }
}

// The hash pins the file format: a writer whose canonical text differs by one byte resets every
// player's progress. Expected value from the command line:
//   (cat canonical.txt; printf qbmhtrzk) | sha256sum
//   77441a98a3cac996588c5109e96e3442e9c1f49efc80a379dd2a402e826fd777
// and then each byte without its leading zero (09 -> 9).
constexpr const char* kCanonical = R"({
  "Password": "qbmhtrzk",
  "UserCoins": 2400,
  "LevelUnlocked": 3,
  "isPlayerUnlocked": [
    true,
    false,
    true
  ],
  "PrivacyPolicy": true,
  "CurrentLevel": 2,
  "avatarId": 0,
  "profileName": "",
  "CompanyName": "",
  "CurrentControlType": "ButtonControl",
  "currentPath": "",
  "sat1": 0,
  "sat2": 0,
  "busDatas": [],
  "currentLevel": 0,
  "courtesyLevelUnlocked": 1,
  "routeReward": 0,
  "playedCount": 0,
  "currentMode": "",
  "currentBus": 0,
  "removeAds": false,
  "hashedSaveData": ""
}
)";
// The twelfth byte, 09, appears as a lone 9 between 51 and E9, which leaves 63 characters instead
// of 64. Letters are capitals, unlike in the command's output.
constexpr const char* kCanonicalHash = "77441A98A3CAC996588C519E96E3442E9C1F49EFC80A379DD2A402E826FD777";

TEST_F(SaveLoadManagerTest, HashIsSha256OfCanonicalTextAndKeyInShortHex) {
    SaveProgress();  // hashed members as in kCanonical, every other member away from its default
    // The saved record has avatarId 5 and two buses, but the canonical text shows 0 and an empty
    // list: ClassObject() gives members outside the hash their defaults. The hash field itself is
    // empty there, so the hash does not depend on its own value.
    EXPECT_EQ(engine::WriteJson(SaveDataToJson(SaveData::Instance->ClassObject())), kCanonical);
    EXPECT_EQ(SaveData::Instance->hashedSaveData, kCanonicalHash);
    EXPECT_EQ(ReadJson()["hashedSaveData"], kCanonicalHash);
}

TEST_F(SaveLoadManagerTest, WholeRecordRoundTripsInMemberOrderWithShortFloats) {
    SaveProgress();
    const SaveData saved = *SaveData::Instance;

    const std::string text = ReadText(FilePath());
    // A float 0.1 widened to double would print as 0.10000000149011612; the file must hold the
    // short form.
    EXPECT_NE(text.find("\"accerlation\": 0.1,"), std::string::npos) << text;
    // The newline in place of a comma shows that handling is the last member of its entry.
    EXPECT_NE(text.find("\"handling\": 1.0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\"unlockedWraps\": []"), std::string::npos) << text;

    std::vector<std::string> keys, busKeys;
    Json j = Json::parse(text);
    for (auto& [k, v] : j.items()) keys.push_back(k);
    for (auto& [k, v] : j["busDatas"][0].items()) busKeys.push_back(k);
    // Order matters beyond looks: the hash is taken over the text, so moving a hashed member would
    // make existing saves fail their check.
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "Password", "UserCoins", "LevelUnlocked", "isPlayerUnlocked", "PrivacyPolicy",
                        "CurrentLevel", "avatarId", "profileName", "CompanyName", "CurrentControlType",
                        "currentPath", "sat1", "sat2", "busDatas", "currentLevel", "courtesyLevelUnlocked",
                        "routeReward", "playedCount", "currentMode", "currentBus", "removeAds", "hashedSaveData"}));
    EXPECT_EQ(busKeys, (std::vector<std::string>{"PaintId", "RimsId", "wrapsId", "wrapsActive", "unlockedRims",
                                                 "unlockedpaints", "unlockedWraps", "wifi", "screens", "meals",
                                                 "seats", "unlocked", "engine", "brakes", "accerlation",
                                                 "handling"}));

    // Starts from defaults, so whatever matches `saved` after the load must have come from the
    // file.
    SaveData::Instance = std::make_shared<SaveData>();
    SaveDataEditor::LoadGameData();
    EXPECT_EQ(*SaveData::Instance, saved);
}

TEST_F(SaveLoadManagerTest, UnknownKeysIgnoredAndBusEntriesStartZeroed) {
    SaveProgress();
    Json j = ReadJson();
    j["fromANewerBuild"] = {{"x", 1}};
    // The saved entry had engine 0.5, and the live record still has it. The load must give 0 all
    // the same, because bus entries are built anew, whereas a top-level member missing from the
    // file keeps its live value.
    j["busDatas"][0].erase("engine");
    j["busDatas"][0]["turbo"] = true;
    WriteJsonFile(j);  // unhashed members only: the check still passes

    SaveLoadManager::LoadGame();
    ASSERT_EQ(SaveData::Instance->busDatas.size(), 2u);
    EXPECT_EQ(SaveData::Instance->busDatas[0].engine, 0.0f);
    EXPECT_EQ(SaveData::Instance->busDatas[0].handling, 1.0f);
    // Still the saved 2400 and not the default 1500, so the unknown keys did not cause a reset.
    EXPECT_EQ(SaveData::Instance->UserCoins, 2400);
}

}  // namespace
}  // namespace busway::testing
