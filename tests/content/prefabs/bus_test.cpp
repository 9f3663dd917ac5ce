/*
 * Checks the bus prefab against what gameplay relies on: named child objects, seats and boarding
 * routes, door and blinker animation, rim sets, paint, and the way the bus stands, drives and
 * turns. BusModel builds one bus at the origin for a model index and runs its tests on that;
 * GarageBus makes its own buses to check the showroom build and placement under a parent. The
 * tests act through calls such as MakeBus, ApplyRims and ApplyBusLook and through animator
 * triggers, let simulated time pass with Frame() or Advance(), then read the scene. Renaming a
 * path, trigger or tag in the prefab breaks them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "content/prefabs/Bus.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/WheelCollider.h"
#include "support/SceneFixture.h"

using namespace engine;
using namespace busway::content;

namespace {

// Resolves a slash-separated path below root and gives null when nothing matches, so a missing
// object can be reported by an ASSERT instead of being dereferenced.
GameObject* At(GameObject* root, const std::string& path) {
    Transform* t = root->transform().Find(path);
    return t ? t->gameObject() : nullptr;
}

// The size of the rotation between two unit quaternions, 0 to 180 degrees. q and -q are the same
// rotation, hence fabs; the clamp keeps rounding above 1 from turning acos into NaN. Leaves 85
// degrees apart have a dot of cos(42.5°) = 0.737, and twice its acos gives 85 back. The direction
// of the turn is lost.
float AngleBetween(Quaternion a, Quaternion b) {
    float d = std::fabs(glm::dot(a, b));
    return 2.0f * std::acos(std::min(1.0f, d)) * Mathf::Rad2Deg;
}

class BusModel : public SceneFixture, public ::testing::WithParamInterface<int> {
protected:
    GameObject* bus = nullptr;
    void SetUp() override {
        SceneFixture::SetUp();
        // The test parameter is the model index. The base fixture is set up first because the bus
        // is built into its scene, and the one frame lets the bus update before a test reads it.
        bus = MakeBus(GetParam(), nullptr, {0, 0, 0}, 0);
        Frame();
    }
};

TEST_P(BusModel, CarriesEveryObjectTheCabinRefersTo) {
    struct Expect {
        const char* path;
        // Compared with activeSelf, the object's own flag, so a child may be listed as shown under
        // a hidden parent: StartingCutScene is off while its Driver is on.
        bool shown;
    };
    const Expect table[] = {
        {"FrontDoorAnim", true},      {"DoorAnim", true},         {"PassengerCam", false},
        {"PassengerRoute", true},     {"PassengerRouteExit", true}, {"movePos", true},
        {"sittingPos", true},         {"SittingPassengers", true}, {"SittingPassengers/Seated0", false},
        {"ArrowCanvas", false},       {"tracker", true},          {"SteeringWheelCam", false},
        {"LeftIndicator", true},      {"RightIndicator", true},   {"BrakeLights", true},
        {"StartingCutScene", false},  {"StartingCutScene/Driver", true}, {"StartingCutScene/waypoints", true},
        {"StartingCutScene/Driver/Model/Hips/ArmR/Remote", false}, {"WheelModels", true},
    };
    for (const Expect& e : table) {
        GameObject* go = At(bus, e.path);
        ASSERT_NE(go, nullptr) << e.path;
        EXPECT_EQ(go->activeSelf(), e.shown) << e.path;
    }
    EXPECT_EQ(bus->tag, "Player");
    EXPECT_EQ(At(bus, "FrontDoorAnim")->tag, "Door");
    EXPECT_NE(At(bus, "FrontDoorAnim")->GetComponent<BoxCollider>(), nullptr);
    EXPECT_NE(At(bus, "PassengerCam")->GetComponent<Camera>(), nullptr);
    for (const char* side : {"LeftIndicator", "RightIndicator"}) {
        GameObject* ind = At(bus, side);
        ASSERT_NE(ind->GetComponent<LensFlare>(), nullptr);
        ASSERT_NE(ind->GetComponent<Animator>(), nullptr);
        EXPECT_FALSE(ind->GetComponent<Animator>()->enabled()) << side << " starts off";
        EXPECT_EQ(ind->GetComponent<LensFlare>()->brightness, 0.0f);
    }
    auto* driverAnim = At(bus, "StartingCutScene/Driver")->GetComponent<Animator>();
    ASSERT_NE(driverAnim, nullptr);
}

TEST_P(BusModel, SeatsAndRoutesFitTheCabin) {
    Transform* seats = bus->transform().Find("sittingPos");
    ASSERT_GE(seats->childCount(), 30);
    for (int i = 0; i < seats->childCount(); ++i) EXPECT_EQ(seats->GetChild(i)->gameObject()->name, "Seat" + std::to_string(i));

    // Boarding runs from the kerb (outside the right side) into the aisle; the exit route is
    // walked from the boarding route's last index down to 0, so it must be at least as long.
    Transform* in = bus->transform().Find("PassengerRoute");
    Transform* out = bus->transform().Find("PassengerRouteExit");
    ASSERT_GE(in->childCount(), 2);
    ASSERT_GE(out->childCount(), in->childCount());
    auto* body = bus->GetComponent<BoxCollider>();
    // Half the body's width is the yardstick for both routes. With a body 2.5 wide, half is 1.25:
    // a route must start beyond x = 1.25, and its cabin point must lie within 0.625 of the centre
    // line.
    float half = body->size().x * 0.5f;
    EXPECT_GT(in->GetChild(0)->localPosition.x, half);
    EXPECT_LT(std::fabs(in->GetChild(in->childCount() - 1)->localPosition.x), half * 0.5f);
    EXPECT_GT(out->GetChild(0)->localPosition.x, half);
    // The index comes from the boarding route, not from the exit route's own end, because that is
    // where the walk out begins.
    EXPECT_LT(std::fabs(out->GetChild(in->childCount() - 1)->localPosition.x), half * 0.5f);
    EXPECT_GE(bus->transform().Find("movePos")->childCount(), 1);

    // Seated figures exist for the cabin to show, all hidden to begin with.
    Transform* seated = bus->transform().Find("SittingPassengers");
    ASSERT_GE(seated->childCount(), 1);
    EXPECT_GT(seated->GetChild(0)->childCount(), 5);
}

TEST_P(BusModel, FrontDoorSwingsOpenAndShut) {
    GameObject* door = At(bus, "FrontDoorAnim");
    auto* anim = door->GetComponent<Animator>();
    auto* box = door->GetComponent<BoxCollider>();
    Transform* leaves[] = {door->transform().Find("LeafFront"), door->transform().Find("LeafRear")};
    // Rotations are copied while the door is shut, since both the open and the closed pose are
    // measured against them.
    Quaternion closed[] = {leaves[0]->localRotation, leaves[1]->localRotation};
    // AngleBetween() can't tell outward from inward, so the centre of the glass is kept as well.
    // The bus stands unturned, which makes world +x its kerb side.
    Vector3 closedTip = leaves[0]->Find("Glass")->gameObject()->GetComponent<MeshRenderer>()->worldBounds().center();
    EXPECT_TRUE(box->enabled());

    anim->SetTrigger("Open");
    Advance(1.5f);
    EXPECT_EQ(anim->currentState(), "Open");
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(AngleBetween(leaves[i]->localRotation, closed[i]), 85.0f, 1.0f) << i;
    Vector3 openTip = leaves[0]->Find("Glass")->gameObject()->GetComponent<MeshRenderer>()->worldBounds().center();
    EXPECT_GT(openTip.x, closedTip.x + 0.2f) << "leaves swing out of the body, not into the cabin";
    EXPECT_FALSE(box->enabled()) << "an open doorway lets the driver through";

    anim->SetTrigger("Close");
    Advance(1.5f);
    EXPECT_EQ(anim->currentState(), "Closed");
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(AngleBetween(leaves[i]->localRotation, closed[i]), 0.0f, 1.0f) << i;
    // Shutting the door has to bring the collider back, as DriverPathMeetsTheClosedDoorOnly needs
    // a closed door that a ray can hit.
    EXPECT_TRUE(box->enabled());

    auto* second = At(bus, "DoorAnim")->GetComponent<Animator>();
    Quaternion before = bus->transform().Find("DoorAnim/LeafFront")->localRotation;
    second->SetTrigger("Open");
    Advance(1.5f);
    EXPECT_GT(AngleBetween(bus->transform().Find("DoorAnim/LeafFront")->localRotation, before), 80.0f);
}

TEST_P(BusModel, IndicatorsBlinkLampAndFlareWhenEnabled) {
    for (const char* side : {"LeftIndicator", "RightIndicator"}) {
        GameObject* ind = At(bus, side);
        auto* anim = ind->GetComponent<Animator>();
        auto* flare = ind->GetComponent<LensFlare>();
        GameObject* lamp = At(ind, "Lamp");
        anim->SetEnabled(true);
        std::set<bool> lampSeen;
        std::set<bool> flareSeen;
        // Sixty frames of 1/30 s make two seconds, in which lamp and flare must both be seen on
        // and off. A set of bool reaches size 2 only then, whatever the rhythm.
        for (int i = 0; i < 60; ++i) {
            Frame(1.0f / 30.0f);
            lampSeen.insert(lamp->activeSelf());
            flareSeen.insert(flare->brightness > 0.0f);
        }
        EXPECT_EQ(lampSeen.size(), 2u) << side;
        EXPECT_EQ(flareSeen.size(), 2u) << side;
        anim->SetEnabled(false);
        // The flare may have stopped at a lit moment, so it is cleared by hand; still 0 a second
        // later, it shows that the disabled animator no longer writes to it.
        flare->brightness = 0;
        bool held = lamp->activeSelf();
        Advance(1.0f);
        EXPECT_EQ(lamp->activeSelf(), held) << "a disabled animator holds the lamp";
        EXPECT_EQ(flare->brightness, 0.0f);
    }
}

TEST_P(BusModel, RimSetsSwapAsTheGarageAsks) {
    auto sets = BusRims(bus);
    ASSERT_EQ(int(sets.size()), kRimSetCount);
    auto wheels = [](const BusRimSet& s) {
        std::vector<GameObject*> w = {s.FL, s.FR, s.RR, s.RL};
        w.insert(w.end(), s.extraWheel.begin(), s.extraWheel.end());
        return w;
    };
    for (const auto& s : sets)
        for (GameObject* w : wheels(s)) ASSERT_NE(w, nullptr);
    // A wheel counts as drawn only if its whole parent chain is active and its renderer is on,
    // because a set can be hidden by either means.
    auto drawn = [](GameObject* g) {
        auto* mr = g->GetComponent<MeshRenderer>();
        return g->activeInHierarchy() && mr && mr->enabled();
    };
    for (int i = 0; i < kRimSetCount; ++i) {
        ApplyRims(bus, i);
        for (int k = 0; k < kRimSetCount; ++k)
            for (GameObject* w : wheels(sets[size_t(k)])) EXPECT_EQ(drawn(w), k == i) << "set " << i << " wheel of set " << k;
        // Set 0 has to be hidden without clearing activeSelf on its wheels; switching those
        // objects off would fail here.
        for (GameObject* w : wheels(sets[0])) EXPECT_TRUE(w->activeSelf()) << "stock wheels stay active";
    }
    ApplyRims(bus, 7);  // out of range: unchanged
    // The loop ended on the last set, so with seven sets index 6 must still be the one on show.
    for (GameObject* w : wheels(sets[6])) EXPECT_TRUE(drawn(w));

    // The sets look different: each has its own mesh.
    std::set<const Mesh*> meshes;
    for (const auto& s : sets) meshes.insert(s.FL->GetComponent<MeshRenderer>()->mesh.get());
    EXPECT_EQ(int(meshes.size()), kRimSetCount);
}

TEST_P(BusModel, PaintAndWrapChangeTheSharedBodyMaterial) {
    auto mats = BusMaterials(bus);
    ASSERT_FALSE(mats.empty());
    // The door leaves are panels of the body too: one call repaints them.
    auto* frame = At(bus, "FrontDoorAnim/LeafFront/Frame")->GetComponent<MeshRenderer>();
    EXPECT_EQ(frame->sharedMaterial(), mats[0]);

    // The look lists the paint, whether a wrap is on, the wrap's index and the rim set, as the
    // checks after these calls show.
    ApplyBusLook(bus, {PaintColor(6), false, 0, 2});
    EXPECT_EQ(mats[0]->color, PaintColor(6));
    EXPECT_EQ(frame->sharedMaterial()->color, PaintColor(6));
    EXPECT_TRUE(BusRims(bus)[2].FL->activeSelf());

    ApplyBusLook(bus, {PaintColor(1), true, 1, 0});
    // The paint passed here has no effect: with a wrap on, the colour is white so that the texture
    // isn't tinted.
    EXPECT_EQ(mats[0]->color, Color::white());
    // Compared by identity, so WrapTexture(1) has to hand back the same texture on repeated calls.
    EXPECT_EQ(mats[0]->mainTexture, WrapTexture(1));

    ApplyBusLook(bus, {PaintColor(3), false, 0, 0});
    EXPECT_EQ(mats[0]->color, PaintColor(3));
    EXPECT_NE(mats[0]->mainTexture, WrapTexture(1)) << "a paint replaces the wrap";
}

TEST_P(BusModel, StandsOnItsWheels) {
    GameObject* ground = GameObject::Create("Ground");
    // The box is 1 high and centred at -0.5, which puts its top at y = 0. The heights expected
    // below count from there.
    ground->AddComponent<BoxCollider>(Vector3(0, -0.5f, 0), Vector3(200, 1, 200));
    bus->transform().SetPosition({0, 0.3f, 0});
    Advance(3.0f);
    Vector3 p = bus->transform().position();
    EXPECT_NEAR(p.y, 0.0f, 0.2f);
    EXPECT_GT(glm::dot(bus->transform().up(), Vector3(0, 1, 0)), 0.99f);
    // Wheel models follow the simulated wheels and sit on the ground.
    for (auto* wc : bus->GetComponentsInChildren<WheelCollider>()) {
        ASSERT_TRUE(wc->wheelModel.get()) << wc->gameObject()->name;
        // A wheel resting on y = 0 has its centre one radius up.
        EXPECT_NEAR(wc->wheelModel.get()->transform().position().y, wc->radius, 0.15f);
    }
}

// Each model's tuning drives: it pulls away, reaches town speed and takes a full-lock turn upright.
TEST_P(BusModel, DrivesAndTurnsUpright) {
    GameObject* ground = GameObject::Create("Ground");
    ground->AddComponent<BoxCollider>(Vector3(0, -0.5f, 0), Vector3(2000, 1, 2000));
    Advance(2.0f);
    auto* v = bus->GetComponent<VehicleController>();
    float t = 0;
    // Drives until the speed reaches 30, with 25 s as the limit so that a weak model fails instead
    // of looping for ever. t counts 1/60 s for a Frame().
    while (t < 25.0f && v->speed < 30.0f) {
        v->SetScriptedInput(1, 0, 0, 0.1f);
        Frame();
        t += 1.0f / 60.0f;
    }
    EXPECT_GE(v->speed, 30.0f) << BusModelName(GetParam()) << " after " << t << " s";
    EXPECT_GT(t, 3.0f) << "a loaded bus is no sports car";
    float yaw0 = bus->transform().eulerAngles().y;
    float minUp = 1;
    for (int i = 0; i < 300; ++i) {
        v->SetScriptedInput(0.3f, 0, 1, 0.1f);
        Frame();
        // Keeps the worst lean of the whole turn, so a bus that tips and rights itself fails too;
        // 0.9 is the cosine of about 26 degrees.
        minUp = std::min(minUp, glm::dot(bus->transform().up(), Vector3(0, 1, 0)));
    }
    EXPECT_GT(minUp, 0.9f) << "stays on its wheels in the turn";
    // DeltaAngle takes the short way round, so a yaw going from 350 to 10 counts as 20, not 340.
    // The sign is dropped since the side doesn't matter here.
    float turned = std::fabs(Mathf::DeltaAngle(yaw0, bus->transform().eulerAngles().y));
    EXPECT_GT(turned, 30.0f) << "it steers";
}

// The opening scene's driver walks its waypoints casting a one-unit ray ahead: the closed front
// door must stop it, and the open door must let it through to the driver's seat.
TEST_P(BusModel, DriverPathMeetsTheClosedDoorOnly) {
    GameObject* ground = GameObject::Create("Ground");
    ground->AddComponent<BoxCollider>(Vector3(0, -0.5f, 0), Vector3(200, 1, 200));
    Advance(2.0f);
    At(bus, "StartingCutScene")->SetActive(true);
    Frame();
    Transform* wps = bus->transform().Find("StartingCutScene/waypoints");
    ASSERT_GE(wps->childCount(), 3);
    GameObject* driver = At(bus, "StartingCutScene/Driver");
    EXPECT_NEAR(glm::distance(driver->transform().position().y, wps->GetChild(0)->position().y), 0.0f, 0.05f)
        << "the driver's root walks at the waypoints' height";

    // Walks the route in small steps; reports the first waypoint index at which the ray met the door.
    auto walk = [&]() -> int {
        // A copy of the position: the driver object isn't moved, so the second walk starts from
        // the same place as the first.
        Vector3 at = driver->transform().position();
        for (int i = 0; i < wps->childCount(); ++i) {
            Vector3 to = wps->GetChild(i)->position();
            // Stops within 0.05 of the waypoint, so normalize() isn't given a zero vector and a
            // step of 0.05 can't overshoot.
            while (glm::distance(at, to) > 0.05f) {
                Vector3 dir = glm::normalize(to - at);
                RaycastHit hit;
                if (Physics::Raycast(at, dir, 1.0f, hit) && hit.collider->gameObject()->CompareTag("Door")) return i;
                at += dir * std::min(0.05f, glm::distance(at, to));
            }
        }
        return -1;
    };
    int blockedAt = walk();
    // Index 0 would mean the door already blocks the way to the first waypoint; -1, that it blocks
    // nothing.
    EXPECT_GE(blockedAt, 1) << "the closed door stands in the way into the bus";
    At(bus, "FrontDoorAnim")->GetComponent<Animator>()->SetTrigger("Open");
    Advance(1.5f);
    EXPECT_EQ(walk(), -1) << "the open doorway is free";
}

// Range is half-open, giving models 0 to 4. BusCatalogue requires at least five models, and one
// added beyond them runs here only if the range grows.
INSTANTIATE_TEST_SUITE_P(AllModels, BusModel, ::testing::Range(0, 5));

TEST(BusCatalogue, ModelsPaintsAndWraps) {
    EXPECT_GE(BusModelCount(), 5);
    std::set<std::string> names;
    for (int i = 0; i < BusModelCount(); ++i) names.insert(BusModelName(i));
    EXPECT_EQ(int(names.size()), BusModelCount());
    std::set<std::tuple<float, float, float>> paints;
    for (int i = 0; i < kPaintCount; ++i) paints.insert({PaintColor(i).r, PaintColor(i).g, PaintColor(i).b});
    EXPECT_EQ(int(paints.size()), kPaintCount);
    ASSERT_NE(WrapTexture(0), WrapTexture(1));
    for (int i = 0; i < kWrapCount; ++i) {
        auto t = WrapTexture(i);
        ASSERT_GT(t->width, 0);
        // A pattern, not a flat fill.
        std::set<std::uint32_t> colours;
        for (int y = 0; y < t->height; y += 7)
            for (int x = 0; x < t->width; x += 13) {
                Color c = t->GetPixel(x, y);
                // Packs a colour into 24 bits: red 1, green 0.5, blue 0 becomes 255, 127, 0, or
                // 0xFF7F00.
                colours.insert(std::uint32_t(c.r * 255) << 16 | std::uint32_t(c.g * 255) << 8 | std::uint32_t(c.b * 255));
            }
        EXPECT_GT(colours.size(), 8u) << i;
    }
}

class GarageBus : public SceneFixture {};

TEST_F(GarageBus, ShowroomModelHasLooksWithoutPhysics) {
    for (int i = 0; i < BusModelCount(); ++i) {
        // With true as the last argument the bus is a showroom piece: driving and colliders are
        // left out, but the door's animator, the rims and the paint must still be there.
        GameObject* bus = MakeBus(i, nullptr, {0, 0, 0}, 30, true);
        EXPECT_EQ(bus->GetComponent<VehicleController>(), nullptr);
        EXPECT_TRUE(bus->GetComponentsInChildren<Collider>(true).empty());
        EXPECT_EQ(int(BusRims(bus).size()), kRimSetCount);
        EXPECT_NE(At(bus, "FrontDoorAnim")->GetComponent<Animator>(), nullptr);
        ApplyBusLook(bus, {PaintColor(8), false, 0, 4});
        EXPECT_EQ(BusMaterials(bus)[0]->color, PaintColor(8));
    }
    // Buses never share body materials: painting one leaves the next as it was.
    GameObject* a = MakeBus(0, nullptr, {0, 0, 0}, 0, true);
    GameObject* b = MakeBus(0, nullptr, {5, 0, 0}, 0, true);
    ApplyBusLook(a, {PaintColor(1)});
    // This also needs model 0 to start in a colour other than PaintColor(1).
    EXPECT_NE(BusMaterials(b)[0]->color, PaintColor(1));
}

TEST_F(GarageBus, PlacedInWorldSpaceUnderAnyParent) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().localPosition = {10, 2, -4};
    // A moved and turned parent exposes a position taken as local: (3, 0, 7) would then land near
    // (17.1, 2, -1.2).
    parent->transform().localRotation = Euler(0, 45, 0);
    for (bool garage : {true, false}) {
        GameObject* bus = MakeBus(2, &parent->transform(), {3, 0, 7}, 90, garage);
        EXPECT_EQ(bus->transform().parent(), &parent->transform());
        Vector3 p = bus->transform().position();
        EXPECT_NEAR(glm::distance(p, Vector3(3, 0, 7)), 0.0f, 1e-4f) << garage;
        EXPECT_NEAR(bus->transform().forward().x, 1.0f, 1e-4f) << garage;
    }
}

}  // namespace
