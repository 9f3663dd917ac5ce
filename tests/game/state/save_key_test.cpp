/*
 * Checks where the save key is taken from, what a malformed one leads to, and what a change of key
 * does to an existing save. Each case in the table gets its own folder, so a save-key file does
 * not reach the next case, but the environment belongs to the whole process and is set or cleared
 * every time.
 */
#include <optional>

#include "game/state/SaveKey.h"
#include "save_fixture.h"

namespace busway::testing {
namespace {

using Level = engine::Debug::Level;

class SaveKeyTest : public SaveFixture {};

struct KeyCase {
    const char* name;
    // No value means unset, which is not the same as an empty string: an empty variable falls
    // through to the file, while an empty file is an error.
    std::optional<std::string> env;
    std::optional<std::string> file;
    std::string key;
    bool logsError;
};

TEST_F(SaveKeyTest, KeyComesFromEnvironmentThenFileThenDefault) {
    // An invalid variable gives the default key even when the file holds a good one. The non-ASCII
    // case is eight bytes long, six letters and a two-byte character, so its length alone would
    // not rule it out.
    const std::vector<KeyCase> cases = {
        {"no setting", {}, {}, "qbmhtrzk", false},
        {"environment", "abcdefgh", {}, "abcdefgh", false},
        {"file, first line trimmed", {}, "  zyxwvuts \r\nnot this\n", "zyxwvuts", false},
        {"environment before file", "abcdefgh", "zyxwvuts", "abcdefgh", false},
        {"empty environment counts as unset", "", "zyxwvuts", "zyxwvuts", false},
        {"uppercase in environment", "ABCDEFGH", "zyxwvuts", "qbmhtrzk", true},
        {"too long in environment", "abcdefghi", {}, "qbmhtrzk", true},
        {"too short in file", {}, "zyxwvut\n", "qbmhtrzk", true},
        {"non-ASCII in file", {}, "zyxwvu\xc3\x9f", "qbmhtrzk", true},
        {"empty file", {}, "", "qbmhtrzk", true},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const KeyCase& c = cases[i];
        SCOPED_TRACE(c.name);
        UseFolder(dir_ + "/" + std::to_string(i));
        if (c.env) setenv("BUSWAY_SAVE_KEY", c.env->c_str(), 1);
        else unsetenv("BUSWAY_SAVE_KEY");
        if (c.file) WriteText(engine::Application::persistentDataPath() + "/save-key", *c.file);
        // Taken after UseFolder, which makes a record while the previous case's variable is still
        // set; a line logged then must not count here.
        const size_t mark = LogMark();

        EXPECT_EQ(SaveKey(), c.key);
        EXPECT_EQ(SaveData().Password, c.key);
        EXPECT_EQ(Logged(Level::Error, "Invalid Save Key", mark), c.logsError ? 1 : 0);
    }
}

TEST_F(SaveKeyTest, SaveMadeUnderAnotherKeyIsReset) {
    SaveProgress();
    setenv("BUSWAY_SAVE_KEY", "abcdefgh", 1);
    // Made after the variable changes, so it carries the new key; the hash in the file was made
    // with the old one and no longer matches.
    SaveData::Instance = std::make_shared<SaveData>();

    SaveLoadManager::LoadGame();

    EXPECT_EQ(Logged(Level::Warning, "<color=Red>Changes Detected</color>"), 1);
    EXPECT_EQ(SaveData::Instance->UserCoins, 1500);
    EXPECT_EQ(ReadJson()["Password"], "abcdefgh");
    std::string reason;
    EXPECT_TRUE(SaveLoadManager::VerifySaveFile(reason)) << reason;
}

}  // namespace
}  // namespace busway::testing
