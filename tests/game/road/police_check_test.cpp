/*
 * Exercises the speed trap and the pre-departure bus check by calling trigger callbacks by hand
 * and advancing time. In the speed trap, data flows through the level controller: the zone stores
 * the limit and the checkpost in it, its update compares the bus's speed and raises the excess
 * flag, and that flag decides at the checkpost between waving through and fining. The bus check is
 * a timed sequence that begins when its panel is shown, so its tests prepare everything while the
 * panel is hidden.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "game/level/myController.h"
#include "game/road/OverspeedingFine.h"
#include "game/road/StartCheckingSppedLimit.h"
#include "game/road/VehcileInspectionCheckList.h"
#include "road_fixture.h"

using namespace engine;
using busway::OverspeedingFine;
using busway::SaveData;
using busway::StartCheckingSppedLimit;

namespace {

// Only the first test drives into the zone and so shows the post. The others call the checkpost's
// callbacks directly, with its parent still inactive.
class PoliceCheck : public RoadFixture {
protected:
    void SetUp() override {
        RoadFixture::SetUp();
        post = Make("Checkpost");
        post->SetActive(false);
        fine = Make("OverspeedingFine", &post->transform())->AddComponent<OverspeedingFine>();
        fine->ClosingBarrier = Make("ClosingBarrier", &post->transform());
        zone = Make("StartCheckingSppedLimit")->AddComponent<StartCheckingSppedLimit>();
        zone->speedLimit = 60;
        zone->currentPoliceStop = post;
    }
    // The checkpost sees the bus for one physics step at this speed.
    void Step(float kmh) {
        vehicle->speed = kmh;
        fine->OnTriggerStay(*busBox);
    }
    GameObject* post = nullptr;
    OverspeedingFine* fine = nullptr;
    StartCheckingSppedLimit* zone = nullptr;
};

TEST_F(PoliceCheck, TheZoneArmsTheWatchWhichTripsOnlyAboveTheLimit) {
    zone->OnTriggerEnter(*carBox);
    EXPECT_FALSE(gh->startTrackingSpeed);
    zone->OnTriggerEnter(*busBox);
    EXPECT_TRUE(gh->startTrackingSpeed);
    EXPECT_EQ(gh->currentSpeedLimit, 60);
    EXPECT_EQ(gh->currentPoliceStop.get(), post);
    EXPECT_TRUE(gh->speedLimitUi->activeSelf());
    EXPECT_EQ(gh->SpeedLimitTxt->text, "60");
    EXPECT_TRUE(post->activeSelf());

    vehicle->speed = 60.0f;  // at the limit is no excess
    // Calling Update directly compares exactly the speed set above: 60 against a limit of 60
    // leaves the flag down, 60.5 raises it and ends the watch.
    gh->Update();
    EXPECT_FALSE(gh->speedLimitExceded);
    vehicle->speed = 60.5f;
    gh->Update();
    EXPECT_TRUE(gh->speedLimitExceded);
    EXPECT_FALSE(gh->startTrackingSpeed);
}

TEST_F(PoliceCheck, ArrivingStopsTheBusDead) {
    auto* rb = bus->GetComponent<Rigidbody>();
    rb->SetVelocity({0, 0, 15});
    rb->SetAngularVelocity({0, 1, 0});
    // No time passes between this call and the reads below, so the callback itself must zero both
    // velocities.
    fine->OnTriggerEnter(*busBox);
    EXPECT_EQ(rb->velocity(), Vector3(0.0f));
    EXPECT_EQ(rb->angularVelocity(), Vector3(0.0f));
}

TEST_F(PoliceCheck, AnHonestBusIsWavedThroughAtOnceAndOnlyOnce) {
    // 40 km/h is far above the speed a speeder must drop to, yet the first step settles the
    // matter: without the excess flag there is no wait for the bus to slow down.
    Step(40.0f);
    EXPECT_EQ(Banner(), "BUS CHECKING IS DONE ALL OK PLEASE GO!");
    EXPECT_FALSE(fine->ClosingBarrier->activeSelf());
    EXPECT_TRUE(fine->fined);
    EXPECT_EQ(SaveData::Instance->UserCoins, 1500);
    ClearBanner();
    gh->speedLimitExceded = true;  // even a later excess is not charged here
    Step(0.0f);
    EXPECT_EQ(Banner(), "");
    EXPECT_EQ(SaveData::Instance->UserCoins, 1500);
}

TEST_F(PoliceCheck, ASpeederIsFinedOnceTheBusIsBelowThreeKmh) {
    gh->speedLimitExceded = true;
    // The comparison is strict: at 3.0 the bus still waits at the barrier, and at 2.9 it is fined,
    // 1500 - 200 leaving 1300.
    for (float kmh : {20.0f, 3.0f}) {
        Step(kmh);
        EXPECT_EQ(Banner(), "") << kmh;
        EXPECT_TRUE(fine->ClosingBarrier->activeSelf()) << kmh;
    }
    Step(2.9f);
    EXPECT_EQ(Banner(), "YOU GOT 200 FINE FOR OVERSPEEFING");
    EXPECT_EQ(Cue(), "CurrencyItemPurchase");
    EXPECT_EQ(SaveData::Instance->UserCoins, 1300);
    EXPECT_FALSE(fine->ClosingBarrier->activeSelf());
    ClearBanner();
    Step(0.0f);
    EXPECT_EQ(SaveData::Instance->UserCoins, 1300);
    EXPECT_EQ(Banner(), "");
}

TEST_F(PoliceCheck, AFineBeyondTheBalanceLeavesItNegativeAndSaved) {
    SaveData::Instance->UserCoins = 150;
    gh->speedLimitExceded = true;
    Step(0.0f);
    EXPECT_EQ(SaveData::Instance->UserCoins, -50);
    // 999 exists only in memory, so getting -50 (150 - 200) back from the load shows that charging
    // the fine also saved it.
    SaveData::Instance->UserCoins = 999;
    busway::SaveLoadManager::LoadGame();
    EXPECT_EQ(SaveData::Instance->UserCoins, -50);
}

TEST_F(PoliceCheck, AnActivityCheckpostCompletesTheActivityASecondAfterEitherOutcome) {
    for (bool speeding : {false, true}) {
        // The first pass leaves the flag set, the panel open and its marker hidden. All three are
        // renewed here, since a set flag would keep the second outcome from happening.
        fine->fined = false;
        fine->activity = true;
        GameObject* marker = Make("Marker");
        fine->deactive = {marker};
        gh->ActivityPanel->SetActive(false);
        gh->speedLimitExceded = speeding;
        Step(0.0f);
        Advance(0.9f);
        EXPECT_FALSE(gh->ActivityPanel->activeSelf()) << speeding;
        Advance(0.2f);
        EXPECT_TRUE(gh->ActivityPanel->activeSelf()) << speeding;
        EXPECT_FALSE(marker->activeSelf()) << speeding;
    }
}

// The bus check before driving off, on a panel with two items.
class BusCheck : public RoadFixture {
protected:
    void SetUp() override {
        RoadFixture::SetUp();
        auto* cabin = bus->AddComponent<busway::myController>();
        cabin->FrontDoorAnim = Make("FrontDoor", &bus->transform())->AddComponent<Animator>();
        gh->currentBus = bus;
        gh->currentBusController = cabin;
        panel = Make("BusCheckPanel");
        // Hidden before the component is added, so the sequence cannot begin until a test shows
        // the panel, with the lists below already filled.
        panel->SetActive(false);
        check = panel->AddComponent<busway::VehcileInspectionCheckList>();
        for (int i = 0; i < 2; ++i) {
            check->Icons.push_back(Make("Icon", &panel->transform())->AddComponent<Image>());
            check->IconName.push_back(Make("Name", &panel->transform())->AddComponent<Text>("TYRES"));
            GameObject* mark = Make("Check", &panel->transform());
            mark->SetActive(false);
            check->Checkmark.push_back(mark);
        }
        check->tutorailPanel = Make("tutorailPanel");
        check->tutorailPanel->SetActive(false);
        door = cabin->FrontDoorAnim.get();
    }
    bool Ticked(size_t i) const {
        auto green = [](const Color& c) { return c.r == 0 && c.g == 1 && c.b == 0 && c.a == 1; };
        return check->Checkmark[i]->activeSelf() && green(check->Icons[i]->color) && green(check->IconName[i]->color);
    }
    GameObject* panel = nullptr;
    busway::VehcileInspectionCheckList* check = nullptr;
    Animator* door = nullptr;
};

TEST_F(BusCheck, TicksEachItemHalfASecondApartStartsTheEngineAndHandsOver) {
    vehicle->engineRunning = false;
    // The Ref turns false when the panel is destroyed, which the raw pointer cannot show.
    Ref<GameObject> shown(panel);
    panel->SetActive(true);
    // The looks fall at 0.95, 1.05, 1.55, 2.85 and 3.05 s, on either side of the steps at 1 and 3
    // s and just after the one at 1.5 s.
    Advance(0.95f);
    EXPECT_FALSE(door->GetTrigger("Close"));
    EXPECT_FALSE(Ticked(0));
    Advance(0.1f);
    EXPECT_TRUE(door->GetTrigger("Close"));
    EXPECT_TRUE(Ticked(0));
    EXPECT_FALSE(Ticked(1));
    Advance(0.5f);
    EXPECT_TRUE(Ticked(1));
    EXPECT_TRUE(vehicle->engineRunning);  // the engine key's one-second start is over
    Advance(1.3f);  // 1 + 0.5 x 2 + 1 s in all
    EXPECT_TRUE(shown);
    EXPECT_FALSE(gh->GameplayPanel->activeSelf());
    // Fetched while the check still exists: it goes away with its panel during the next advance.
    GameObject* tutorial = check->tutorailPanel.get();
    Advance(0.2f);
    EXPECT_FALSE(shown);  // the check removes its own panel
    EXPECT_TRUE(gh->GameplayPanel->activeSelf());
    EXPECT_TRUE(tutorial->activeSelf());
}

TEST_F(BusCheck, AnEmptyListTakesTwoSecondsAndStartsTheEngine) {
    vehicle->engineRunning = false;
    vehicle->canControl = false;
    // Names and checkmarks keep their two entries, so the icons alone set the length: 1 + 0.5 x 0
    // + 1 = 2 s.
    check->Icons.clear();
    GameObject* tutorial = check->tutorailPanel.get();
    Ref<GameObject> shown(panel);
    panel->SetActive(true);
    Advance(1.9f);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(door->GetTrigger("Close"));
    Advance(0.2f);
    EXPECT_FALSE(shown);
    EXPECT_TRUE(tutorial->activeSelf());
    EXPECT_TRUE(vehicle->engineRunning);
    EXPECT_TRUE(vehicle->canControl);
}

}  // namespace
