/*
 * Exercises a career stop from arrival to payout: a bus entering the zone is held, completion
 * opens a panel six seconds later, and each opening of that panel pays a bonus. The fixture wires
 * the zone, level controller and panel by hand, and the tests call their methods directly and
 * advance the clock themselves. Results are read from the flags and panels of the shared
 * GameHandler, from the SaveData singleton and from the analytics file.
 */
#include "career_fixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleFactory.h"
#include "game/level/GameHandler.h"
#include "game/modes/ActivaityCompleted.h"
#include "game/modes/CarrerModeActivity.h"
#include "game/passengers/BusStopManager.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoadManager.h"

using namespace engine;
using busway::ActivaityCompleted;
using busway::CarrerModeActivity;
using busway::GameHandler;
using busway::SaveData;

namespace {

// An activity station by the road, the level controller with its panels, and a bus in motion.
class Activity : public CareerData {
protected:
    // The base runs first because it replaces the save record and clears the controller instance
    // that the rest relies on. The closing Frame comes after every reference is filled in, so no
    // component runs half wired.
    void SetUp() override {
        CareerData::SetUp();

        Make("Road")->AddComponent<BoxCollider>()->SetSize({4000, 1, 4000});
        bus = CreateVehicle(VehicleBlueprint::Bus(), {0, 1, 0});
        bus->tag = "Player";
        auto* v = bus->GetComponent<VehicleController>();
        v->isPlayer = true;
        VehicleController::activePlayerVehicle = v;
        body = v->rigid();

        gh = Make("GameHandler")->AddComponent<GameHandler>();
        gh->currentBus = bus;
        using Panel = GameHandler::Object GameHandler::*;
        for (Panel m : {&GameHandler::GameplayPanel, &GameHandler::InstructionPanel, &GameHandler::ActivityPanel,
                        &GameHandler::LoadingScrenPanel})
            (gh->*m = Make("Panel"))->SetActive(false);
        // Only the gameplay panel starts shown, so finding it hidden after arrival proves that the
        // zone switched it off.
        gh->GameplayPanel->SetActive(true);
        gh->InstructionText = Make("InstructionText")->AddComponent<Text>("");

        GameObject* station = Make("ActivityStation");
        busStation = Make("BusStation", &station->transform());
        marker = Make("particle", &busStation->transform());
        busStation->AddComponent<busway::BusStopManager>()->particle = marker;
        // The zone is a sibling of BusStation rather than its child, so destroying BusStation does
        // not take the zone along.
        zone = Make("CarrerModeActivity", &station->transform())->AddComponent<CarrerModeActivity>();
        zone->BusStation = busStation;

        // The panel is already inactive here, which lets the texts be assigned before the first
        // activation, the event that pays the bonus.
        panel = gh->ActivityPanel->AddComponent<ActivaityCompleted>();
        panel->activityReward = Make("activityReward")->AddComponent<Text>("");
        panel->timetxt = Make("timetxt")->AddComponent<Text>("");
        panel->total = Make("total")->AddComponent<Text>("");
        Frame();
    }

    // Calls the trigger handler without a physics step. The object needs a collider on itself or a
    // child, since the result is dereferenced unchecked.
    void Enter(GameObject* who) { zone->OnTriggerEnter(*who->GetComponentInChildren<Collider>(true)); }

