/*
 * Checks the showroom camera's orbit and the touchpad that turns an object. The orbit reads the
 * static drag state in InputController, so the fixture clears that before and after every test and
 * each test writes the drag it needs. Movements are checked as an angle per second or a distance
 * per frame, worked out from the speed set in the test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Input.h"
#include "game/garage/GarageManager.h"
#include "game/level/CameraRotate.h"
#include "game/level/InputController.h"
#include "game/level/Touchpad.h"
#include "support/SceneFixture.h"

using namespace engine;
using busway::CameraRotate;
using busway::InputController;

namespace {

class Showcase : public SceneFixture {
protected:
    GameObject* target = nullptr;
    GameObject* camGo = nullptr;
    CameraRotate* orbit = nullptr;
    void SetUp() override {
        SceneFixture::SetUp();
        InputController::move = false;
        InputController::Dir = Vector2(0.0f);
        target = Make("Target");
        camGo = Make("ShowroomCamera");
        // Placed before the orbit component is added and runs its first frame, so the orbit begins
        // from this offset.
        camGo->transform().SetPosition({0, 2, -10});
        orbit = camGo->AddComponent<CameraRotate>();
        orbit->target = &target->transform();
        orbit->speed = 0.5f;
        Frame();
    }
    void TearDown() override {
        InputController::move = false;
        InputController::Dir = Vector2(0.0f);
        SceneFixture::TearDown();
    }
    // Heading of the camera round the target, degrees.
    float Heading() const {
        // Zero lies along +z, so the starting place at z = -10 has a heading of 180. That is right
        // at the wrap, which is why the tests compare headings through DeltaAngle.
        Vector3 p = camGo->transform().position();
        return std::atan2(p.x, p.z) * Mathf::Rad2Deg;
    }
};

TEST_F(Showcase, DriftsOnItsOwnAndFollowsADrag) {
    float h0 = Heading();
    Advance(1.0f);
    // The idle drift is 18 degrees a second times speed, here 9. The absolute value leaves the
    // direction of the turn open.
    EXPECT_NEAR(std::fabs(Mathf::DeltaAngle(h0, Heading())), 18.0f * 0.5f, 0.3f);
    EXPECT_NEAR(camGo->transform().position().y, 2.0f, 1e-3f);  // about the vertical only

    InputController::move = true;
    InputController::Dir = Vector2(0.25f, 0.0f);
    float h1 = Heading();
    Advance(1.0f);
    // A drag of 0.25 at speed 0.5 turns the camera 0.5 * 360 * 0.25 = 45 degrees in a second.
    EXPECT_NEAR(std::fabs(Mathf::DeltaAngle(h1, Heading())), 0.5f * 360.0f * 0.25f, 1.0f);
}

TEST_F(Showcase, InTheGarageItReturnsToRestUnlessTheGarageMovesIt) {
    orbit->inGarage = true;
    orbit->startposition = Vector3(0, 2, -10);
    orbit->startrotation = Vector3(0, 0, 0);
    orbit->speed = 0.1f;
    camGo->transform().SetPosition({5, 2, -10});
    GameObject* garageGo = Make("Garage");
    garageGo->SetActive(false);  // only its flag is needed, not its start-up
    auto* garage = garageGo->AddComponent<busway::GarageManager>();
    // While this flag is set the garage places the camera itself, so the return to rest must hold
    // off and x stays at 5.
    garage->changeAngle = true;
    orbit->garageManager = garage;
    Advance(0.5f);
    EXPECT_FLOAT_EQ(camGo->transform().position().x, 5.0f);
    garage->changeAngle = false;
    Frame();
    EXPECT_NEAR(camGo->transform().position().x, 4.9f, 1e-4f);  // at most `speed` units a frame
    // Sixty frames at up to 0.1 cover 6 units, more than the 4.9 that are left.
    Advance(1.0f);
    EXPECT_LT(Distance(camGo->transform().position(), orbit->startposition), 1e-4f);
}

TEST_F(Showcase, TouchpadTurnsItsTargetByTheVerticalDragWhileOn) {
    // Gives the pad a known mouse position before its first frame, so the later moves are measured
    // from there.
    Input::SimulateMouseMove({100, 100});
    auto* pad = Make("Touchpad")->AddComponent<busway::Touchpad>();
    GameObject* knob = Make("Knob");
    pad->targetobject = knob;
    Frame();
    Input::SimulateMouseMove({100, 300});
    Frame();
    EXPECT_NEAR(knob->transform().localEulerAngles().z, 0.0f, 1e-3f);  // still off

    pad->ActivateTouchpad();
    Input::SimulateMouseMove({100, 500});
    Frame();
    // Only the 200 pixels moved since activation count, at -0.05 degrees each, which makes -10.
    // The 200 moved while the pad was off are not made up for; otherwise this would read -20.
    EXPECT_NEAR(Mathf::DeltaAngle(0.0f, knob->transform().localEulerAngles().z), -0.05f * 200.0f, 1e-3f);
    pad->DeactivateTouchpad();
    Input::SimulateMouseMove({100, 100});
    Frame();
    EXPECT_NEAR(Mathf::DeltaAngle(0.0f, knob->transform().localEulerAngles().z), -10.0f, 1e-3f);
    Input::Reset();
}

}  // namespace
