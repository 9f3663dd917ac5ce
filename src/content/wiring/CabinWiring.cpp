/*
 * Wires the driver's side of a level: each bus's controller, door, intro camera and cabin gauges,
 * then the HUD's gear lever and wheel menu. WireCabin goes over the buses twice. WireBus first
 * creates the components inside each bus, and the second pass looks up the CabinGauges made there
 * and hands them the HUD parts and mirrors from outside the bus. Parts are found by object name,
 * and those that are optional are skipped when absent. Callbacks hold a Ref and test it before
 * use, since the component may be gone by then.
 */
#include <string>

#include "content/hud/Hud.h"
#include "content/prefabs/Bus.h"
#include "content/prefabs/BusCabin.h"
#include "content/wiring/Wiring.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/vehicle/VehicleCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "game/level/CabinGauges.h"
#include "game/level/CinematicCamera.h"
#include "game/level/Door.h"
#include "game/level/GearSystem.h"
#include "game/level/ViewpointClearance.h"
#include "game/level/WheelInputSystem.h"
#include "game/level/myController.h"

namespace busway::content {

using namespace engine;

namespace {

// In the cabin view the engine key leaves the wheel for the top row, after the SEATS key.
const Vector2 kEngineKeyInCabin{770, 850};
// The speed limit, over the speedometer in the other views, goes up beside it, over the glass's top.
const Vector2 kLimitSignInCabin{1000, 880};

Transform* Point(GameObject* root, const std::string& name) {
    GameObject* g = FindDeep(root, name);
    return g ? &g->transform() : nullptr;
}

// Direct children in hierarchy order; a null group gives an empty list, so the result of FindDeep
// can be passed straight in.
std::vector<Ref<GameObject>> ChildObjects(GameObject* group) {
    std::vector<Ref<GameObject>> out;
    if (group)
        for (Transform* c : group->transform().children()) out.emplace_back(c->gameObject());
    return out;
}

std::vector<Transform*> ChildPoints(GameObject* group) {
    std::vector<Transform*> out;
    if (group)
        for (Transform* c : group->transform().children()) out.push_back(c);
    return out;
}

// The intro camera: a camera of its own under the cut scene, gliding through its viewpoints.
void WireIntroCamera(GameObject* cutScene) {
    GameObject* views = FindDeep(cutScene, "cameraPositions");
    if (!views) return;
    GameObject* cam = GameObject::Create("IntroCamera", &cutScene->transform());
    auto* c = cam->AddComponent<Camera>();
    c->fieldOfView = 50;
    c->farClipPlane = 500;
    c->depth = 5;  // over the chase camera while it runs
    cam->AddComponent<busway::ViewpointClearance>();  // first: its start clears the glide before it runs
    auto* intro = cam->AddComponent<busway::CinematicCamera>();
    // Later viewpoints reuse the last entry through the clamp below: index 1 takes 3.0, index 6
    // takes 2.5.
    const float times[] = {3.0f, 3.0f, 2.5f, 2.5f};
    for (int i = 0;; ++i) {
        // Viewpoints are numbered from 0 without gaps, as the first missing number ends the loop:
        // with Position0, Position1 and Position3 only two are used. A missing Target is kept as
        // null.
        Transform* p = Point(views, "Position" + std::to_string(i));
        if (!p) break;
        busway::CameraPosition vp;
        vp.position = p;
        vp.target = Point(views, "Target" + std::to_string(i));
        vp.time = times[std::min(i, 3)];
        vp.smoothing = 1.5f;
        intro->cameraPositions.push_back(vp);
    }
    if (!intro->cameraPositions.empty()) {
        // Puts the camera on its first viewpoint now, so it doesn't start from the cut scene's
        // origin. The position can't be null here because the loop stops at a missing one.
        cam->transform().SetPosition(intro->cameraPositions[0].position->position());
        if (Transform* t = intro->cameraPositions[0].target) cam->transform().LookAt(t->position());
    }
    Ref<busway::CinematicCamera> weak(intro);
    intro->onLastPositionReached = [weak] {
        if (weak) weak->EndIntro();
    };
}

// The cabin controller's parts inside each bus.
const RefTable<myController>& myControllerRefs() {
    using Wired = myController;
    // Static, so the table is built on the first call and shared by all buses.
    static const RefTable<Wired> table = {
        BUSWAY_REF(PassengerCam), BUSWAY_REF(ArrowCanvas), BUSWAY_REF(tracker), BUSWAY_REF(SteeringWheelCam),
        BUSWAY_REF(LeftIndicator), BUSWAY_REF(RightIndicator), BUSWAY_REF(BrakeLights), BUSWAY_REF(StartingCutScene),
    };
    return table;
}

// The index picks the bus's model data from BusInfo, so it has to be the bus's place in the
// level's list.
void WireBus(GameObject* bus, int index) {
    // A level's bus stands parked with its engine off: the bus check starts it.
    if (auto* vc = bus->GetComponent<VehicleController>()) {
        vc->engineRunning = false;
        vc->canControl = false;
    }
    auto* ctl = bus->AddComponent<busway::myController>();
    // Gives null both when the object is missing and when it has no Animator.
    auto anim = [&](const char* n) -> Animator* {
        GameObject* g = FindDeep(bus, n);
        return g ? g->GetComponent<Animator>() : nullptr;
    };
    ctl->DoorAnim = anim("DoorAnim");
    ctl->FrontDoorAnim = anim("FrontDoorAnim");
    WireRefs("myController", *ctl, bus, myControllerRefs());
    BusModelInfo info = BusInfo(index);
    ctl->haveWifi = info.haveWifi;
    ctl->haveMeal = info.haveMeal;
    ctl->haveRadio = info.haveRadio;
    ctl->haveScreens = info.haveScreens;
    ctl->haveShades = info.haveShades;
    ctl->haveAc = info.haveAc;
    ctl->haveComfortableSeats = info.haveComfortableSeats;
    ctl->downValue = info.downValue;
    ctl->BreakForce = info.BreakForce;
    ctl->sittingPos = ChildObjects(FindDeep(bus, "sittingPos"));
    ctl->movePos = ChildObjects(FindDeep(bus, "movePos"));
    // The route's order is the order of the children under this object, so rearranging them
    // changes the path.
    ctl->PassengerRoute = ChildPoints(FindDeep(bus, "PassengerRoute"));
    ctl->PassengerRouteExit = ChildPoints(FindDeep(bus, "PassengerRouteExit"));
    ctl->SittingPassengers = ChildObjects(FindDeep(bus, "SittingPassengers"));

    // The door's flag flips when its opening swing has played out.
    if (GameObject* front = FindDeep(bus, "FrontDoorAnim")) {
        auto* door = front->AddComponent<busway::Door>();
        Animator* a = front->GetComponent<Animator>();
        // The state is checked with count first because at() fails on a missing key.
        if (a && a->controller && a->controller->states.count("Open")) {
            auto& clip = a->controller->states.at("Open").clip;
            Ref<busway::Door> weak(door);
            if (clip)
                clip->AddEvent(clip->length, [weak] {
                    if (weak) weak->OpenDoor();
                });
        }
    }
    // Has to come after WireRefs, which fills StartingCutScene.
    if (ctl->StartingCutScene) WireIntroCamera(ctl->StartingCutScene);

    // A bus without a Cabin gets no gauges, and the second pass in WireCabin then leaves it out.
    if (GameObject* cabin = FindDeep(bus, "Cabin")) {
        auto* gauges = cabin->AddComponent<busway::CabinGauges>();
        gauges->vehicle = bus->GetComponent<VehicleController>();
        gauges->speedNeedle = FindDeep(cabin, "SpeedNeedle");
        gauges->fuelNeedle = FindDeep(cabin, "FuelNeedle");
        gauges->steeringWheel = FindDeep(cabin, "SteeringWheel");
    }
}

void WireWheel(GameObject* handler, GameObject* canvas) {
    auto* wheel = handler->AddComponent<busway::WheelInputSystem>();
    GameObject* dial = FindDeep(canvas, "Wheel");
    wheel->Wheel = dial;
    wheel->speed = 240.0f;
    // Sized to 12 whatever the dial holds, so the indices 0 to 11 bound below have an entry even
    // if a key is missing.
    wheel->wheelOptions.resize(12);
    if (dial)
        for (int i = 0; i < 12 && i + 1 < dial->transform().childCount(); ++i) {
            // The dial's child 0 is not a key, so key i is child i + 1. With 8 children, entries 0
            // to 6 are filled and 7 to 11 stay at their defaults.
            GameObject* key = dial->transform().GetChild(i + 1)->gameObject();
            busway::WheelItems& e = wheel->wheelOptions[size_t(i)];
            if (Transform* item = key->transform().Find("Item")) e.Item = item->gameObject();
            if (Transform* lamp = key->transform().Find("Blinker")) e.Blinker = lamp->gameObject()->GetComponent<Image>();
            // The angle comes from the HUD's own function, which keeps the menu's rotation and the
            // layout of the keys in step.
            e.rotateValue = HudWheelAngle(i);
        }
    Ref<busway::WheelInputSystem> weak(wheel);
    for (int i = 0; i < 12; ++i)
        Bind(canvas, "WheelInputSystem.PressWheelBtn(" + std::to_string(i) + ")", [weak, i] {
            if (weak) weak->PressWheelBtn(i);
        });
}

}  // namespace

// A null bus is skipped but still uses up its index, so the later buses keep their own model data.
void WireCabin(const LevelParts& parts) {
    for (size_t i = 0; i < parts.buses.size(); ++i)
        if (parts.buses[i]) WireBus(parts.buses[i], int(i));
    // From the driver's seat the HUD makes way for the dashboard.
    VehicleCamera* driving = parts.mainCamera ? parts.mainCamera->GetComponent<VehicleCamera>() : nullptr;
    GameObject* hudGauges = parts.canvas ? FindDeep(parts.canvas, "DashboardGauges") : nullptr;
    GameObject* engineKey = parts.canvas ? FindDeep(parts.canvas, "EngineArea") : nullptr;
    GameObject* limitSign = parts.canvas ? FindDeep(parts.canvas, "speedLimitUi") : nullptr;
    for (GameObject* bus : parts.buses) {
        GameObject* cabin = bus ? FindDeep(bus, "Cabin") : nullptr;
        auto* g = cabin ? cabin->GetComponent<busway::CabinGauges>() : nullptr;
        // Covers a null bus, a bus without a cabin and a cabin without gauges.
        if (!g) continue;
        g->drivingCamera = driving;
        g->hudGauges = hudGauges;
        if (engineKey) g->engineKey = engineKey->GetComponent<RectTransform>();
        g->engineKeyInCabin = kEngineKeyInCabin;
        if (limitSign) g->limitSign = limitSign->GetComponent<RectTransform>();
        g->limitSignInCabin = kLimitSignInCabin;
        // At the seat the driver's head and shoulders are where the eye is. The animator and the
        // walk stay on the figure's root; only the drawn body goes.
        if (Transform* body = bus->transform().Find("StartingCutScene/Driver/Model")) g->driverFigure = body->gameObject();
        for (const char* side : {"Left", "Right"}) {
            GameObject* cam = FindDeep(cabin, std::string("MirrorCamera") + side);
            GameObject* glass = FindDeep(cabin, std::string("MirrorGlass") + side);
            auto* r = glass ? glass->GetComponent<MeshRenderer>() : nullptr;
            // Camera and glass are added together or not at all, so entry n of one list belongs to
            // entry n of the other. Adding one without its partner would shift the pairs after it.
            if (!cam || !r || r->materials.empty()) continue;
            g->mirrorCameras.push_back(cam->GetComponent<Camera>());
            g->mirrorGlass.push_back(r->materials[0]);
        }
        g->mirrorStill = MirrorStill();
    }
    if (parts.canvas) {
        if (GameObject* gear = FindDeep(parts.canvas, "Gear")) {
            auto* lever = gear->AddComponent<busway::GearSystem>();
            Ref<busway::GearSystem> weak(lever);
            // The string must match the action name the HUD gave its button.
            Bind(parts.canvas, "GearSystem.Gear", [weak] {
                if (weak) weak->Gear();
            });
        }
        if (parts.handler) WireWheel(parts.handler, parts.canvas);
    }
}

}  // namespace busway::content
