/*
 * Loads the real career scene instead of the miniature one and checks that its content fits the
 * code driving it. Load saves a bus index, registers and opens the scene, runs one frame and then
 * fetches the controller and its set-up component. One test inspects the authored references; the
 * other confirms that the saved index decides which bus is shown and driven.
 */
#include "career_fixture.h"
#include "content/Scenes.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/vehicle/VehicleController.h"
#include "game/level/myController.h"
#include "game/modes/ActivaityCompleted.h"
#include "game/modes/CarrerModeActivity.h"

using namespace engine;
using busway::GameplayCarrerMode;
using busway::SaveData;

namespace {

class CareerLevel : public CareerData {
protected:
    // The index must be saved before the scene loads, since the set-up chooses the bus when it
    // wakes. A failed ASSERT leaves only this helper, not the calling test.
    void Load(int currentBus) {
        SaveData::Instance->currentBus = currentBus;
        busway::SaveLoadManager::SaveGame();
        // Runs on each Load, twice within the bus test, so registration has to tolerate being
        // repeated.
        busway::content::RegisterAllScenes();
        SceneManager::LoadScene("CarrerMode");
        Frame();
        gh = busway::GameHandler::Instance.get();
        ASSERT_NE(gh, nullptr);
        setUp = gh->GetComponent<GameplayCarrerMode>();
        ASSERT_NE(setUp, nullptr);
    }
    // Both pointers belong to the latest scene; each Load replaces them, and earlier copies must
    // not be kept.
    busway::GameHandler* gh = nullptr;
    GameplayCarrerMode* setUp = nullptr;
};

TEST_F(CareerLevel, TheAuthoredSceneCarriesEverythingTheSetUpUses) {
    Load(0);
    ASSERT_EQ(setUp->Station.size(), 4u);
    EXPECT_EQ(setUp->Station[1].stationName, "ABU DHABI");
    for (auto& s : setUp->Station) {
        EXPECT_TRUE(s.startPoint && s.StartPoint && s.DestinationPoint);
        EXPECT_FALSE(s.Passegers.empty());
    }
    ASSERT_EQ(setUp->PathInstruction.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        GameObject* ins = setUp->PathInstruction[size_t(i)];
        // An instruction is named after its route id, and its place in the list must equal the
        // index the code finds for that id. Reordering the scene objects would light up the wrong
        // route.
        EXPECT_EQ(GameplayCarrerMode::InstructionIndex(ins->name), i);
        EXPECT_FALSE(ins->activeSelf());
        // The way is shown three times over: on the road, by the kerb and on the mini-map.
        EXPECT_NE(ins->GetComponent<LineRenderer>(), nullptr);
        EXPECT_NE(ins->transform().Find("RouteSign0"), nullptr) << ins->name;
        EXPECT_NE(ins->transform().Find("MapLine"), nullptr) << ins->name;
    }
    ASSERT_EQ(setUp->route.size(), 7u);
    for (auto& card : setUp->route) {
        ASSERT_TRUE(card.TakeJob);
        EXPECT_NE(card.TakeJob->GetComponent<busway::TakeJob>(), nullptr);
        EXPECT_TRUE(card.price && card.PassengerCount && card.companyName && card.station1 && card.station2 &&
                    card.distance);
    }
    EXPECT_NE(gh->ActivityPanel->GetComponent<busway::ActivaityCompleted>(), nullptr);
    // The argument includes inactive objects, so zones that start hidden are checked as well.
    auto zones = FindObjectsOfType<busway::CarrerModeActivity>(true);
    ASSERT_FALSE(zones.empty());
    for (auto* z : zones) EXPECT_TRUE(z->BusStation);
    EXPECT_NE(GameObject::Find("MiniMapCamera"), nullptr);
    // The start station's waiting passengers board first.
    Advance(0.3f);
    // Objects without a passenger agent are skipped, so equal sizes mean every authored passenger
    // has one.
    EXPECT_EQ(gh->passenger.size(), setUp->Station[0].Passegers.size());
    for (auto& p : gh->passenger) EXPECT_TRUE(p);
}

TEST_F(CareerLevel, OnlyTheSavedBusIsShownAndDriven) {
    // 2 is meant as a valid index, while 40 lies past the end and falls back to bus 0.
    for (int saved : {2, 40}) {
        SCOPED_TRACE(saved);
        Load(saved);
        int shown = saved < int(setUp->buses.size()) ? saved : 0;
        for (size_t i = 0; i < setUp->buses.size(); ++i) EXPECT_EQ(setUp->buses[i]->activeSelf(), int(i) == shown) << i;
        EXPECT_EQ(gh->currentBus.get(), setUp->buses[size_t(shown)].get());
        // Lets the delayed start run before asking which vehicle is being driven.
        Advance(0.3f);
        ASSERT_NE(VehicleController::activePlayerVehicle.get(), nullptr);
        EXPECT_EQ(VehicleController::activePlayerVehicle->gameObject(), setUp->buses[size_t(shown)].get());
        EXPECT_NE(gh->currentBusController.get(), nullptr);
    }
}

}  // namespace
