/*
 * Checks a bus cabin controller: kneeling suspension, brake pull, the boarding count, equipment
 * switches and accident reports. The shared fixture supplies the cabin with its vehicle, level,
 * brake pedal, gear lever and instruction text; tests set fields on these and call the cabin's
 * methods directly. Kneeling and the delayed instruction take effect over time, so frames have to
 * be advanced before their results are read. Full boarding and accidents are announced through
 * onAllSeated and onAccident, which the tests count.
 */
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "game/level/WheelInputSystem.h"
#include "game/level/cabin_fixture.h"

using namespace engine;
using busway::myController;

namespace {

class Cabin : public CabinFixture {};

// The size check comes first, because an empty list would otherwise pass the loop without testing
// anything. A failed ASSERT leaves only this helper, not the calling test.
void ExpectAll(const std::vector<float>& v, float want, float tol) {
    ASSERT_EQ(v.size(), 4u);
    for (float s : v) EXPECT_NEAR(s, want, tol);
}

// The heights start at 0.2: half a second takes off half of downValue and gives 0.15, the full
// second gives 0.1. Rising ends at 0.21, which is 0.01 above the start.
TEST_F(Cabin, KneelingSinksByDownValueInOneSecondAndRisesPastTheRestHeight) {
    cabin->downValue = 0.1f;
    cabin->LowerTheBus();
    Advance(0.5f);
    ExpectAll(Suspension(), 0.15f, 0.003f);
    Advance(0.6f);
    ExpectAll(Suspension(), 0.1f, 0.002f);  // the last step may overshoot by one frame
    EXPECT_EQ(cabin->runningCoroutines(), 0);

    cabin->UpperTheBus();
    Advance(1.1f);
    ExpectAll(Suspension(), 0.21f, 0.001f);
}

// The two movements overlap from 0.5 s to 1 s. At 1.1 s the first has ended and one coroutine is
// left; at 1.6 s that one is done too, and its end height is what remains.
TEST_F(Cabin, OverlappingKneelingsLeaveTheLastToEnd) {
    cabin->downValue = 0.1f;
    cabin->LowerTheBus();
    Advance(0.5f);
    cabin->UpperTheBus();  // the door shut again within the second
    Advance(0.6f);
    EXPECT_EQ(cabin->runningCoroutines(), 1);
    Advance(0.5f);
    ExpectAll(Suspension(), 0.21f, 0.001f);
}

// The pull leaves 1 - BreakForce * dt of the velocity: 1 - 2 * 0.02 = 0.96, so 5 becomes 4.8. With
// 0.6 s the factor would be -0.2; it stops at 0, so braking never throws the bus backwards.
TEST_F(Cabin, BrakePullDependsOnPedalSpeedAndLeverDirection) {
    struct Case {
        bool held;
        float speed;
        int direction;
        float dt;
        float keep;  // fraction of the velocity left
    } cases[] = {
        {true, 1.0f, 0, 0.02f, 1.0f},   // at 1 km/h: nothing
        {true, 1.1f, 0, 0.02f, 0.96f},  // BreakForce 2 over 0.02 s: 4 % less
        {true, 1.1f, 2, 0.02f, 0.96f},  // reverse too
        {true, 20.0f, 1, 0.02f, 1.0f},  // a direction that is neither
        {false, 20.0f, 0, 0.02f, 1.0f},
        {true, 20.0f, 0, 0.6f, 0.0f},   // a frame long enough to stop it dead
    };
    Rigidbody* body = vehicle->rigid();
    ASSERT_NE(body, nullptr);
    cabin->BreakForce = 2.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.held << " " << c.speed << " " << c.direction << " " << c.dt);
        body->SetVelocity(Vector3(0, 0, 5));
        brake->pressing = c.held;
        vehicle->speed = c.speed;
        lever->gearDirection = c.direction;
        // The frame time is set by hand and Update called directly, so no physics step can change
        // the velocity between setting and reading it.
        Time::deltaTime = c.dt;
        cabin->Update();
        EXPECT_NEAR(body->velocity().z, 5.0f * c.keep, 1e-4f);
    }
}

