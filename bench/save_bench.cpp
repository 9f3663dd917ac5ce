// Save and load of a record with a full garage of twelve buses.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoadManager.h"

namespace {

using busway::BusDataS;
using busway::SaveData;
using busway::SaveLoadManager;

// Times saving and loading one prepared record on disk. Constructing this class makes a temporary
// folder, points the persistent data path at it, installs the record as the shared SaveData
// instance and saves once, so the load benchmark has something to read. The destructor deletes the
// folder, so the object must outlive the timed loop.
class SaveFolder {
public:
    SaveFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "busway-bench-XXXXXX").string();
        // mkdtemp writes the unique name over the X's in place, so it needs a writable string.
        if (mkdtemp(tmpl.data())) dir_ = tmpl;
        engine::Application::SetPersistentDataPath(dir_);
        auto d = std::make_shared<SaveData>();
        d->UserCoins = 48250;
        d->PrivacyPolicy = true;
        d->profileName = "Ana";
        d->CompanyName = "Cap Lines";
        for (int i = 0; i < 12; ++i) {
            std::vector<bool> rims(8), paints(12), wraps(10);
            rims[0] = paints[0] = wraps[0] = true;
            // The values vary with i so the buses differ: bus 5 gets 5, 5, 5, false.
            d->busDatas.emplace_back(i % 12, i % 8, i % 10, i % 2 == 0, rims, paints, wraps, true, i > 3, i > 6,
                                     false, i < 5, 0.1f * float(i % 10), 0.25f, 0.3f, 0.7f);
        }
        SaveData::Instance = d;
        SaveLoadManager::SaveGame();
    }
    ~SaveFolder() {
        std::error_code ec;
        // The error_code form reports failure without throwing from a destructor.
        std::filesystem::remove_all(dir_, ec);
    }

private:
    std::string dir_;
};

void BM_SaveGame(benchmark::State& state) {
    SaveFolder folder;
    for (auto _ : state) SaveLoadManager::SaveGame();
}
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMicrosecond);

void BM_LoadGame(benchmark::State& state) {
    SaveFolder folder;
    for (auto _ : state) SaveLoadManager::LoadGame();
}
BENCHMARK(BM_LoadGame)->Unit(benchmark::kMicrosecond);

}  // namespace
