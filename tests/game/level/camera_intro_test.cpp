/*
 * Checks the cameras and input helpers around a level: the intro that steps through viewpoints, a
 * timed glide, the reader that turns pointer drags into a direction, and a helper that reparents
 * objects. The camera tests place marker objects, advance time and compare positions just before
 * and just after an expected moment. The drag tests call the pointer handlers by hand or feed
 * simulated touches. They share static state in Input and InputController, so they restore or
 * reset the input they changed.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/vehicle/VehicleCamera.h"
#include "game/level/CinematicCamera.h"
#include "game/level/InputController.h"
#include "game/level/MoveCamera.h"
#include "game/level/Shift.h"
#include "game/level/cabin_fixture.h"

using namespace engine;
using busway::CinematicCamera;
using busway::InputController;

namespace {

class Cameras : public CabinFixture {
protected:
    // Makes a named marker at p. The returned pointer refers to the object's own transform and is
    // valid as long as that object exists.
    Transform* Point(const std::string& name, Vector3 p) {
        GameObject* g = Make(name);
        g->transform().SetPosition(p);
        return &g->transform();
    }
};

TEST_F(Cameras, IntroCyclesItsViewpointsThenHandsOverToTheBusCheck) {
    GameObject* chase = Make("Main Camera");
    chase->AddComponent<Camera>();
    auto* rig = chase->AddComponent<VehicleCamera>();
    // The far plane, the check panel and the kinematic flag all start at the opposite of what the
    // handover should leave, so each later check proves a change.
    rig->SetFarClipPlane(1.0f);
    GameObject* check = Make("BusCheckPanel");
    check->SetActive(false);
    level->BusCheckPanel = check;
    vehicle->rigid()->SetKinematic(true);

    GameObject* camGo = Make("IntroCamera");
    Ref<GameObject> introObject(camGo);
    auto* intro = camGo->AddComponent<CinematicCamera>();
    Transform* firstTarget = Point("Target0", {0, 1, 0});
    // The third value is the time spent on a viewpoint: the switch comes at 2 s and the end at 2 +
    // 3 = 5 s. The checks below sit closely on both sides of these moments.
    intro->cameraPositions = {{Point("Position0", {10, 2, 0}), firstTarget, 2.0f, 2.0f},
                              {Point("Position1", {0, 2, 10}), Point("Target1", {0, 1, 0}), 3.0f, 2.0f}};
    int ends = 0;
    // The callback is stored inside the intro itself and ends it, so it holds a Ref, which turns
    // false once the object is gone, and not a raw pointer.
    Ref<CinematicCamera> weak(intro);
    intro->onLastPositionReached = [&ends, weak] {
        ++ends;
        weak->EndIntro();
    };
    Frame();
    EXPECT_LT(Distance(camGo->transform().position(), Vector3(10, 2, 0)), 1e-4f);  // placed at once

    Advance(1.95f);
    EXPECT_EQ(intro->currentPosition, 0);
    Advance(0.1f);
    EXPECT_EQ(intro->currentPosition, 1);
    Advance(2.0f);
    // Closing in on the second viewpoint and looking at its target.
    EXPECT_LT(Distance(camGo->transform().position(), Vector3(0, 2, 10)), 0.5f);
    // From (0, 2, 10) to the target at (0, 1, 0) the direction is about (0, -0.1, -0.995), so an
    // exact aim gives a dot product near 0.995.
    EXPECT_GT(glm::dot(camGo->transform().forward(), Vector3(0, 0, -1)), 0.95f);

    Advance(0.9f);  // 4.95 s
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(introObject);
    Advance(0.15f);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(check->activeSelf());
    EXPECT_FALSE(vehicle->rigid()->isKinematic());
    EXPECT_FLOAT_EQ(rig->farClipPlane(), 500.0f);
    // The removal takes effect in a later frame, so one more runs before the reference is tested.
    // The viewpoint's target can no longer be found either.
    Frame();
    EXPECT_FALSE(introObject);  // the intro camera removed itself
    EXPECT_EQ(GameObject::Find("Target0"), nullptr);
}

TEST_F(Cameras, GlideReachesHalfwayAtHalfTimeAndStays) {
    GameObject* chase = Make("Main Camera");
    chase->AddComponent<Camera>();
    auto* rig = chase->AddComponent<VehicleCamera>();
    GameObject* camGo = Make("SceneCamera");
    auto* glide = camGo->AddComponent<busway::MoveCamera>();
    glide->startPosition = Point("From", {0, 0, 0});
    glide->endPosition = Point("To", {10, 0, 0});
    // At speed 1 the ten units take ten seconds, so x equals the elapsed seconds until the end and
    // then holds.
    glide->speed = 1.0f;
    glide->vekCam = rig;
    Frame();
    EXPECT_FLOAT_EQ(rig->farClipPlane(), 1.0f);
    Advance(5.0f);
    EXPECT_NEAR(camGo->transform().position().x, 5.0f, 0.05f);
    Advance(5.0f);
    EXPECT_NEAR(camGo->transform().position().x, 10.0f, 0.05f);
    Advance(3.0f);
    EXPECT_FLOAT_EQ(camGo->transform().position().x, 10.0f);
}

TEST_F(Cameras, DragReaderFollowsTheMouseAndWidensTheView) {
    // The screen size is shared by all tests and is put back at the end. A width of 1080 makes the
    // drag below come out even.
    Vector2 screen = Input::screenSize();
    Input::SetScreenSize(1080, 720);
    GameObject* camGo = Make("ShowroomCamera");
    auto* cam = camGo->AddComponent<Camera>();
    // Just under 80, so that a single drag step is enough to cross the limit.
    cam->fieldOfView = 79.9f;
    auto* reader = camGo->AddComponent<InputController>();
    reader->mainCamera = cam;
    reader->Scenctivity = 0.0f;  // keep the drag origin still
    reader->DeScenctivity = 5.0f;
    Frame();
    EXPECT_FLOAT_EQ(reader->H_Res, 1080.0f);
    reader->Enable_Input = false;  // driven by hand below
    // Set again after the frame, so that the manual drag starts from a known value.
    cam->fieldOfView = 79.9f;

    // The handlers are called outside a frame here, so the time step they use is fixed by hand.
    Time::deltaTime = 0.02f;
    reader->On_PointerDown({100, 300});
    EXPECT_TRUE(InputController::move);
    // The drag covers 640 - 100 = 540 pixels of 1080, which gives 0.5; there is no vertical
    // movement.
    reader->On_PointerDragging({640, 300});
    EXPECT_FLOAT_EQ(InputController::Dir.x, 0.5f);
    EXPECT_FLOAT_EQ(InputController::Dir.y, 0.0f);
    EXPECT_GT(cam->fieldOfView, 80.0f);
    float fov = cam->fieldOfView;
    reader->On_PointerDragging({640, 300});
    EXPECT_FLOAT_EQ(cam->fieldOfView, fov);  // grows no further past 80

    // Moving the origin to the current point leaves a drag of 0.05 pixels. The direction then
    // shrinks by 5 * 0.02 = 0.1 of itself, from 0.5 to 0.45, and releasing shrinks it once more to
    // 0.405.
    reader->Ini_Pos = Vector3(640, 300, 0);
    reader->On_PointerDragging({640.05f, 300});  // below the threshold: decays
    EXPECT_NEAR(InputController::Dir.x, 0.5f * 0.9f, 1e-5f);
    reader->On_PointerUp();
    EXPECT_FALSE(InputController::move);
    EXPECT_NEAR(InputController::Dir.x, 0.5f * 0.81f, 1e-5f);
    EXPECT_LT(cam->fieldOfView, fov);
    Input::SetScreenSize(int(screen.x), int(screen.y));
}

TEST_F(Cameras, AFingerHeldStillCountsAsReleased) {
    auto* reader = Make("Reader")->AddComponent<InputController>();
    reader->E_inputType = busway::InputTypes::Touch;
    Frame();
    Input::SimulateTouch(0, {100, 100}, TouchPhase::Began);
    Frame();
    EXPECT_TRUE(InputController::move);
    // Given a value by hand so that the decay after the release can be seen.
    InputController::Dir = Vector2(0.8f, 0.0f);
    for (int i = 0; i < 5; ++i) {
        Input::BeginFrame();  // the finger has not moved since the last frame
        Frame();
    }
    EXPECT_FALSE(InputController::move);
    EXPECT_LT(InputController::Dir.x, 0.8f);
    Input::Reset();
}

TEST_F(Cameras, ShiftMovesAllButTheFirst) {
    GameObject* parent = Make("Parent");
    auto* shift = Make("Shift")->AddComponent<busway::Shift>();
    GameObject* a = Make("A");
    GameObject* b = Make("B");
    GameObject* c = Make("C");
    shift->Ga = {a, b, c};
    shift->parent = &parent->transform();
    // A stays without a parent, so the first entry of the list is left where it is while the rest
    // move under the new parent.
    shift->ShiftObject();
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(b->transform().parent(), &parent->transform());
    EXPECT_EQ(c->transform().parent(), &parent->transform());
}

}  // namespace
