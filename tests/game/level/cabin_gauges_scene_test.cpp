/*
 * Loads two complete game scenes and checks that the cabin's moving parts agree with the state of
 * the bus. The first test drives the bus by scripted input and compares the angles of the needles
 * and the steering wheel with the formulas in CabinGauges. The second switches between the seat
 * view and the other views at several render qualities and checks what is hidden, moved or
 * rendered. Both wait until the level has finished loading before they take the player vehicle,
 * and both step time by hand.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>

#include "../../support/SceneFixture.h"
#include "content/Scenes.h"
#include "content/common/Kit.h"
#include "engine/app/Application.h"
#include "content/prefabs/BusCabin.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Quality.h"
#include "engine/ui/RectTransform.h"
#include "engine/sdk/Analytics.h"
#include "engine/ui/Button.h"
#include "engine/vehicle/VehicleCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "game/level/CabinGauges.h"
#include "game/level/GameHandler.h"
#include "game/state/SaveData.h"

using namespace engine;
using busway::CabinGauges;
using busway::GameHandler;

namespace fs = std::filesystem;

namespace {

// Turn about the local Z axis, degrees in (-180, 180].
float ZTurn(GameObject* g) {
    // For a turn by a about Z, q.z is sin(a/2) and q.w is cos(a/2), so twice their atan2 gives a
    // back. At 120 degrees z is 0.866 and w is 0.5, atan2 gives 60, and doubling gives 120.
    Quaternion q = g->transform().localRotation;
    return 2.0f * std::atan2(q.z, q.w) * Mathf::Rad2Deg;
}
// The remainder is taken to the nearest multiple of 360, so the result lies in [-180, 180]: 350
// becomes -10. Two angles a full turn apart thus compare as equal.
float Wrap(float a) { return std::remainder(a, 360.0f); }

using CabinScene = SceneFixture;

TEST_F(CabinScene, NeedlesAndWheelFollowSpeedFuelAndSteering) {
    busway::content::RegisterAllScenes();
    SceneManager::LoadScene("CarrerMode");
    Frame();
    GameHandler* gh = GameHandler::Instance.get();
    ASSERT_NE(gh, nullptr);
    // Long enough for the level's start wait and loading panel to end before the player vehicle is
    // read.
    Advance(2.5f);
    VehicleController* bus = VehicleController::activePlayerVehicle.get();
    ASSERT_NE(bus, nullptr);
    gh->GameplayPanel->SetActive(true);
    gh->EngineBtn->GetComponent<Button>()->Press();
    // The engine button starts an animation of one second, and the engine counts as running when
    // that ends.
    Advance(1.1f);

    GameObject* cabin = busway::content::FindDeep(bus->gameObject(), "Cabin");
    ASSERT_NE(cabin, nullptr);
    auto* g = cabin->GetComponent<CabinGauges>();
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(g->speedNeedle && g->fuelNeedle && g->steeringWheel);

    // The cabin camera sits at the driver's eye with its own field of view, restored on leaving.
    auto* cam = FindObjectOfType<VehicleCamera>(true);
    ASSERT_NE(cam, nullptr);
    // Read before the first switch, so the last check can tell whether the outside view got its
    // own field of view back.
    float chaseFov = cam->GetComponent<Camera>()->fieldOfView;
    gh->CamSwitch();
    Frame();
    EXPECT_EQ(cam->cameraMode, 1);
    EXPECT_LT(glm::length(cam->transform()->position() - busway::content::FindDeep(cabin, "CabinView")->transform().position()), 1e-3f);
    EXPECT_FLOAT_EQ(cam->GetComponent<Camera>()->fieldOfView, busway::content::kCabinFieldOfView);

    // At rest with a full tank: speedometer at its stop, fuel needle at full, wheel straight.
    EXPECT_NEAR(bus->speed, 0.0f, 1.0f);
    // The speed dial starts at 120 degrees and turns down by 240 over its whole scale, so half of
    // speedScaleMax would stand at 0.
    EXPECT_NEAR(ZTurn(g->speedNeedle.get()), 120.0f, 2.0f);
    EXPECT_NEAR(ZTurn(g->fuelNeedle.get()), -45.0f, 1.0f);
    EXPECT_NEAR(ZTurn(g->steeringWheel.get()), 0.0f, 1.0f);

    // Driving off on a quarter tank, steering right.
    bus->fuelTank = 25.0f;
    // Full throttle and full right steering, held for the same four seconds that are advanced
    // next.
    bus->SetScriptedInput(1.0f, 0.0f, 1.0f, 4.0f);
    Advance(4.0f);
    // The bound on the needle further down assumes more than 5 units of speed, so a bus that
    // failed to move stops the test here.
    ASSERT_GT(bus->speed, 5.0f);
    struct Case {
        const char* what;
        GameObject* part;
        float want;
    } cases[] = {
        {"speed", g->speedNeedle.get(), CabinGauges::SpeedAngle(bus->speed, g->speedScaleMax)},
        {"fuel", g->fuelNeedle.get(), CabinGauges::FuelAngle(bus->fuelTank, bus->fuelTankCapacity)},
        {"wheel", g->steeringWheel.get(), -bus->appliedSteer() * g->wheelTurn},
    };
    // The difference is wrapped before it is compared, so a needle past half a turn does not fail
    // by a spare 360 degrees.
    for (const Case& c : cases) EXPECT_NEAR(Wrap(ZTurn(c.part) - c.want), 0.0f, 1.0f) << c.what;
    // Clockwise as the values grow, on the dial's own scale.
    EXPECT_LT(ZTurn(g->speedNeedle.get()), 120.0f - 240.0f * (5.0f / g->speedScaleMax) + 0.5f);
    // The fuel scale runs from 45 at empty to -45 at full, so a quarter tank stands at 45 - 90 *
    // 0.25 = 22.5.
    EXPECT_NEAR(ZTurn(g->fuelNeedle.get()), -22.5f + 45.0f, 2.0f);
    EXPECT_NEAR(ZTurn(g->steeringWheel.get()), -g->wheelTurn, 5.0f);

    // Steering the other way turns the wheel anticlockwise.
    bus->SetScriptedInput(0.0f, 0.0f, -1.0f, 2.0f);
    Advance(2.0f);
    EXPECT_NEAR(ZTurn(g->steeringWheel.get()), g->wheelTurn, 5.0f);

    // The views cycle through three modes, so two more presses after the first one lead back to
    // the view the test began with.
    gh->CamSwitch();
    Frame();
    gh->CamSwitch();
    Frame();
    EXPECT_FLOAT_EQ(cam->GetComponent<Camera>()->fieldOfView, chaseFov);
}

TEST_F(CabinScene, SeatViewHidesTheHudGaugesAndTheDriverMovesTheEngineKeyAndLimitAndRunsTheMirrors) {
    busway::content::RegisterAllScenes();
    SceneManager::LoadScene("CourtesyModeNew");
    Frame();
    GameHandler* gh = GameHandler::Instance.get();
    ASSERT_NE(gh, nullptr);
    Advance(2.5f);
    VehicleController* bus = VehicleController::activePlayerVehicle.get();
    ASSERT_NE(bus, nullptr);
    gh->GameplayPanel->SetActive(true);
    auto* g = busway::content::FindDeep(bus->gameObject(), "Cabin")->GetComponent<CabinGauges>();
    ASSERT_TRUE(g && g->hudGauges && g->engineKey && g->limitSign && g->drivingCamera && g->driverFigure);
    ASSERT_EQ(g->mirrorCameras.size(), 2u);
    ASSERT_EQ(g->mirrorGlass.size(), 2u);
    // Taken while the view is still outside the cabin; the loop below tells from equality with
    // these whether the key and the sign have moved.
    const Vector2 keyAway = g->engineKey->anchoredPosition, signAway = g->limitSign->anchoredPosition;
    // A mirror counts as running when its camera is enabled and its glass shows that camera's
    // target texture. Either one alone is not enough.
    auto mirrorsOn = [&] {
        int on = 0;
        for (size_t i = 0; i < 2; ++i)
            if (g->mirrorCameras[i]->enabled() && g->mirrorGlass[i]->mainTexture == g->mirrorCameras[i]->targetTexture) ++on;
        return on;
    };
    EXPECT_EQ(mirrorsOn(), 0);

    // The order matters, since every step starts from the state the previous one left. Going from
    // low to medium keeps the seat view, so there the mirrors must come back through the quality
    // change alone.
    struct Step {
        RenderQuality::Level quality;
        bool cabin;
        int mirrors;
    } steps[] = {{RenderQuality::Level::High, true, 2},
                 {RenderQuality::Level::Low, true, 0},  // the still picture stands in at low
                 {RenderQuality::Level::Medium, true, 2},
                 {RenderQuality::Level::Medium, false, 0}};
    // The quality level is static and outlives the test, so it is put back after the loop. The
    // loop uses only EXPECT checks, which do not return early and skip that.
    const RenderQuality::Level saved = RenderQuality::level;
    for (const Step& s : steps) {
        // The quality is set first, then the camera button is pressed until the view is the wanted
        // one; the frame after that lets the gauges react to both.
        RenderQuality::level = s.quality;
        while ((g->drivingCamera->cameraMode == 1) != s.cabin) gh->CamSwitch();
        Frame();
        const int q = int(s.quality);
        EXPECT_EQ(g->hudGauges->activeSelf(), !s.cabin) << q;
        EXPECT_EQ(g->driverFigure->activeInHierarchy(), !s.cabin) << q << " the driver's body in front of his own eye";
        EXPECT_EQ(g->engineKey->anchoredPosition == keyAway, !s.cabin) << q;
        EXPECT_EQ(g->limitSign->anchoredPosition == signAway, !s.cabin) << q << " the limit over the dashboard's dial";
        EXPECT_EQ(mirrorsOn(), s.mirrors) << q << " cabin " << s.cabin;
        if (s.mirrors == 0)
            for (auto& m : g->mirrorGlass) EXPECT_EQ(m->mainTexture, g->mirrorStill) << q;
    }
    RenderQuality::level = saved;
}

}  // namespace