TEST_F(Cabin, CourtesyStopStartsTheTripOnTheLastSeatAndCountsAgain) {
    level->CourtesyMode = true;
    // Three places, so the third call completes the boarding. There is just one seated figure, and
    // the calls beyond it must still count.
    level->passenger.resize(3);
    GameObject* seated = Make("Seated0");
    seated->SetActive(false);
    cabin->SittingPassengers = {seated};
    // The wheel's door entry with its hint.
    GameObject* handler = level->gameObject();
    auto* wheel = handler->AddComponent<busway::WheelInputSystem>();
    wheel->wheelOptions.resize(12);
    GameObject* item = Make("Item");
    // The icon goes in first, which makes the hint the second child of the item. The hint must
    // stay hidden until everyone is seated.
    Make("Icon", &item->transform());
    GameObject* hint = Make("Hint", &item->transform());
    hint->SetActive(false);
    wheel->wheelOptions[size_t(busway::wheeloption::Door)].Item = item;
    busway::WheelInputSystem::Instance = wheel;
    int cycles = 0;
    cabin->onAllSeated.Connect(handler, [&](GameObject* h) {
        EXPECT_EQ(h, handler);
        ++cycles;
    });

    cabin->ActivePassenger();
    cabin->ActivePassenger();
    EXPECT_TRUE(seated->activeSelf());
    EXPECT_EQ(cycles, 0);
    EXPECT_FALSE(hint->activeSelf());
    cabin->ActivePassenger();
    EXPECT_EQ(cycles, 1);
    EXPECT_TRUE(hint->activeSelf());
    // Courtesy mode sets the count back to 0 for the next stop, whereas career mode lets it run
    // on.
    EXPECT_EQ(cabin->a, 0);
    EXPECT_EQ(handler->GetComponent<busway::GameHandler>()->runningCoroutines(), 1);  // the automatic close

    // Stops at 3.9 s and then at 4.1 s, on either side of the four seconds before the instruction
    // appears.
    Advance(3.9f);
    EXPECT_EQ(instruction->text, "");
    Advance(0.2f);
    EXPECT_EQ(instruction->text, "PLEASE FOLLOW THE GREEN PATH ON MAP");
}

// With two places the second call shows the list and fires the signal. The third raises the count
// to 3, past the full number, and must not fire it again.
TEST_F(Cabin, CareerCountRunsOnAndShowsThePassengerList) {
    level->passenger.resize(2);
    GameObject* list = Make("PassengerListPanel");
    list->SetActive(false);
    level->PassengerListPanel = list;
    int cycles = 0;
    cabin->onAllSeated.Connect(cabin, [&](GameObject*) { ++cycles; });
    cabin->ActivePassenger();  // no seated figures: skipped quietly
    cabin->ActivePassenger();
    EXPECT_TRUE(list->activeSelf());
    cabin->ActivePassenger();  // someone leaving at an activity stop
    EXPECT_EQ(cabin->a, 3);
    EXPECT_EQ(cycles, 1);
}

TEST_F(Cabin, SwitchesFollowWhatTheBusIsFittedWith) {
    cabin->haveAc = false;
    cabin->Switch("AC");
    EXPECT_FALSE(cabin->ac);

    cabin->haveMeal = true;
    cabin->Switch("Meal");
    EXPECT_TRUE(cabin->meal);
    // Serving uses up the fitting, so the second call finds nothing to switch and the meal stays
    // on. Wifi keeps its fitting and toggles both ways.
    EXPECT_FALSE(cabin->haveMeal);
    cabin->Switch("Meal");  // served once: stays on
    EXPECT_TRUE(cabin->meal);

    cabin->haveWifi = true;
    cabin->Switch("Wifi");
    EXPECT_TRUE(cabin->wifi);
    cabin->Switch("Wifi");
    EXPECT_FALSE(cabin->wifi);

    // These three stay off even when fitted, and a name such as "Horn" changes none of them.
    cabin->haveRadio = cabin->haveScreens = cabin->haveShades = true;
    for (const char* t : {"Radio", "Screens", "Shades", "Horn"}) cabin->Switch(t);
    EXPECT_FALSE(cabin->radio || cabin->screen || cabin->shade);
}

TEST_F(Cabin, OnlyCollisionsAboveThirtyFiveReportAnAccident) {
    int accidents = 0;
    cabin->onAccident.Connect(cabin, [&](GameObject*) { ++accidents; });
    // Left empty, so the vehicle's speed alone decides. The limit itself does not count: 35.0
    // reports nothing, 35.1 does.
    Collision hit;
    vehicle->speed = 35.0f;
    cabin->OnCollisionEnter(hit);
    EXPECT_EQ(accidents, 0);
    vehicle->speed = 35.1f;
    cabin->OnCollisionEnter(hit);
    EXPECT_EQ(accidents, 1);
}

}  // namespace
