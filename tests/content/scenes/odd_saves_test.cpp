// Every scene must start and play from a save whose unhashed members hold values the game never
// writes itself: a hand-edited file passes the integrity check as long as the hashed members agree.
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "content/prefabs/Bus.h"
#include "engine/app/Application.h"
#include "engine/core/Scene.h"
#include "engine/vehicle/VehicleController.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoadManager.h"
#include "support/SceneFixture.h"

using namespace engine;
using busway::BusDataS;
using busway::SaveData;
using busway::SaveLoadManager;

namespace {
namespace fs = std::filesystem;

// The name ends up in the test's name through CaseName, so two cases must not share one. The edit
// changes in place the copy of Played() that the test hands it, so a case states only what differs
// from a normal save.
struct OddSave {
    const char* name;
    std::function<void(SaveData&)> edit;
};

// A played game: privacy accepted, a record per bus with room in every list.
SaveData Played() {
    SaveData d;
    d.PrivacyPolicy = true;
    d.playedCount = 3;
    d.profileName = "Ana";
    d.CompanyName = "Cap Lines";
    d.currentMode = "Carrer";
    d.currentPath = "DubaiSharjah";
    d.sat1 = 0;
    d.sat2 = 1;
    d.routeReward = 500;
    // Sixteen unlocked entries in each list, so an id below 16 stays in range unless a case clears
    // the lists.
    std::vector<bool> many(16, true);
    for (int i = 0; i < busway::content::BusModelCount(); ++i)
        d.busDatas.push_back(BusDataS(0, 0, 0, false, many, many, many, false, false, false, false, true, 0.5f, 0.5f,
                                      0.5f, 0.5f));
    return d;
}

// The list is built on the first call and lives until the program ends, so the test can keep a
// reference into it. Tests refer to a case by its index here.
const std::vector<OddSave>& Cases() {
    static const std::vector<OddSave> cases = {
        {"BusFarPastTheCatalogue", [](SaveData& d) { d.currentBus = 999; }},
        {"BusBelowZero", [](SaveData& d) { d.currentBus = -1; }},
        {"StartStationPastTheList", [](SaveData& d) { d.sat1 = 7; }},
        {"DestinationBelowZero", [](SaveData& d) { d.sat2 = -3; }},
        {"CourtesyLevelPastTheTen", [](SaveData& d) {
             // Played() leaves the save in Carrer mode, so the mode has to change along with the
             // level.
             d.currentMode = "Courtesy";
             d.currentLevel = 42;
         }},
        {"AvatarPastTheList", [](SaveData& d) { d.avatarId = 99; }},
        {"UnknownControlType", [](SaveData& d) { d.CurrentControlType = "Joystick"; }},
        {"UnknownMode", [](SaveData& d) { d.currentMode = "Free"; }},
        {"NoBusRecords", [](SaveData& d) { d.busDatas.clear(); }},
        {"FewerBusRecordsThanBuses", [](SaveData& d) {
             // Only the record of bus 0 is kept while the last bus is selected. With five models,
             // currentBus is 4 and the list has one entry.
             d.busDatas.resize(1);
             d.currentBus = busway::content::BusModelCount() - 1;
         }},
        {"BusRecordsWithEmptyLists", [](SaveData& d) {
             for (BusDataS& b : d.busDatas) {
                 // With the lists emptied, the ids set below point past the end of each of them.
                 b.unlockedRims.clear();
                 b.unlockedpaints.clear();
                 b.unlockedWraps.clear();
                 b.PaintId = 3;
                 b.RimsId = 2;
                 b.wrapsId = 1;
                 b.wrapsActive = true;
             }
         }},
    };
    return cases;
}

// GoogleTest asks for the parameter values before any fixture is set up, so the scenes have to be
// registered here as well as in the test body.
std::vector<std::string> SceneNames() {
    busway::content::RegisterAllScenes();
    return SceneManager::Names();
}

// The parameter is a pair: an index into Cases() and a scene name.
class OddSaves : public SceneFixture, public ::testing::WithParamInterface<std::tuple<int, std::string>> {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
    }
    void TearDown() override {
        SceneFixture::TearDown();
        // A fresh instance keeps the odd values in memory from reaching the next test.
        SaveData::Instance = std::make_shared<SaveData>();
    }
};

TEST_P(OddSaves, SceneStartsAndPlays) {
    const OddSave& odd = Cases()[std::get<0>(GetParam())];
    const std::string& scene = std::get<1>(GetParam());

    SaveData record = Played();
    odd.edit(record);
    *SaveData::Instance = record;
    SaveLoadManager::SaveGame();
    // The scene must get the odd values from the file, the way a real start does.
    SaveData::Instance = std::make_shared<SaveData>();
    std::string why;
    // A file that fails verification ends the test here with the reason, so the scene is not
    // blamed for a save that was turned down.
    ASSERT_TRUE(SaveLoadManager::VerifySaveFile(why)) << why;

    busway::content::RegisterAllScenes();
    SceneManager::LoadScene(scene);
    Frame();
    // Drive whatever bus the scene hands over: forward, a swerve each way, then a brake.
    const VehicleController::Control controls[] = {VehicleController::Control::Gas, VehicleController::Control::Steer,
                                                   VehicleController::Control::Brake};
    // Eight steps of half a second make four seconds. Steering falls on steps 1, 4 and 7 with
    // values -1, 1 and -1, as odd steps flip the sign.
    for (int step = 0; step < 8; ++step) {
        // The vehicle is looked up again at each step because a scene may have none or may change
        // it; time advances either way.
        if (VehicleController* v = VehicleController::activePlayerVehicle.get()) {
            v->HoldInput(VehicleController::Control::Gas, 1.0f, 0.5f);
            VehicleController::Control c = controls[step % 3];
            v->HoldInput(c, c == VehicleController::Control::Steer && step % 2 ? -1.0f : 1.0f, 0.5f);
        }
        Advance(0.5f);
    }
    // Play may have moved on to another scene, so the active one need only be registered, not
    // equal to the one loaded.
    EXPECT_TRUE(SceneManager::Exists(SceneManager::GetActiveScene().name));
}

// GoogleTest takes only letters, digits and underscores in these names and rejects duplicates, so
// scenes whose names differ only in punctuation would clash.
std::string CaseName(const ::testing::TestParamInfo<OddSaves::ParamType>& info) {
    std::string n = std::string(Cases()[std::get<0>(info.param)].name) + "_" + std::get<1>(info.param);
    for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(EveryScene, OddSaves,
                         ::testing::Combine(::testing::Range(0, int(Cases().size())), ::testing::ValuesIn(SceneNames())),
                         CaseName);

}  // namespace
