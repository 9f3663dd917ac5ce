/*
 * Checks the physics through small scenes: bodies under gravity, triggers, collisions, ray and
 * overlap queries, mesh colliders and compound bodies. A test builds its objects with the
 * fixture's helpers, lets simulated time pass with Frame or Advance, then compares positions,
 * velocities or query hits with values worked out from the shapes. Callback tests attach Recorder
 * components that append to one shared vector, so the order of entries across several objects can
 * be checked as well as their content.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {

class PhysicsTest : public SceneFixture {
protected:
    // The box is 1 thick and centred at y = -0.5, so its top face lies at y = 0 and a unit box
    // resting on it has its centre at 0.5.
    GameObject* Floor() {
        auto* f = Make("Floor");
        f->transform().localPosition = {0, -0.5f, 0};
        f->AddComponent<BoxCollider>()->SetSize({100, 1, 100});
        return f;
    }
    Rigidbody* Box(const std::string& name, Vector3 pos, float mass = 10) {
        auto* go = Make(name);
        go->transform().localPosition = pos;
        go->AddComponent<BoxCollider>();
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        return rb;
    }
};

// Writes what it hears into a shared log.
struct Recorder : Component {
    // Borrowed from the test, which must set it before the first callback: Note and
    // OnCollisionEnter dereference it unchecked.
    std::vector<std::string>* log = nullptr;
    // Stays are logged once per run of stays.
    void Note(const char* what, Collider& o) {
        // Building a std::string makes this compare text rather than pointers. An enter or exit in
        // between changes last, so the next stay is logged again.
        if (what == std::string("stay") && last == "stay") return;
        last = what;
        log->push_back(name + ":" + what + ":" + o.gameObject()->tag);
    }
    void OnTriggerEnter(Collider& o) override { Note("enter", o); }
    void OnTriggerStay(Collider& o) override { Note("stay", o); }
    void OnTriggerExit(Collider& o) override { Note("exit", o); }
    // One value shared by all the colliders this recorder hears about, and left alone by
    // collisions.
    std::string last;
    // Collisions log the other object's name, while trigger entries log its tag. The speed kept is
    // that of the latest hit.
    void OnCollisionEnter(const Collision& c) override {
        log->push_back(name + ":hit:" + c.gameObject->name);
        speed = c.relativeSpeed();
    }
    float speed = 0;
};

}  // namespace

TEST_F(PhysicsTest, BodyFallsOntoFloorAndRests) {
    Floor();
    Rigidbody* rb = Box("Crate", {0, 5, 0});
    Advance(0.5f);
    // Half a second is too short to land: with gravity near 9.8 the box drops about 1.2, from 5 to
    // roughly 3.8.
    EXPECT_LT(rb->transform()->position().y, 4.0f);
    EXPECT_LT(rb->velocity().y, -2.0f);
    Advance(3.0f);
    EXPECT_NEAR(rb->transform()->position().y, 0.5f, 0.05f);
    EXPECT_LT(glm::length(rb->velocity()), 0.05f);
}

TEST_F(PhysicsTest, KinematicBodyIgnoresGravityAndContacts) {
    Floor();
    Rigidbody* still = Box("Still", {0, 3, 0}, 50);
    still->SetKinematic(true);
    Rigidbody* ball = Box("Dropped", {0.2f, 6, 0}, 50);
    Advance(3.0f);
    EXPECT_NEAR(still->transform()->position().y, 3.0f, 1e-4f);
    EXPECT_NEAR(still->transform()->position().x, 0.0f, 1e-4f);
    // The kinematic box spans y 2.5 to 3.5, so a unit box lying on it has its centre at 4. The 0.2
    // offset in x still leaves it well supported.
    EXPECT_NEAR(ball->transform()->position().y, 4.0f, 0.1f) << "the dropped box lands on the kinematic one";

    // Back to dynamic it falls, and moving a kinematic body by its transform carries it there.
    still->transform()->SetPosition({10, 3, 0});
    Advance(0.1f);
    EXPECT_NEAR(still->transform()->position().x, 10.0f, 1e-4f);
    // At x = 10 the box is clear of the one dropped on it but still above the floor, which reaches
    // x = 50, so it comes to rest at 0.5.
    still->SetKinematic(false);
    Advance(2.0f);
    EXPECT_NEAR(still->transform()->position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, TriggerEnterStayExitInOrderForBothSides) {
    std::vector<std::string> log;
    auto* zone = Make("Zone");
    zone->transform().localPosition = {0, 0, 10};
    auto* zc = zone->AddComponent<BoxCollider>();
    zc->SetSize({4, 4, 4});
    zc->SetTrigger(true);
    zone->AddComponent<Recorder>()->log = &log;
    zone->GetComponent<Recorder>()->name = "zone";

    Rigidbody* bus = Box("Bus", {0, 0, 0});
    // Without gravity the bus keeps to the line y = 0 and passes straight through the zone.
    bus->useGravity = false;
    bus->gameObject()->tag = "Player";
    auto* rec = bus->gameObject()->AddComponent<Recorder>();
    rec->log = &log;
    rec->name = "bus";
    Frame();
    bus->SetVelocity({0, 0, 10});
    // The zone spans z 8 to 12 and the bus is 1 long, so at speed 10 they touch from about 0.75 s
    // to 1.25 s. Two seconds cover the whole passage.
    Advance(2.0f);

    // Each side logs the other's tag, hence "Untagged" from the bus. The exact order also requires
    // the zone to be told before the bus at each stage.
    std::vector<std::string> want{"zone:enter:Player", "bus:enter:Untagged", "zone:stay:Player", "bus:stay:Untagged",
                                  "zone:exit:Player", "bus:exit:Untagged"};
    EXPECT_EQ(log, want);
}

TEST_F(PhysicsTest, HidingAnObjectInsideAZoneGivesAnExit) {
    std::vector<std::string> log;
    auto* zone = Make("Zone");
    auto* zc = zone->AddComponent<BoxCollider>();
    zc->SetSize({10, 10, 10});
    zc->SetTrigger(true);
    auto* r = zone->AddComponent<Recorder>();
    r->log = &log;
    r->name = "zone";
    Rigidbody* car = Box("Car", {0, 0, 0});
    car->useGravity = false;
    car->gameObject()->tag = "Traffic";
    Advance(0.2f);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "zone:enter:Traffic");

    // The exit has to arrive although the car did not move out, and it must still lead to the
    // car's tag.
    car->gameObject()->SetActive(false);
    Advance(0.1f);
    EXPECT_EQ(log.back(), "zone:exit:Traffic");

    // Freezing a body (kinematic) inside the zone keeps it inside.
    car->gameObject()->SetActive(true);
    Advance(0.1f);
    car->SetKinematic(true);
    log.clear();
    // Clearing the log alone is not enough: with last still "stay", Note would drop the stays that
    // follow and the log would remain empty.
    r->last.clear();
    Advance(0.5f);
    // A single stay also rules out an exit and a fresh enter caused by the switch to kinematic.
    EXPECT_EQ(log, std::vector<std::string>{"zone:stay:Traffic"});
}

TEST_F(PhysicsTest, FixedCollidersFollowTheirParentWhenItIsMoved) {
    // A wall and a zone under one holder, as a prop is built; moved by writing the holder.
    auto* holder = Make("Holder");
    auto* wall = Make("Wall", &holder->transform());
    wall->AddComponent<BoxCollider>()->SetSize({1, 4, 4});
    auto* zone = Make("Zone", &holder->transform());
    zone->transform().localPosition = {0, 0, 10};
    auto* zc = zone->AddComponent<BoxCollider>();
    zc->SetSize({4, 4, 4});
    zc->SetTrigger(true);
    std::vector<std::string> log;
    auto* rec = zone->AddComponent<Recorder>();
    rec->log = &log;
    rec->name = "zone";
    Rigidbody* bus = Box("Bus", {30, 0, 10});
    bus->useGravity = false;
    Advance(0.2f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-10, 0, 0}, {1, 0, 0}, 100, hit));
    // The ray runs along z = 0, so it meets the wall's near face at -0.5 and misses the zone,
    // which starts at z = 8.
    EXPECT_NEAR(hit.point.x, -0.5f, 1e-3f);
    holder->transform().localPosition = {20, 0, 0};
    Advance(0.2f);
    ASSERT_TRUE(Physics::Raycast({-10, 0, 0}, {1, 0, 0}, 100, hit));
    EXPECT_NEAR(hit.point.x, 19.5f, 1e-3f);
    // With the holder at x = 20 the zone spans 18 to 22, still short of the bus, whose near side
    // is at 29.5.
    EXPECT_TRUE(log.empty());
    // The zone, now 10 units from the bus, moves onto it: the bus is reported inside.
    holder->transform().localPosition = {30, 0, 0};
    Advance(0.2f);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "zone:enter:Untagged");
}

TEST_F(PhysicsTest, CollisionEnterCarriesRelativeSpeedOnce) {
    std::vector<std::string> log;
    auto* wall = Make("Wall");
    wall->transform().localPosition = {0, 0, 10};
    wall->AddComponent<BoxCollider>()->SetSize({10, 10, 1});
    Rigidbody* car = Box("Car", {0, 0, 0}, 1000);
    car->useGravity = false;
    auto* rec = car->gameObject()->AddComponent<Recorder>();
    rec->log = &log;
    rec->name = "car";
    Frame();
    car->SetVelocity({0, 0, 15});
    Advance(1.5f);
    // The gap is 9 (car front at 0.5, wall face at 9.5), closed in 0.6 s at speed 15. The
    // remaining time would show up a repeated enter, since the whole log must match.
    ASSERT_EQ(log, std::vector<std::string>{"car:hit:Wall"});
    EXPECT_NEAR(rec->speed, 15.0f, 0.5f);
}

TEST_F(PhysicsTest, RaycastFindsNearestColliderOnMaskedLayers) {
    Floor();
    auto* near = Make("Near");
    near->transform().localPosition = {0, 1, 5};
    near->layer = 3;
    near->AddComponent<BoxCollider>();
    auto* zone = Make("Zone");
    zone->transform().localPosition = {0, 1, 3};
    // The trigger's near face is at z = 2.5, in front of both boxes, so a query that did not skip
    // triggers by default would return it first.
    zone->AddComponent<BoxCollider>()->SetTrigger(true);
    auto* body = Box("Far", {0, 1, 10});
    body->useGravity = false;
    Frame();

    struct Case {
        int mask;
        const char* name;
        // Distances run to the near faces: 5 - 0.5 = 4.5 and 10 - 0.5 = 9.5. The second mask
        // removes layer 3, so the ray passes through Near.
        float distance;
    } cases[] = {{~0, "Near", 4.5f}, {~(1 << 3), "Far", 9.5f}, {1 << 3, "Near", 4.5f}};
    for (auto& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 50, hit, c.mask)) << c.name;
        EXPECT_EQ(hit.collider->gameObject()->name, c.name);
        EXPECT_NEAR(hit.distance, c.distance, 0.05f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    }
    RaycastHit hit;
    EXPECT_EQ(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 50, hit, 1 << 5), false);
    // The limit of 4 falls short of Near at 4.5. The zone is within reach but is a trigger, so it
    // does not count.
    EXPECT_EQ(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 4, hit), false) << "max distance";
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 50, hit, ~0, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider->gameObject()->name, "Zone");
    EXPECT_EQ(hit.rigidbody, nullptr);
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 50, hit, ~(1 << 3)));
    EXPECT_EQ(hit.rigidbody, body);
}

// A canopy the cameras keep out of: casts and overlap tests find it, while a body falls
// through it, lands on the floor below, and no zone notices it.
TEST_F(PhysicsTest, QueryOnlySceneryIsFoundByQueriesAndPassedByBodies) {
    std::vector<std::string> log;
    Floor();
    auto* roof = Make("Roof");
    roof->layer = Physics::kQueryOnlyLayer;
    roof->transform().localPosition = {0, 3, 0};
    roof->AddComponent<BoxCollider>()->SetSize({6, 0.3f, 6});
    auto* zone = Make("Zone");
    zone->transform().localPosition = {0, 3, 0};
    auto* zc = zone->AddComponent<BoxCollider>();
    zc->SetSize({2, 2, 2});
    zc->SetTrigger(true);
    zone->AddComponent<Recorder>()->log = &log;
    zone->GetComponent<Recorder>()->name = "zone";
    // At x = 2 the crate spans 1.5 to 2.5: over the roof, which reaches 3, but clear of the zone,
    // which ends at 1. Any zone entry in the log could therefore only come from the roof.
    Rigidbody* crate = Box("Crate", {2, 6, 0});
    auto* rec = crate->gameObject()->AddComponent<Recorder>();
    rec->log = &log;
    rec->name = "crate";
    Frame();

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "Roof");
    // The roof is 0.3 thick around y = 3, so its top is at 3.15 and 10 - 3.15 = 6.85.
    EXPECT_NEAR(hit.distance, 6.85f, 0.05f);
    auto near = Physics::OverlapSphere({-2, 3, 0}, 0.2f);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0]->gameObject()->name, "Roof");

    Advance(3.0f);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.05f) << "the crate fell through the roof onto the floor";
    EXPECT_EQ(log, std::vector<std::string>{"crate:hit:Floor"});
}

// A static mesh is read in place by the physics: new triangles must replace the old surface,
// and indices out of range must not read past the vertices.
TEST_F(PhysicsTest, MeshTrianglesReplacedOrOutOfRangeStayValid) {
    auto* ground = Make("Ground");
    auto* mc = ground->AddComponent<MeshCollider>();
    auto quad = [](float y) { return std::vector<Vector3>{{-10, y, -10}, {10, y, -10}, {10, y, 10}, {-10, y, 10}}; };
    // This winding gives both triangles normals along +Y, toward the rays cast from above.
    mc->SetTriangles(quad(0), {0, 2, 1, 0, 3, 2});
    Advance(0.1f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    mc->SetTriangles(quad(2), {0, 2, 1, 0, 3, 2});
    // No time passes between the replacement and this ray, so the new surface must be visible to
    // queries at once.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
    mc->SetTriangles(quad(1), {0, 2, 1, 0, 3, 99, -4, 1, 2});
    // Only the first triangle has all its indices in range. It covers the half where x >= z, so
    // the ray at (5, -5) must still hit it.
    EXPECT_TRUE(Physics::Raycast({5, 10, -5}, {0, -1, 0}, 20, hit));
    auto* scaled = Make("Scaled");  // read through its own copy
    scaled->transform().localPosition = {100, 0, 0};
    scaled->transform().localScale = {2, 1, 2};
    scaled->AddComponent<MeshCollider>()->SetTriangles(quad(1), {0, 2, 1, 0, 3, 2});
    Advance(0.1f);
    // Scaled by 2 the quad reaches x 80 to 120 and z -20 to 20. The ray at (115, -15) would miss
    // it unscaled, where it would end at x = 110 and z = -10.
    ASSERT_TRUE(Physics::Raycast({115, 10, -15}, {0, -1, 0}, 20, hit));
    EXPECT_EQ(hit.collider->gameObject(), scaled);
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
}

TEST_F(PhysicsTest, MeshFloorAndCompoundChildren) {
    auto* ground = Make("Ground");
    ground->AddComponent<MeshCollider>()->SetTriangles({{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}}, {0, 2, 1, 0, 3, 2});
    auto* cart = Make("Cart");
    cart->transform().localPosition = {0, 3, 0};
    cart->AddComponent<Rigidbody>()->SetMass(20);
    // Two child boxes under one body: it rests on the lower one.
    auto* top = Make("Top", &cart->transform());
    top->AddComponent<BoxCollider>()->SetSize({2, 0.5f, 2});
    auto* leg = Make("Leg", &cart->transform());
    leg->transform().localPosition = {0, -1, 0};
    leg->AddComponent<BoxCollider>()->SetSize({0.5f, 1.5f, 0.5f});
    Advance(3.0f);
    // The leg's centre is 1 below the cart and its half height is 0.75, so its underside is 1.75
    // below the cart's origin.
    EXPECT_NEAR(cart->transform().position().y, 1.75f, 0.05f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
    // The hit names the child that owns the collider, not the cart that carries the Rigidbody.
    EXPECT_EQ(hit.collider->gameObject()->name, "Top");
    // The top box ends at x = 1, so a ray at x = 3 passes beside the cart and reaches the ground.
    ASSERT_TRUE(Physics::Raycast({3, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "Ground");
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
}
