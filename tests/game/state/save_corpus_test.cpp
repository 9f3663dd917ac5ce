// Replays the fuzzer's kept inputs: each, as the save file, must load into a record that
// verifies and is the same in memory and on disk.
#include <algorithm>

#include "game/state/save_fixture.h"

namespace busway::testing {
namespace {

std::vector<fs::path> CorpusFiles() {
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(fs::path(BUSWAY_SOURCE_DIR) / "tests" / "fuzz" / "save"))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

class SaveCorpus : public SaveFixture {};

TEST_F(SaveCorpus, EveryKeptInputLoadsIntoAValidRecord) {
    const auto files = CorpusFiles();
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        for (auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
        WriteText(FilePath(), ReadText(file.string()));
        SaveData::Instance = std::make_shared<SaveData>();

        SaveLoadManager::LoadGame();

        std::string reason;
        EXPECT_TRUE(SaveLoadManager::VerifySaveFile(reason)) << reason;
        engine::Json json = engine::Json::parse(ReadText(FilePath()), nullptr, false);
        ASSERT_FALSE(json.is_discarded());
        SaveData onDisk = *SaveData::Instance;
        ASSERT_TRUE(SaveDataFromJson(json, onDisk, reason)) << reason;
        EXPECT_TRUE(onDisk == *SaveData::Instance) << "the record in memory differs from the file";
    }
}

}  // namespace
}  // namespace busway::testing
