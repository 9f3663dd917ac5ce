/*
 * Plays the authored driving scenes from load to the end of a level and checks the level handler,
 * the bus, the save data and the logged events against each other. A test loads a scene through
 * the fixture, which waits out the start and keeps plain pointers to the handler and the bus. The
 * test then changes their state directly and advances game time until the handler reacts. Save
 * data that should shape a level is set before the scene loads.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "../../support/SceneFixture.h"
#include "content/Scenes.h"
#include "engine/app/Application.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleControls.h"
#include "game/level/myController.h"
#include "engine/sdk/Analytics.h"
#include "engine/vehicle/VehicleController.h"
#include "game/level/GameHandler.h"
#include "game/road/Active.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoadManager.h"

using namespace engine;
using busway::GameHandler;
using busway::SaveData;
using busway::SaveLoadManager;

namespace fs = std::filesystem;

namespace {

// The authored driving scenes with their wired level controller, in a fresh data folder.
class LevelScene : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        sdk::AnalyticsService::ResetForTests();
        SaveData::Instance = std::make_shared<SaveData>();
        // Cleared so that the null check in Load can only pass with a handler that the new scene
        // has put there.
        GameHandler::Instance = nullptr;
    }
    void TearDown() override {
        SceneFixture::TearDown();
        GameHandler::Instance = nullptr;
        // The time scale is global, so a test that ends with it changed would slow or stop the
        // next one.
        Time::timeScale = 1.0f;
    }
    void Load(const std::string& name) {
        busway::content::RegisterAllScenes();
        SceneManager::LoadScene(name);
        Frame();
        ASSERT_EQ(SceneManager::GetActiveScene().name, name);
        gh = GameHandler::Instance.get();
        ASSERT_NE(gh, nullptr);
        Advance(2.5f);  // start wait and loading panel
        bus = VehicleController::activePlayerVehicle.get();
        ASSERT_NE(bus, nullptr);
    }
    // The quotes are part of the search, so a longer event name that merely contains this one does
    // not match. A file that cannot be opened yields no lines and gives false.
    bool Logged(const std::string& name) const {
        std::ifstream in(sdk::AnalyticsService::EventsPath());
        for (std::string line; std::getline(in, line);)
            if (line.find("\"" + name + "\"") != std::string::npos) return true;
        return false;
    }
    GameHandler* gh = nullptr;
    VehicleController* bus = nullptr;
};

TEST_F(LevelScene, HudIsWiredAndTheEngineButtonRunsTheEngine) {
    Load("CarrerMode");
    EXPECT_FALSE(gh->CourtesyMode);
    EXPECT_EQ(gh->currentBus.get(), bus->gameObject());
    EXPECT_NE(gh->currentBusController.get(), nullptr);
    EXPECT_FALSE(gh->LoadingScrenPanel->activeSelf());
    for (auto* o : {&gh->GameplayPanel, &gh->EngineBtn, &gh->LevelPassPanel, &gh->LevelFailedPanel, &gh->PausePanel,
                    &gh->FuelEndPanel, &gh->CLusterControl, &gh->camChangeBtn})
        EXPECT_TRUE(*o);
    EXPECT_TRUE(gh->GasBtn && gh->BreakBtn && gh->Gear && gh->LevelTimeTxt && gh->InstructionText);
    EXPECT_EQ(gh->ClusterControlBtns.size(), 2u);

    // The bus stands parked, its controls hidden, until the bus check starts it.
    EXPECT_FALSE(bus->engineRunning);
    EXPECT_FALSE(bus->canControl);
    EXPECT_FALSE(gh->GameplayPanel->activeSelf());
    gh->GameplayPanel->SetActive(true);
    gh->EngineBtn->GetComponent<Button>()->Press();
    Advance(1.1f);
    EXPECT_TRUE(bus->engineRunning);
    EXPECT_TRUE(bus->canControl);
}

TEST_F(LevelScene, FuelRunsOutAndTheLevelFailsSevenSecondsLater) {
    Load("CarrerMode");
    // The tank is emptied directly, so one frame is enough for the handler to notice.
    bus->fuelTank = 0.0f;
    Frame();
    EXPECT_TRUE(gh->FuelEndPanel->activeSelf());
    EXPECT_FALSE(bus->engineRunning);
    // The two waits bracket the delay: still pending after 6.8 seconds, failed by 7.2.
    Advance(6.8f);
    EXPECT_FALSE(gh->LevelFailedPanel->activeSelf());
    Advance(0.4f);
    EXPECT_TRUE(gh->LevelFailedPanel->activeSelf());
    EXPECT_TRUE(gh->failed);
}

TEST_F(LevelScene, ArrivingAtTheFinalStationPassesTheLevel) {
    auto& save = *SaveData::Instance;
    save.currentMode = "Courtesy";
    save.currentLevel = 2;
    save.routeReward = 400;
    int coins = save.UserCoins;
    Load("CourtesyModeNew");
    EXPECT_TRUE(gh->CourtesyMode);
    auto* arrival = FindObjectOfType<busway::Active>(true);  // the final station's, the only one here
    ASSERT_NE(arrival, nullptr);
    GameObject* zone = arrival->gameObject();
    EXPECT_EQ(zone->transform().parent()->gameObject()->name, "FinalStation");
    // The station opens once the level's stops are served; the level set-up pays its own reward.
    zone->SetActive(true);
    // Read after loading, so the final sum uses the reward in force and not the 400 set above.
    int reward = SaveData::Instance->routeReward;
    bus->rigid()->SetVelocity(Vector3(0.0f));
    // The bus is placed at rest half a unit above the zone's origin instead of being driven there.
    bus->rigid()->MovePosition(zone->transform().position() + Vector3(0, 0.5f, 0));
    Advance(0.5f);
    EXPECT_TRUE(gh->ReachedLevelPassArea);
    EXPECT_TRUE(bus->rigid()->isKinematic());
    Advance(5.0f);  // the automatic door opens the door
    EXPECT_TRUE(gh->doorOpen);
    Advance(1.6f);
    EXPECT_TRUE(gh->passed);
    EXPECT_TRUE(gh->LevelPassPanel->activeSelf());
    // Loading again before the coins are compared makes the check cover what was saved, not just
    // what is in memory.
    SaveLoadManager::LoadGame();
    EXPECT_EQ(SaveData::Instance->UserCoins, coins + reward);
    EXPECT_TRUE(Logged("Courtesy_Level_2_Completed"));
}

}  // namespace
