/*
 * Drives a simulated bus over a flat road frame by frame and checks how speed, gears, fuel,
 * steering, suspension, on-screen controls and camera respond. The fixture builds the road and the
 * player's bus and lets it settle, so each test starts from rest. Tests feed input through
 * DriveUntil, keys, tilt, touch controls or a timed hold, then read the outcome from the
 * controller and its transform. Input and VehicleSettings are global, so state left in them would
 * carry over into later tests.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleCamera.h"
#include "engine/vehicle/VehicleControls.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleFactory.h"
#include "engine/vehicle/VehicleSettings.h"
#include "engine/vehicle/WheelCollider.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {

class VehicleTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Input::Reset();
        auto* road = Make("Road");
        // The road box is 1 thick and centred on its transform, so a centre at -0.5 puts its top
        // at y = 0, the height at which the bus is created.
        road->transform().localPosition = {0, -0.5f, 0};
        road->AddComponent<BoxCollider>()->SetSize({4000, 1, 4000});
        bus = CreateVehicle(VehicleBlueprint::Bus(), {0, 0, 0})->GetComponent<VehicleController>();
        bus->isPlayer = true;
        Advance(2.0f);  // settle on the springs
    }
    float BodySpeedKmh() const {
        // Vertical velocity is left out, so bouncing on the springs does not count as speed. The
        // factor 3.6 turns m/s into km/h: 10 m/s gives 36.
        Vector3 v = bus->rigid()->velocity();
        return std::hypot(v.x, v.z) * 3.6f;
    }
    // Holds the inputs until the condition is met or the time runs out; returns the time taken.
    template <class Pred> float DriveUntil(float t, float b, float s, float limit, Pred done) {
        // The condition is tested before each frame, so one that already holds returns 0 without
        // driving. After a timeout the result is at least the limit, which makes a later upper
        // bound on the time fail. Passing a condition that stays false drives for the whole limit.
        float time = 0;
        while (time < limit && !done()) {
            bus->SetScriptedInput(t, b, s, 0.1f);
            Frame();
            time += 1.0f / 60.0f;
        }
        return time;
    }
    VehicleController* bus = nullptr;
};

}  // namespace

TEST_F(VehicleTest, AcceleratesBrakesAndReverses) {
    EXPECT_EQ(VehicleController::activePlayerVehicle.get(), bus);
    // The 30 s limit is looser than the 20 s asserted below, so a bus that is somewhat slow still
    // reaches 50 and fails on its measured time.
    float t = DriveUntil(1, 0, 0, 30, [&] { return bus->speed >= 50; });
    EXPECT_GE(bus->speed, 50.0f);
    EXPECT_GT(t, 4.0f) << "a 13 t bus is not a sports car";
    EXPECT_LT(t, 20.0f);
    EXPECT_GT(bus->currentGear, 0) << "it shifted up on the way";
    EXPECT_NEAR(bus->speed, BodySpeedKmh(), 0.01f);
    EXPECT_GT(bus->forwardSpeed(), 49.0f);
    EXPECT_NEAR(bus->transform()->position().x, 0.0f, 0.5f) << "straight ahead";

    // From 50 km/h, about 13.9 m/s, stopping within 5 s needs an average deceleration of roughly
    // 2.75 m/s².
    float stop = DriveUntil(0, 1, 0, 15, [&] { return bus->speed < 0.5f; });
    EXPECT_LT(stop, 5.0f);
    // Holding the brake at a standstill selects reverse and backs up.
    DriveUntil(0, 1, 0, 6, [&] { return bus->forwardSpeed() < -5; });
    EXPECT_EQ(bus->currentGear, -1);
    EXPECT_LT(bus->forwardSpeed(), -5.0f);
    // speed carries no sign: it matches the horizontal body speed in reverse too, while
    // forwardSpeed() is negative.
    EXPECT_NEAR(bus->speed, BodySpeedKmh(), 0.01f);
    // Reverse is capped.
    DriveUntil(0, 1, 0, 15, [] { return false; });
    EXPECT_LE(bus->speed, bus->maxReverseSpeed + 1.0f);
}

TEST_F(VehicleTest, StandsStillWithoutCreeping) {
    Vector3 p = bus->transform()->position();
    Advance(10.0f);
    EXPECT_LT(bus->speed, 0.05f);
    // Distance is checked besides speed because a slow drift could pass the speed limit: 0.05 km/h
    // kept up for 10 s would still move the bus about 0.14 m.
    EXPECT_LT(glm::length(bus->transform()->position() - p), 0.01f);
    EXPECT_NEAR(p.y, 0.0f, 0.03f) << "the body rides at its design height";
}

TEST_F(VehicleTest, MaxSpeedCapsTheBus) {
    bus->maxspeed = 30;
    DriveUntil(1, 0, 0, 30, [] { return false; });
    // The lower bound matters as much as the upper one: the bus has to get close to the cap of 30,
    // not merely stay under it.
    EXPECT_GT(bus->speed, 26.0f);
    EXPECT_LE(bus->speed, 31.0f);
    bus->maxspeed = 220;  // cruise off: it goes on accelerating
    DriveUntil(1, 0, 0, 5, [] { return false; });
    EXPECT_GT(bus->speed, 35.0f);
}

TEST_F(VehicleTest, FuelBurnsWithWorkAndAtIdle) {
    float full = bus->fuelTank;
    Advance(60.0f);
    float idle = full - bus->fuelTank;
    EXPECT_GT(idle, 0.0f);
    float before = bus->fuelTank;
    // Idling and driving are both measured over 60 s, so the two amounts compare directly. Using
    // less than 10 units in that minute means 100 units last more than ten minutes.
    DriveUntil(1, 0, 0, 60, [] { return false; });
    float driving = before - bus->fuelTank;
    EXPECT_GT(driving, 5 * idle) << "working burns much more than idling";
    // A full tank lasts tens of minutes even at full throttle.
    EXPECT_LT(driving, 100.0f / 10.0f);
}

TEST_F(VehicleTest, NoDriveWithoutEngineControlOrFuel) {
    struct Case {
        const char* what;
        bool engine, control;
        float fuel;
    } cases[] = {{"engine off", false, true, 100}, {"no control", true, false, 100}, {"empty tank", true, true, 0}};
    for (auto& c : cases) {
        // Each case sets all three conditions, so nothing carries over from the case before and
        // just one of them blocks the drive.
        bus->engineRunning = c.engine;
        bus->canControl = c.control;
        bus->fuelTank = c.fuel;
        Vector3 p = bus->transform()->position();
        DriveUntil(1, 0, 0, 5, [] { return false; });
        EXPECT_LT(bus->speed, 0.5f) << c.what;
        EXPECT_LT(glm::length(bus->transform()->position() - p), 0.05f) << c.what;
    }
    // With all three conditions restored, the same input has to move the same bus. This shows that
    // the cases above held it back, not something else in the setup.
    bus->engineRunning = true;
    bus->canControl = true;
    bus->fuelTank = 50;
    DriveUntil(1, 0, 0, 5, [] { return false; });
    EXPECT_GT(bus->speed, 10.0f);
}

TEST_F(VehicleTest, SemiAutomaticReversesOnlyThroughTheGearChange) {
    bus->semiAutomaticGear = true;
    DriveUntil(0, 1, 0, 3, [] { return false; });
    EXPECT_EQ(bus->currentGear, 0) << "the brake does not select reverse";
    // The change runs as a coroutine: changingGear is set at once, but the gear is checked only
    // after the following 4 s of driving.
    bus->StartCoroutine(bus->ChangeGear(-1));
    EXPECT_TRUE(bus->changingGear);
    DriveUntil(1, 0, 0, 4, [] { return false; });
    EXPECT_EQ(bus->currentGear, -1);
    EXPECT_FALSE(bus->changingGear);
    EXPECT_LT(bus->forwardSpeed(), -4.0f) << "gas drives backwards in reverse";
    bus->StartCoroutine(bus->ChangeGear(0));
    DriveUntil(1, 0, 0, 8, [&] { return bus->forwardSpeed() > 4; });
    EXPECT_GT(bus->forwardSpeed(), 4.0f);
    bus->NGear = true;  // neutral: coasts
    // The speed is taken while the bus still rolls forward, so drive from the full throttle below
    // would show up as an increase.
    float v = bus->speed;
    DriveUntil(1, 0, 0, 2, [] { return false; });
    EXPECT_LE(bus->speed, v + 0.1f);
}

TEST_F(VehicleTest, SteeringTurnsTheBusAndWheelsFollow) {
    auto* model = Make("WheelModel");
    bus->wheels()[0]->wheelModel = model;
    DriveUntil(1, 0, 0, 30, [&] { return bus->speed > 20; });
    DriveUntil(0.4f, 0, 1, 3, [] { return false; });
    EXPECT_GT(bus->transform()->position().x, 2.0f) << "steering right turns towards +X";
    EXPECT_GT(bus->wheels()[0]->steerAngle, 5.0f);
    // Only the angle of wheel 0 is expected to follow the input; wheel 2 has to stay at exactly
    // zero.
    EXPECT_EQ(bus->wheels()[2]->steerAngle, 0.0f);
    Vector3 wp;
    Quaternion wr;
    bus->wheels()[0]->GetWorldPose(wp, wr);
    EXPECT_LT(glm::length(model->transform().position() - wp), 1e-4f);
    EXPECT_NEAR(wp.y, 0.52f, 0.05f) << "wheel centre one radius above the road";
    // Slower steering at speed.
    float low = bus->maxSteerAngle;
    // Steering input is held at 1, so an angle below maxSteerAngle shows that speed reduces the
    // lock.
    EXPECT_LT(bus->wheels()[0]->steerAngle, low);
}

TEST_F(VehicleTest, ShorterSuspensionLowersTheBody) {
    float y0 = bus->transform()->position().y;
    // Body height follows the suspension distance one for one. A drop of 0.15 at 0.05 and a rise
    // of 0.01 at 0.21 both correspond to a starting distance of 0.20.
    for (auto* w : bus->wheels()) w->suspensionDistance = 0.05f;
    Advance(2.0f);
    EXPECT_NEAR(bus->transform()->position().y, y0 - 0.15f, 0.03f);
    for (auto* w : bus->wheels()) w->suspensionDistance = 0.21f;
    Advance(2.0f);
    EXPECT_NEAR(bus->transform()->position().y, y0 + 0.01f, 0.03f);
}

TEST_F(VehicleTest, OnScreenControlsDriveThePlayer) {
    auto* ui = Make("Controls");
    auto* gas = Make("Gas", &ui->transform())->AddComponent<VehiclePedal>();
    auto* right = Make("Right", &ui->transform())->AddComponent<VehicleSteerButton>();
    right->side = VehicleSteerButton::Side::Right;
    auto* wheel = Make("Wheel", &ui->transform())->AddComponent<VehicleSteeringWheel>();
    wheel->center = {300, 700};
    Frame();

    gas->PointerDown();
    right->PointerDown();
    // mobileController picks the steering source: 0 reads the buttons, 1 the tilt and 2 the wheel.
    // The gas pedal works in all three modes and stays held until the end of the test.
    VehicleSettings::mobileController = 0;
    Advance(1.0f);
    EXPECT_FLOAT_EQ(bus->throttleInput, 1.0f);
    EXPECT_FLOAT_EQ(bus->steerInput, 1.0f);
    right->PointerUp();

    // The thumb turns the wheel a quarter turn to the left; let go and it springs back.
    VehicleSettings::mobileController = 2;
    // Relative to the centre {300, 700} the thumb goes from (0, -100) to (-100, 0), from above the
    // hub to its left, which is -90 degrees.
    wheel->PointerDown({300, 600});
    wheel->PointerDrag({200, 700});
    Frame();
    EXPECT_NEAR(wheel->angle, -90.0f, 0.5f);
    EXPECT_NEAR(bus->steerInput, -90.0f / wheel->maximumSteeringAngle, 0.01f);
    wheel->PointerUp();
    Advance(1.0f);
    EXPECT_EQ(wheel->angle, 0.0f);
    EXPECT_EQ(bus->steerInput, 0.0f);

    VehicleSettings::mobileController = 1;
    Input::SimulateTilt({-0.3f, 0, -1});
    Frame();
    EXPECT_LT(bus->steerInput, -0.5f);

    gas->pressing = false;  // code releases the pedal
    Advance(1.0f);
    EXPECT_EQ(bus->throttleInput, 0.0f);
    // The mode is static, so it goes back to 0 for the tests that follow.
    VehicleSettings::mobileController = 0;
    Input::Reset();
}

TEST_F(VehicleTest, CameraModesPlaceTheView) {
    auto* camObj = Make("Camera");
    auto* cam = camObj->AddComponent<VehicleCamera>();
    bus->transform()->SetRotation(Euler(0, 90, 0));  // facing +X
    Advance(0.5f);
    struct Case {
        int mode;
        Vector3 at;  // camera position relative to the bus
        // The view direction needs a dot product above 0.85, within about 32 degrees, which leaves
        // room for the chase view to tilt down towards the bus.
        Vector3 looking;
    } cases[] = {{0, {-cam->distance, cam->height, 0}, {1, 0, 0}}, {5, {0, cam->topHeight, 0}, {0, -1, 0}}};
    for (auto& c : cases) {
        cam->cameraMode = c.mode;
        Advance(0.5f);
        Vector3 rel = camObj->transform().position() - bus->transform()->position();
        EXPECT_LT(glm::length(rel - c.at), 0.5f) << c.mode;
        EXPECT_GT(glm::dot(camObj->transform().forward(), c.looking), 0.85f) << c.mode;
    }
    cam->cameraMode = 1;
    Advance(0.1f);
    EXPECT_GT(glm::dot(camObj->transform().forward(), Vector3(1, 0, 0)), 0.99f);
    EXPECT_GT(camObj->transform().position().x, bus->transform()->position().x + 3) << "driver sits at the front";
    cam->SetFarClipPlane(500);
    EXPECT_EQ(cam->farClipPlane(), 500.0f);
}

// A wall behind the bus pulls the chase view in front of it; without it the view sits back.
TEST_F(VehicleTest, TheChaseViewPullsInBeforeAWall) {
    auto* camObj = Make("Camera");
    auto* cam = camObj->AddComponent<VehicleCamera>();
    bus->transform()->SetRotation(Euler(0, 90, 0));  // facing +X: the view sits towards -X
    Advance(0.5f);
    Vector3 free = camObj->transform().position() - bus->transform()->position();
    EXPECT_LT(free.x, -cam->distance + 0.5f);
    auto* wall = Make("Wall");
    // The wall is 1 thick and centred 8 behind the bus, so its near face is at -7.5, the bound
    // checked below. At 10 high and raised by 5, it stands on the road.
    wall->transform().localPosition = bus->transform()->position() + Vector3(-8, 5, 0);
    wall->AddComponent<BoxCollider>()->SetSize({1, 10, 20});
    Advance(0.5f);
    Vector3 rel = camObj->transform().position() - bus->transform()->position();
    EXPECT_GT(rel.x, -7.5f) << "in front of the wall";
    EXPECT_LT(rel.x, -2.0f);
    EXPECT_GT(glm::dot(camObj->transform().forward(), Vector3(1, 0, 0)), 0.5f);
}

TEST_F(VehicleTest, HeldControlCombinesWithThePlayersKeysAndRunsOut) {
    bus->HoldInput(VehicleController::Control::Gas, 1, 4);
    Input::SimulateKey(Key::D, true);  // the player steers meanwhile
    Advance(4.0f);
    EXPECT_GT(bus->speed, 10.0f);
    // Sideways movement shows that the D key still steers while the hold supplies the gas.
    EXPECT_GT(bus->transform()->position().x, 0.3f);
    Input::SimulateKey(Key::D, false);
    float v = bus->speed;
    Advance(2.0f);
    EXPECT_FALSE(bus->hasScriptedInput());
    EXPECT_LT(bus->speed, v) << "the hold ran out: no more gas";
    Input::Reset();
}
