/*
 * Runs a traffic system on a flat road and measures how its cars keep their distance, obey stop
 * lines, follow lanes, fill the map and recover from knocks. Tests that place a car themselves set
 * the lanes, run one frame, then call SpawnCar and advance time while sampling its position and
 * speed. The player is represented either by traffic->center or by a bus stored in the static
 * VehicleController::activePlayerVehicle, which the fixture's SetUp resets. Tests that loop over
 * cases rebuild the scene for each one, so no car, wall or counter carries over.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/traffic/TrafficSystem.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleFactory.h"
#include "traffic_fixture.h"

using namespace engine;

namespace {

class TrafficTest : public TrafficScene {
protected:
    // One straight lane along +Z with a point every 10 m.
    void StraightLane(float length = 600) {
        // Point i lies at z = 10 * i, so a point index passed to SpawnCar or AddStopLine converts
        // directly to metres. The default length gives 61 points, the last at z = 600.
        TrafficLane lane;
        for (float z = 0; z <= length; z += 10) lane.points.push_back({0, 0, z});
        lane.speedLimit = 50;
        traffic->SetLanes({lane});
        traffic->recycle = false;
    }
    static float Z(TrafficCar* c) { return c->transform()->position().z; }
    // Bumper to bumper: the rear of what is ahead minus the nose of the follower. Zero or less
    // means that they touch or overlap.
    static float Gap(TrafficCar* back, float frontZ, float frontHalf) { return frontZ - frontHalf - (Z(back) + back->halfLength); }
};

}  // namespace

TEST_F(TrafficTest, FollowerKeepsItsDistanceBehindWhatIsAhead) {
    struct Case {
        const char* ahead;
        bool bus;
    } cases[] = {{"slow car", false}, {"parked bus", true}};
    for (auto& c : cases) {
        SetUp();
        StraightLane();
        Frame();
        float frontHalf = 0;
        // Read again on every step, since the slow car keeps moving; this lets one loop serve both
        // cases.
        std::function<float()> frontZ;
        VehicleController* bus = nullptr;
        if (c.bus) {
            bus = CreateVehicle(VehicleBlueprint::Bus(), {0, 0, 120})->GetComponent<VehicleController>();
            VehicleController::activePlayerVehicle = bus;
            // Half the bus's length as Gap uses it: with its middle at z = 120, the rear counts as
            // z = 114.
            frontHalf = 6.0f;
            frontZ = [bus] { return bus->transform()->position().z; };
        } else {
            TrafficCar* lead = traffic->SpawnCar(0, 6, 20);
            // Half of the lane's limit of 50 gives the 25 km/h expected of the follower at the
            // end. In 40 s the leader covers about 278 m from z = 60, so it is still well short of
            // the lane's end.
            lead->cruiseFactor = 0.5f;
            frontHalf = lead->halfLength;
            frontZ = [lead] { return Z(lead); };
        }
        TrafficCar* back = traffic->SpawnCar(0, 0, 40);
        ASSERT_NE(back, nullptr);
        // Left to itself the follower would drive at the full 50, so it must catch up and then
        // brake to match what is ahead.
        back->cruiseFactor = 1.0f;
        float closest = 1e9f;
        // 400 steps of 0.1 s make 40 s. The smallest gap is updated after every step, so a brief
        // bump counts even if the cars separate again.
        for (int i = 0; i < 40 * 10; ++i) {
            Advance(0.1f);
            closest = std::min(closest, Gap(back, frontZ(), frontHalf));
        }
        EXPECT_GT(closest, 3.0f) << c.ahead << ": never runs into it";
        EXPECT_LT(Gap(back, frontZ(), frontHalf), 25.0f) << c.ahead << ": but closes up";
        if (c.bus) EXPECT_LT(back->vehicle()->speed, 1.0f) << "waits behind the bus";
        else EXPECT_NEAR(back->vehicle()->speed, 25.0f, 4.0f) << "follows at the leader's pace";
        EXPECT_NEAR(back->transform()->position().x, 0.0f, 0.5f) << c.ahead << ": stays in lane";
        TearDown();
    }
}

TEST_F(TrafficTest, StopsAtARedLineAndGoesOnGreen) {
    StraightLane();
    int line = traffic->AddStopLine(0, 15);  // z = 150
    traffic->SetStopLineRed(line, true);
    Frame();
    // Starts at z = 20, which leaves 130 m to brake from 40 km/h before the line.
    TrafficCar* car = traffic->SpawnCar(0, 2, 40);
    Advance(30);
    // The nose has to stay behind the line, not just the car's middle.
    float front = Z(car) + car->halfLength;
    EXPECT_LT(car->vehicle()->speed, 0.5f);
    EXPECT_LT(front, 150.0f);
    EXPECT_GT(front, 140.0f) << "stops at the line, not far before it";
    traffic->SetStopLineRed(line, false);
    Advance(10);
    // The middle was short of 150 while waiting, so passing 170 means that the whole stretch over
    // the line was driven after the change to green.
    EXPECT_GT(Z(car), 170.0f);
    EXPECT_GT(car->vehicle()->speed, 20.0f);
}

TEST_F(TrafficTest, TurnsAtJunctionsAndStaysOnItsLanes) {
    traffic->SetLanes(TrafficSystem::GridLanes(3, 100));
    traffic->recycle = false;
    Frame();
    TrafficCar* car = traffic->SpawnCar(0, 0, 30);
    // Counts lane changes plus one, not distinct lanes: coming back to an earlier lane counts
    // again.
    int lanesSeen = 1, lastLane = car->lane;
    float worst = 0;
    for (int i = 0; i < 600; ++i) {
        Advance(0.1f);
        if (car->lane != lastLane) {
            ++lanesSeen;
            lastLane = car->lane;
        }
        // Distance to the nearest lane polyline (junction boxes included by their corner points).
        Vector3 p = car->transform()->position();
        float best = 1e9f;
        for (auto& l : traffic->lanes())
            for (size_t k = 0; k + 1 < l.points.size(); ++k) {
                Vector3 a = l.points[k], b = l.points[k + 1], ab = b - a;
                // Projects the car onto the segment and clamps to its ends. For a = (0,0,0), b =
                // (0,0,10) and a car at (3,0,4), t = 40 / 100 = 0.4, the nearest point is (0,0,4)
                // and the distance is 3.
                float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
                best = std::min(best, glm::length(Vector3(p.x, 0, p.z) - (a + ab * t)));
            }
        // Keeps the worst moment of the whole 60 s drive, so a short excursion is not hidden by a
        // good finish.
        worst = std::max(worst, best);
    }
    EXPECT_GE(lanesSeen, 4) << "drove on through several junctions";
    EXPECT_TRUE(car->active);
    EXPECT_LT(worst, 9.0f) << "never wanders off the roads";
}

TEST_F(TrafficTest, DensitySetsHowManyCarsAreAroundThePlayer) {
    traffic->SetLanes(TrafficSystem::GridLanes(6, 100, 2.0f, 50.0f, {-250, 0, -250}));
    std::map<int, int> counts;
    // Goes upwards and gives each density 8 s to fill, so the second count builds on the cars
    // already there.
    for (int d : {5, 20}) {
        traffic->SetDensity(d);
        Advance(8);
        counts[d] = traffic->activeCarCount();
    }
    EXPECT_EQ(counts[5], 5 * traffic->carsPerDensity);
    // Only the low density has to be met exactly. Four times the density has to give just over
    // twice the cars, which leaves room for a map that cannot take them all.
    EXPECT_GT(counts[20], 2 * counts[5]);
    traffic->SetDensity(5);
    Advance(5);
    EXPECT_LT(traffic->activeCarCount(), counts[20]) << "lowering the density thins the traffic";
    for (TrafficCar* c : traffic->cars()) {
        EXPECT_EQ(c->gameObject()->tag, "Traffic");
        EXPECT_NE(c->GetComponent<Collider>(), nullptr);
        // Measured from the world origin: this test has no player bus and leaves traffic->center
        // alone.
        float d = std::hypot(c->transform()->position().x, c->transform()->position().z);
        EXPECT_LT(d, traffic->despawnDistance + 1);
    }
}

TEST_F(TrafficTest, DisabledRadiusStaysEmptyUntilEnabled) {
    traffic->SetLanes(TrafficSystem::GridLanes(6, 100, 2.0f, 50.0f, {-250, 0, -250}));
    traffic->minSpawnDistance = 0;  // spawn everywhere, right up to the zone
    traffic->SetDensity(20);
    Advance(5);
    Vector3 zone{50, 0, 50};
    const float r = 100;
    // Two separate steps: one closes the waypoints, the other removes the cars already there. The
    // count is checked with no frame in between, so both must take effect at once.
    traffic->DisableWaypointsInRadius(zone, r);
    traffic->ClearTrafficInRadius(zone, r);
    auto inside = [&] {
        int n = 0;
        for (TrafficCar* c : traffic->cars()) {
            Vector3 p = c->transform()->position();
            // Cars whose middle is within 3 m of the rim are not counted; only those less than 97
            // m from the zone's middle are.
            if (std::hypot(p.x - zone.x, p.z - zone.z) < r - 3) ++n;
        }
        return n;
    };
    EXPECT_EQ(inside(), 0);
    int worst = 0;
    for (int i = 0; i < 40; ++i) {
        Advance(1);
        worst = std::max(worst, inside());
    }
    EXPECT_EQ(worst, 0) << "no car drove or appeared inside";
    EXPECT_GT(traffic->activeCarCount(), 20) << "the rest of the map still has traffic";
    traffic->EnableAllWaypoints();
    // Stops at the first car inside and gives up after 60 s, so the test does not depend on when
    // exactly one arrives.
    for (int i = 0; i < 60 && inside() == 0; ++i) Advance(1);
    EXPECT_GT(inside(), 0) << "traffic resumes";
}

// A car driving away from the player turns into a kinematic lane follower past the far radius,
// and back into a full vehicle when the player comes near again: in neither change does it jump
// in place, speed or heading.
TEST_F(TrafficTest, ACarCrossingTheNearFarBoundaryKeepsItsPlaceSpeedAndHeading) {
    StraightLane(1500);
    traffic->center = {0, 0, 0};
    Frame();
    TrafficCar* car = traffic->SpawnCar(0, 2, 45);
    ASSERT_NE(car, nullptr);
    car->cruiseFactor = 1.0f;
    ASSERT_FALSE(car->kinematic);
    Advance(6.0f);  // settled at its speed
    struct Sample {
        Vector3 p;
        float kmh, yaw;
        bool kinematic;
    };
    // Yaw is 0 along +Z, the lane's direction, and 57.2958 turns radians into degrees. Headings
    // here stay near 0, so plain differences never meet the jump between 180 and -180.
    auto sample = [&] {
        Vector3 f = car->transform()->forward();
        return Sample{car->transform()->position(), car->speedKmh(), std::atan2(f.x, f.z) * 57.2958f, car->kinematic};
    };
    // Worst frame-to-frame change within a second either side of each switch.
    struct Worst {
        float place = 0, speed = 0, yaw = 0;
        int switches = 0;
    } worst;
    auto drive = [&](float seconds) {
        Sample last = sample();
        std::vector<Sample> trail{last};
        // One fixed step a frame, so every frame moves the car.
        for (float t = 0; t < seconds; t += 0.02f) {
            Frame(0.02f);
            trail.push_back(sample());
        }
        for (size_t i = 1; i < trail.size(); ++i) {
            if (trail[i].kinematic == trail[i - 1].kinematic) continue;
            ++worst.switches;
            // 50 frames of 0.02 s are the second on each side. The lower bound is 1 because the
            // body reads trail[k - 1].
            for (size_t k = (i > 50 ? i - 50 : 1); k < std::min(trail.size(), i + 50); ++k) {
                const Sample &a = trail[k - 1], &b = trail[k];
                // Mean speed of the two samples times the frame time: at a steady 50 km/h that is
                // 13.9 m/s * 0.02 s = 0.28 m.
                float expected = 0.5f * (a.kmh + b.kmh) / 3.6f * 0.02f;
                float moved = std::hypot(b.p.x - a.p.x, b.p.z - a.p.z);
                // A sideways step enters on its own only above 0.05 m, which is also the limit
                // checked at the end, so any step that enters this way fails the test.
                worst.place = std::max({worst.place, std::fabs(moved - expected), std::fabs(b.p.x - a.p.x) > 0.05f ? std::fabs(b.p.x - a.p.x) : 0.0f});
                worst.place = std::max(worst.place, std::fabs(b.p.y - a.p.y));
                worst.speed = std::max(worst.speed, std::fabs(b.kmh - a.kmh));
                worst.yaw = std::max(worst.yaw, std::fabs(b.yaw - a.yaw));
            }
        }
    };
    drive(20.0f);  // out past 135 m from the centre
    EXPECT_TRUE(car->kinematic) << "far from the player it is a lane follower";
    EXPECT_FALSE(car->GetComponent<Rigidbody>()->isActiveAndEnabled()) << "with no body in the physics world";
    EXPECT_FALSE(car->vehicle()->isActiveAndEnabled()) << "and no wheels";
    EXPECT_GT(car->speedKmh(), 30.0f);
    // At 200 m the car is still far away, so the switch back happens while it drives closer. At 50
    // km/h it covers about 139 m in the 10 s below.
    traffic->center = car->transform()->position() + Vector3(0, 0, 200);  // the player ahead now
    drive(10.0f);
    EXPECT_FALSE(car->kinematic) << "near the player it is a full vehicle again";
    // Both drives add to the same record: one switch on the way out and one on the way back, with
    // no flicker between the two forms.
    EXPECT_EQ(worst.switches, 2);
    EXPECT_LT(worst.place, 0.05f) << "metres a frame beyond its speed";
    EXPECT_LT(worst.speed, 0.6f) << "km/h a frame";
    EXPECT_LT(worst.yaw, 0.5f) << "degrees a frame";
    EXPECT_NEAR(car->transform()->position().x, 0.0f, 0.3f);
}

// A car knocked off its lane stays a full vehicle, even far from the player, until it has
// driven back onto its lane.
TEST_F(TrafficTest, AKnockedCarStaysFullUntilBackOnItsLane) {
    StraightLane(1500);
    traffic->center = {0, 0, 0};
    Frame();
    TrafficCar* car = traffic->SpawnCar(0, 3, 30);
    car->cruiseFactor = 1.0f;
    Advance(2.0f);
    Vector3 p = car->transform()->position();
    car->transform()->SetPosition(p + Vector3(3.5f, 0, 0));  // shoved sideways
    // Distance alone would now make it a lane follower, so only the knock can be what keeps it a
    // full vehicle.
    traffic->center = {0, 0, -2000};                          // and the player far away
    Frame();
    Frame();
    EXPECT_TRUE(car->hit);
    EXPECT_FALSE(car->kinematic);
    bool back = false;
    for (int i = 0; i < 60 * 15 && !back; ++i) {
        Frame();
        if (!car->hit) back = true;
        else EXPECT_FALSE(car->kinematic);
    }
    EXPECT_TRUE(back) << "it drives back onto its lane";
    Advance(0.5f);
    EXPECT_TRUE(car->kinematic) << "then it is a lane follower like the others far away";
    EXPECT_NEAR(car->transform()->position().x, 0.0f, 0.8f);
}

// A car knocked askew with its nose against a wall beside the road backs out, straightens up
// and drives on, so what waits behind it (a car, the player's bus) has its lane back.
TEST_F(TrafficTest, AKnockedCarAgainstAWallBacksOutAndDrivesOn) {
    struct Case {
        const char* name;
        float yaw;     // degrees off the lane, towards the kerb
        float busGap;  // metres between the car's middle and the bus's front; 0: no bus
    } cases[] = {{"nose on the wall", 45, 0}, {"bus close behind", 45, 4.5f}, {"nearly across the lane", 70, 8}};
    for (const Case& k : cases) {
        SetUp();
        StraightLane(1500);
        traffic->center = {0, 0, 0};
        auto* wall = Make("Wall");  // right of the lane
        // 20 m wide around x = 12.5, so the face towards the lane is at x = 2.5. It runs from z =
        // 0 to 600.
        wall->transform().localPosition = {12.5f, 0.5f, 300};
        wall->AddComponent<BoxCollider>()->SetSize({20, 1.0f, 600});
        Frame();
        TrafficCar* car = traffic->SpawnCar(0, 5, 0);
        ASSERT_NE(car, nullptr) << k.name;
        Advance(0.5f);
        float yaw = k.yaw * 0.0174533f;
        // How far the turned car extends sideways from its middle. A car 4 m by 2 m at 45 degrees
        // would reach 2 * 0.707 + 1 * 0.707 = 2.12 m.
        float reach = car->halfLength * std::sin(yaw) + car->halfWidth * std::cos(yaw);
        // Puts the leading corner at x = 2.6, 0.1 m into the wall's face, so the car starts in
        // contact.
        car->transform()->SetPosition({2.5f - reach + 0.1f, 0.05f, 50});
        car->transform()->SetRotation(Euler(0, k.yaw, 0));
        VehicleController* bus = nullptr;
        if (k.busGap > 0) {
            // The gap is to the bus's front, so its middle goes another 6 m back: a gap of 4.5
            // gives z = 39.5.
            bus = CreateVehicle(VehicleBlueprint::Bus(), {0, 0, 50 - k.busGap - 6.0f})->GetComponent<VehicleController>();
            VehicleController::activePlayerVehicle = bus;
        }
        float left = -1.0f;
        for (float t = 0; t < 40.0f && left < 0; t += 0.1f) {
            Advance(0.1f);
            // Recovered means both back on its lane and 20 m past the place where it was stuck.
            // left stays -1 if that never happens within 40 s.
            if (!car->hit && Z(car) > 70.0f) left = t;
        }
        EXPECT_GE(left, 0.0f) << k.name << ": it gets back onto its lane and drives on";
        EXPECT_NEAR(car->transform()->position().x, 0.0f, 0.8f) << k.name;
        EXPECT_GT(traffic->backOuts(), 0) << k.name;
        EXPECT_EQ(traffic->recycledStuck(), 0) << k.name << ": in plain sight of the bus it is not taken away";
        if (bus) EXPECT_NEAR(bus->transform()->position().z, 50 - k.busGap - 6.0f, 0.3f) << k.name << ": it stops short of the bus";
        TearDown();
    }
}

// A knocked car hemmed in front and behind never gets free: it is towed away, but only once the
// player's camera does not see it.
TEST_F(TrafficTest, AKnockedCarThatCannotGetFreeGoesOnlyOutOfSight) {
    struct Case {
        const char* name;
        float cameraYaw;  // 0 looks along the lane at the car
        bool towed;
    } cases[] = {{"in view", 0, false}, {"behind the camera", 180, true}};
    for (const Case& k : cases) {
        SetUp();
        StraightLane(1500);
        traffic->center = {0, 0, 0};
        auto* wall = Make("Wall");
        wall->transform().localPosition = {12.5f, 0.5f, 300};
        wall->AddComponent<BoxCollider>()->SetSize({20, 1.0f, 600});
        auto* cam = Make("Camera");
        // 30 m before the car and 3 m up; turning by 180 degrees puts the car directly behind the
        // camera.
        cam->transform().localPosition = {0, 3, 20};
        cam->transform().localRotation = Euler(0, k.cameraYaw, 0);
        cam->AddComponent<Camera>();
        Frame();
        TrafficCar* car = traffic->SpawnCar(0, 5, 0);
        ASSERT_NE(car, nullptr);
        Advance(0.5f);
        Quaternion facing = Euler(0, 70, 0);
        // 0.94 and 0.34 are the sine and cosine of 70 degrees, so they must change together with
        // the facing above. Again the corner starts 0.1 m inside the wall.
        Vector3 at(2.5f - car->halfLength * 0.94f - car->halfWidth * 0.34f + 0.1f, 0.05f, 50);
        car->transform()->SetPosition(at);
        car->transform()->SetRotation(facing);
        auto* skip = Make("Skip");  // a builder's skip right behind it
        // The skip is 3 m deep, so with its middle 1.6 m behind the rear bumper only 0.1 m is left
        // to reverse into. Offset and rotation share the car's facing, which keeps the two faces
        // parallel.
        skip->transform().localPosition = at - facing * Vector3(0, 0, car->halfLength + 1.6f) + Vector3(0, 0.6f, 0);
        skip->transform().localRotation = facing;
        skip->AddComponent<BoxCollider>()->SetSize({3, 1.2f, 3});
        Advance(40.0f);
        EXPECT_EQ(traffic->recycledStuck(), k.towed ? 1 : 0) << k.name;
        // A towed car shows active as false. The pointer is still read here, so the object must
        // outlive its removal from the road.
        EXPECT_EQ(car->active, !k.towed) << k.name;
        TearDown();
    }
}
