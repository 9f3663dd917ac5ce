// Any bytes as one of the small data-folder files (the first byte picks which): the service reading
// it must fall back to its defaults or take what it read, and never lose the file: a file it could
// not use is kept aside byte for byte, and whatever it writes afterwards reads back.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzKit.h"
#include "engine/sdk/Ads.h"
#include "engine/sdk/DailyRewards.h"
#include "engine/sdk/SettingsStore.h"
#include "game/state/SaveKey.h"

namespace fs = std::filesystem;
using engine::sdk::AdNetwork;
using engine::sdk::DailyRewards;
using engine::sdk::SettingsStore;

const char* const fuzzkit::kTarget = "datafile_fuzz";
using fuzzkit::Finding;
using fuzzkit::ReadAll;

namespace {

std::string g_dir;

// Where the bytes are now: in place (read), or kept aside.
void ExpectKept(const std::string& path, const std::string& bytes, bool readInPlace) {
    if (readInPlace) return;
    if (ReadAll(path + ".corrupt") != bytes) Finding(path + ": an unusable file was not kept aside byte for byte");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    unsetenv("BUSWAY_SAVE_KEY");
    for (const char* v : {"BUSWAY_AD_FILL", "BUSWAY_AD_LATENCY", "BUSWAY_AD_VIDEO", "BUSWAY_MEMORY_MB", "BUSWAY_DAY_OFFSET"})
        unsetenv(v);
    g_dir = fuzzkit::MakeDataFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    fuzzkit::EmptyFolder(g_dir);
    static const char* kFiles[] = {"settings.json", "dailyrewards.json", "adnetwork.json", "save-key"};
    const int kind = data[0] % 4;
    const std::string path = g_dir + "/" + kFiles[kind];
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

    switch (kind) {
        case 0: {
            SettingsStore::Reload();
            bool read = fs::exists(path);
            int before = SettingsStore::GetInt("MY_REWARD_KEY", -1);
            ExpectKept(path, bytes, read);
            SettingsStore::SetInt("probe", 1);
            SettingsStore::Save();
            SettingsStore::Reload();
            if (SettingsStore::GetInt("MY_REWARD_KEY", -1) != before || SettingsStore::GetInt("probe") != 1)
                Finding("settings did not read back what was saved");
            break;
        }
        case 1: {
            DailyRewards& d = DailyRewards::Instance();
            d.ResetForTests();
            int day = d.day();
            if (day < 1 || day > int(d.rewards.size())) Finding("a day outside the calendar: " + std::to_string(day));
            ExpectKept(path, bytes, ReadAll(path) == bytes);
            d.ResetForTests();
            if (d.day() != day) Finding("the daily reward day changed on a second read");
            break;
        }
        case 2: {
            AdNetwork::ResetForTests();
            AdNetwork::ReadSettingsFile();
            const auto& s = AdNetwork::settings();
            if (!(s.fillRate >= 0 && s.fillRate <= 1) || !(s.latency >= 0) || !(s.videoLength >= 0) ||
                !(s.interstitialCountdown >= 0) || s.deviceMemoryMB < 0)
                Finding("ad network settings out of range");
            ExpectKept(path, bytes, fs::exists(path));
            break;
        }
        case 3: {
            std::string key = busway::SaveKey();
            if (!busway::IsValidSaveKey(key)) Finding("an invalid save key in use: " + key);
            if (ReadAll(path) != bytes) Finding("the save-key file was changed");
            break;
        }
    }
    return 0;
}
