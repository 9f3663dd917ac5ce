/*
 * Gives each test the same starting state although all run in one process. main registers a
 * listener that calls ResetProcessState before a fixture is built and again after it is destroyed.
 * The reset puts back the environment first, then the engine and the shared singletons, and points
 * the data path at a temporary folder made on demand. The end hook drops that folder last, because
 * the reset itself asks for it.
 */
#include "support/ProcessState.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <memory>

#include "engine/app/Application.h"
#include "engine/audio/Audio.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/sdk/Ads.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/DailyRewards.h"
#include "engine/sdk/SdkLoop.h"
#include "engine/sdk/SettingsStore.h"
#include "engine/vehicle/VehicleSettings.h"
#include "game/level/GameHandler.h"
#include "game/level/InputController.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoadManager.h"
#include "game/state/SaveWarning.h"

namespace busway::testing {
namespace fs = std::filesystem;

namespace {

// The BUSWAY_* variables as the test program found them.
std::map<std::string, std::string> StartEnvironment() {
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e; ++e) {
        std::string kv = *e;
        // Splits at the first equals sign, so BUSWAY_A=x=y gives the name BUSWAY_A and the value
        // x=y.
        if (kv.rfind("BUSWAY_", 0) == 0) vars[kv.substr(0, kv.find('='))] = kv.substr(kv.find('=') + 1);
    }
    return vars;
}
const std::map<std::string, std::string>& Environment() {
    // The snapshot is taken on the first call and never again, so that call must come before a
    // test changes a variable.
    static const std::map<std::string, std::string> vars = StartEnvironment();
    return vars;
}
void RestoreEnvironment() {
    // Names are gathered first because unsetenv alters the environ array that the loop walks.
    std::vector<std::string> set;
    for (char** e = environ; *e; ++e) {
        std::string kv = *e;
        if (kv.rfind("BUSWAY_", 0) == 0) set.push_back(kv.substr(0, kv.find('=')));
    }
    for (const std::string& name : set)
        if (!Environment().count(name)) unsetenv(name.c_str());
    for (const auto& [name, value] : Environment()) setenv(name.c_str(), value.c_str(), 1);
}

std::string g_folder;

void DropFolder() {
    if (g_folder.empty()) return;
    std::error_code ec;
    // With an error code the removal does not throw, so a folder that cannot be deleted fails no
    // test.
    fs::remove_all(g_folder, ec);
    g_folder.clear();
}

class ResetAroundEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { ResetProcessState(); }
    void OnTestEnd(const ::testing::TestInfo&) override {
        ResetProcessState();
        DropFolder();
    }
};

}  // namespace

const std::string& TestDataFolder() {
    if (g_folder.empty()) {
        std::string tmpl = (fs::temp_directory_path() / "busway-test-XXXXXX").string();
        // mkdtemp fills in the X characters in place and creates the folder. If it fails, g_folder
        // stays empty, the caller gets an empty path and the next call tries again.
        if (mkdtemp(tmpl.data())) g_folder = tmpl;
    }
    return g_folder;
}

void ResetProcessState() {
    Environment();
    RestoreEnvironment();
    engine::Engine::Get().ResetAll("Test");
    GameHandler::Instance = nullptr;
    engine::Time::Reset();
    // The fixed seed makes a test draw the same numbers whichever tests ran before it.
    engine::Random::InitState(12345u);
    engine::Input::Reset();
    engine::Debug::SetLogFile("");
    engine::Debug::SetEcho(false);
    engine::Application::UnlockDataFolder();
    engine::Application::ClearQuit();
    engine::Application::ResetServices();
    engine::Application::SetPersistentDataPath(TestDataFolder());
    engine::AudioListener::SetVolume(1);
    engine::VehicleSettings::mobileController = 0;
    engine::VehicleSettings::tiltSensitivity = 0.45f;
    engine::VehicleSettings::keyboardControl = true;
    engine::sdk::SdkLoop::Clear();
    engine::sdk::AdNetwork::ResetForTests();
    engine::sdk::AnalyticsService::ResetForTests();
    engine::sdk::DailyRewards::Instance().ResetForTests();
    engine::sdk::SettingsStore::Reload();
    InputController::move = false;
    SaveData::Instance = std::make_shared<SaveData>();
    SaveLoadManager::ResetWriteState();
    SaveWarning::ResetForTests();
}

}  // namespace busway::testing

// InitGoogleTest takes its own flags out of argv. The listener list owns the object appended to it
// and deletes it.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new busway::testing::ResetAroundEachTest);
    return RUN_ALL_TESTS();
}