    GameObject* bus = nullptr;
    Rigidbody* body = nullptr;
    GameHandler* gh = nullptr;
    // Completion destroys this object, so a test that looks at it afterwards must hold a Ref
    // instead of this raw pointer.
    GameObject* busStation = nullptr;
    GameObject* marker = nullptr;
    CarrerModeActivity* zone = nullptr;
    ActivaityCompleted* panel = nullptr;
};

TEST_F(Activity, ArrivalHoldsTheBusAndAsksForTheDoorOnce) {
    GameObject* car = Make("Car");
    car->tag = "Traffic";
    car->AddComponent<BoxCollider>();
    // Traffic goes first because it must not use up oneTime; if it did, the bus behind it would be
    // ignored.
    Enter(car);
    EXPECT_FALSE(zone->oneTime);
    EXPECT_FALSE(gh->activityArea);

    // A moving bus makes the later zero-speed check meaningful.
    body->SetVelocity({0, 0, 12});
    Enter(bus);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_NEAR(glm::length(body->velocity()), 0.0f, 1e-4f);
    EXPECT_TRUE(gh->activityArea);
    EXPECT_EQ(gh->currentBusStop.get(), zone->gameObject());
    EXPECT_FALSE(gh->GameplayPanel->activeSelf());
    EXPECT_TRUE(gh->InstructionPanel->activeSelf());
    EXPECT_EQ(gh->InstructionText->text, "PLEASE OPEN THE DOOR FOR PASSENGERS");
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_TRUE(zone->oneTime);

    // Driving through again fires nothing.
    gh->activityArea = false;
    // Clearing what the first entry set makes a second firing visible; with oneTime still true,
    // both fields stay cleared.
    gh->currentBusStop = nullptr;
    Enter(bus);
    EXPECT_FALSE(gh->activityArea);
    EXPECT_EQ(gh->currentBusStop.get(), nullptr);
}

TEST_F(Activity, TheActivityEndsSixSecondsLaterAndRemovesTheStation) {
    Enter(bus);
    Ref<GameObject> station(busStation);
    zone->ActivityCompleted();
    // The steps stop at 5.9 and 6.1 seconds, on either side of the six-second delay.
    Advance(5.9f);
    EXPECT_FALSE(gh->ActivityPanel->activeSelf());
    EXPECT_TRUE(station);
    Advance(0.2f);
    EXPECT_TRUE(gh->ActivityPanel->activeSelf());
    EXPECT_TRUE(gh->GameplayPanel->activeSelf());
    EXPECT_FALSE(gh->activityArea);
    EXPECT_FALSE(gh->countTime);
    // The bus is still held while the panel is up; completion does not release it.
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(station);
}

TEST_F(Activity, EachShowingOfThePanelPaysABonusAndCountsTheActivity) {
    SaveData::Instance->sat2 = 3;
    // 247.6 seconds is 4 minutes and 7.6 seconds; the fraction is dropped, so the panel reads
    // 00:04:07 and not 00:04:08.
    gh->GameTime = 247.6f;
    int coins = SaveData::Instance->UserCoins;
    for (int k = 1; k <= 3; ++k) {
        gh->ActivityPanel->SetActive(true);
        EXPECT_GE(panel->r, 150);
        EXPECT_LE(panel->r, 399);
        coins += panel->r;
        EXPECT_EQ(SaveData::Instance->UserCoins, coins);
        EXPECT_EQ(panel->activityReward->text, std::to_string(panel->r));
        EXPECT_EQ(panel->total->text, std::to_string(panel->r));
        EXPECT_EQ(panel->timetxt->text, "00:04:07");
        // Hiding the panel lets the next pass activate it again, and each activation draws a new
        // bonus.
        gh->ActivityPanel->SetActive(false);
    }
    std::vector<std::string> events;
    for (auto& e : Events())
        if (e.find("_Activity_") != std::string::npos) events.push_back(e);
    // Stops the test before the loop below indexes a list that is too short.
    ASSERT_EQ(events.size(), 3u);
    for (int k = 1; k <= 3; ++k)
        EXPECT_NE(events[size_t(k - 1)].find("\"Route_3_Activity_" + std::to_string(k) + "_Completed\""), std::string::npos);
    // Reloading first makes the comparison use the written save, not the balance in memory.
    busway::SaveLoadManager::LoadGame();
    EXPECT_EQ(SaveData::Instance->UserCoins, coins) << "each bonus is saved";
}

TEST_F(Activity, AWatchedVideoDoublesTheBonus) {
    int before = SaveData::Instance->UserCoins;
    gh->ActivityPanel->SetActive(true);
    int r = panel->r;
    panel->Reward();  // what the ad service calls once the video has played out
    // Opening the panel paid r once and Reward adds it again: a bonus of 200 raises the balance by
    // 400, and both texts show 400.
    EXPECT_EQ(SaveData::Instance->UserCoins, before + 2 * r);
    EXPECT_EQ(panel->activityReward->text, std::to_string(2 * r));
    EXPECT_EQ(panel->total->text, std::to_string(2 * r));
}

}  // namespace
