// Any bytes as SaveFile.json: LoadGame() must leave a record that verifies, the same in memory
// and on disk, and that still saves and loads back. A crash, a sanitizer report, a hang or a
// failed check below is a finding.
#include <stdlib.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "FuzzKit.h"
#include "engine/data/Json.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoadManager.h"

using busway::SaveData;
using busway::SaveLoadManager;

const char* const fuzzkit::kTarget = "save_fuzz";
using fuzzkit::Finding;
using fuzzkit::ReadAll;

namespace {

std::string g_dir;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    unsetenv("BUSWAY_SAVE_KEY");
    g_dir = fuzzkit::MakeDataFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzkit::EmptyFolder(g_dir);
    const std::string path = SaveLoadManager::SaveFilePath();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    SaveData::Instance = std::make_shared<SaveData>();

    SaveLoadManager::LoadGame();

    std::string reason;
    if (!SaveLoadManager::VerifySaveFile(reason)) Finding("the file left on disk does not verify: " + reason);

    // The record on disk is the one in memory.
    engine::Json json = engine::Json::parse(ReadAll(path), nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) Finding("the file left on disk is not JSON");
    SaveData onDisk = *SaveData::Instance;
    if (!busway::SaveDataFromJson(json, onDisk, reason)) Finding("the file left on disk does not read: " + reason);
    if (!(onDisk == *SaveData::Instance)) Finding("the record in memory differs from the file");

    // A second load of what is now there keeps it as it is.
    const SaveData before = *SaveData::Instance;
    SaveLoadManager::LoadGame();
    if (!(*SaveData::Instance == before)) Finding("loading the file just left changed the record");

    // The game saves right after every change: whatever was loaded must save and load back.
    SaveLoadManager::SaveGame();
    if (!SaveLoadManager::VerifySaveFile(reason)) Finding("the record loaded does not save: " + reason);
    SaveLoadManager::LoadGame();
    if (!(*SaveData::Instance == before)) Finding("the record loaded changed on its way through a save");
    return 0;
}
