/*
 * Checks the road data, the career highway world and the city world that the game modes are played
 * in. The fixtures build a whole world, run a frame so that the colliders are in place, and leave
 * the result in a shared member that the tests query by socket kind or name. Positions are then
 * compared with the physics scene by casting rays down onto the roads, and with the routes,
 * traffic lanes and walking mesh. The last tests let time run, to see traffic cars keep to the
 * lanes and a bus drive out of its station.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "../../support/SceneFixture.h"
#include "content/world/RoadNetwork.h"
#include "content/world/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/traffic/TrafficSystem.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleFactory.h"

using namespace busway::content;
using engine::Vector3;

namespace {

// Distance on the ground plane. Height is dropped so that a socket and a route point at different
// levels still compare by where they lie on the map.
float Flat(Vector3 a, Vector3 b) { return glm::length(Vector3(a.x - b.x, 0, a.z - b.z)); }

// True when a ray from above lands on a drivable road surface (not the bare ground).
bool OnRoad(Vector3 p) {
    // The ray starts 30 m above the point and reaches 30 m below it. Only the hit it reports
    // counts, so a roof or bridge over the road gives false. The name must begin with "Road_";
    // finding that text further along is not enough.
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(p + Vector3(0, 30, 0), Vector3(0, -1, 0), 60.0f, hit)) return false;
    return hit.collider->gameObject()->name.rfind("Road_", 0) == 0;
}

// The world is built after the base SetUp and before the first frame; ray casts in the tests
// depend on that frame having run.
class CareerWorld : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        world = BuildCareerWorld();
        Frame();  // place the colliders
    }
    BuiltWorld world;
};

class CityWorld : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        world = BuildCityWorld(true);
        Frame();
    }
    BuiltWorld world;
};

}  // namespace

TEST(RoadNetworkData, BothMapsAreConnected) {
    EXPECT_TRUE(world::CareerNetwork().Connected());
    EXPECT_TRUE(world::CityNetwork().Connected());
}

TEST(RoadNetworkData, PolylineHelpersKeepLengthAndSide) {
    std::vector<Vector3> line{{0, 0, 0}, {0, 0, 100}};
    // 100 m in steps of 20 m gives five segments, hence six points.
    auto r = world::Resample(line, 20.0f);
    ASSERT_EQ(r.size(), 6u);
    EXPECT_NEAR(world::Length(r), 100.0f, 1e-3f);
    // Right of +Z is +X in this left-handed world.
    EXPECT_NEAR(world::Offset(line, 2.0f)[0].x, 2.0f, 1e-5f);
    // The two lengths are trimmed from the two ends: 10 m off the start leaves z = 10, and 30 m
    // off the end of the 100 m line leaves z = 70.
    auto cut = world::Cut(line, 10.0f, 30.0f);
    EXPECT_NEAR(cut.front().z, 10.0f, 1e-4f);
    EXPECT_NEAR(cut.back().z, 70.0f, 1e-4f);
    // Yaw is counted in degrees from +Z towards +X.
    EXPECT_NEAR(world::YawOf({1, 0, 0}), 90.0f, 1e-4f);
}

TEST_F(CareerWorld, EveryRouteRunsOnRoadsFromStartToArrival) {
    for (int from = 0; from < 4; ++from)
        for (int to = 0; to < 4; ++to) {
            SCOPED_TRACE(std::to_string(from) + "->" + std::to_string(to));
            auto path = CareerRoutePath(from, to);
            // A station has no route to itself, and that is reported as an empty path rather than
            // a single point.
            if (from == to) {
                EXPECT_TRUE(path.empty());
                continue;
            }
            ASSERT_GT(path.size(), 50u);
            // Sockets are found by name, put together from the station's id and a suffix, so
            // renaming either side breaks this lookup.
            const Socket* start = world.Find(busway::TheCareerMap().stations[size_t(from)].id + "Start");
            const Socket* arrival = world.Find(busway::TheCareerMap().stations[size_t(to)].id + "Arrival");
            ASSERT_TRUE(start && arrival);
            EXPECT_LT(Flat(path.front(), start->position), 25.0f);
            EXPECT_LT(Flat(path.back(), arrival->position), 30.0f);
            float length = 0;
            // The step limit catches a gap between two roads that the total length alone would
            // hide.
            for (size_t i = 1; i < path.size(); ++i) {
                float step = Flat(path[i], path[i - 1]);
                EXPECT_LT(step, 30.0f);
                length += step;
            }
            EXPECT_GT(length, 2000.0f);  // minutes of driving at highway speed
            EXPECT_LT(length, 6000.0f);
            // Every seventh point is enough to sample the whole route without a ray for each
            // point.
            for (size_t i = 0; i < path.size(); i += 7) EXPECT_TRUE(OnRoad(path[i])) << "point " << i;
        }
    // Valid stations here are 0 to 3. An index just past the end or below zero must yield an empty
    // path.
    EXPECT_TRUE(CareerRoutePath(0, 4).empty());
    EXPECT_TRUE(CareerRoutePath(-1, 2).empty());
}

TEST_F(CareerWorld, EveryRoutePassesEachKindOfStop) {
    const char* needed[] = {"fuel", "toll", "speedLimit", "checkpost", "trafficLight", "activity"};
    for (int from = 0; from < 4; ++from)
        for (int to = 0; to < 4; ++to) {
            if (from == to) continue;
            auto path = CareerRoutePath(from, to);
            for (const char* kind : needed) {
                bool passed = false;
                for (const Socket* s : world.OfKind(kind))
                    for (size_t i = 0; i < path.size() && !passed; ++i)
                        // On the route's own carriageway and facing its way.
                        if (Flat(path[i], s->position) < 12.0f && i + 1 < path.size()) {
                            // The heading at a point comes from the step to the next one, which is
                            // why the last point is left out. A step along +X gives a yaw of 90.
                            // DeltaAngle wraps round the circle, so 350 and 10 differ by 20 and
                            // still count as the same way.
                            Vector3 d = path[i + 1] - path[i];
                            float yaw = std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg;
                            passed = std::fabs(engine::Mathf::DeltaAngle(yaw, s->yaw)) < 45.0f;
                        }
                EXPECT_TRUE(passed) << kind << " on " << from << "->" << to;
            }
        }
}

TEST_F(CareerWorld, SocketsOfEveryKindAreThere) {
    const std::map<std::string, size_t> atLeast = {
        {"stationStart", 4}, {"stationArrival", 4}, {"stationPassengers", 4}, {"activity", 8}, {"fuel", 8},
        {"toll", 8},         {"speedLimit", 8},     {"checkpost", 8},         {"trafficLight", 12}, {"animalCrossing", 1},
        {"schoolCrossing", 1}, {"levelCrossing", 1}, {"direction", 8},        {"announcement", 8}, {"densityLow", 8},
        {"densityHigh", 8},  {"leaves", 1},         {"reset", 16},            {"sceneSwitch", 1}};
    // These are lower limits, so adding sockets to the map does not break the test.
    for (auto& [kind, n] : atLeast) EXPECT_GE(world.OfKind(kind).size(), n) << kind;
    for (int i = 0; i < 4; ++i) {
        // A total of four starts could still hide two at one station and none at another, so each
        // station must have exactly one.
        int starts = 0;
        for (const Socket* s : world.OfKind("stationStart")) starts += s->station == i;
        EXPECT_EQ(starts, 1) << "station " << i;
    }
    std::set<std::string> names;
    // Names must be unique because Find() identifies a socket by name alone.
    for (auto& s : world.sockets) EXPECT_TRUE(names.insert(s.name).second) << "duplicate " << s.name;
    for (const Socket* s : world.OfKind("speedLimit")) {
        // The limit is read from the digits after the prefix, so "speedLimit_80" gives 80. A name
        // without digits there gives 0 and fails the range check.
        int limit = std::atoi(s->name.substr(std::string("speedLimit_").size()).c_str());
        EXPECT_TRUE(limit >= 40 && limit <= 120) << s->name;
    }
    // Every highway has reset zones beside it, off the road.
    for (const Socket* s : world.OfKind("reset")) {
        EXPECT_GT(s->length, 100.0f);
        EXPECT_FALSE(OnRoad(s->position)) << s->name;
    }
    // The school crossing sits at a light.
    const Socket* school = world.OfKind("schoolCrossing")[0];
    bool atLight = false;
    for (const Socket* l : world.OfKind("trafficLight")) atLight |= Flat(l->position, school->position) < 1.0f;
    EXPECT_TRUE(atLight);
}

TEST_F(CareerWorld, TrafficLanesAllLeadOnAndLightsOwnStopLines) {
    ASSERT_TRUE(world.traffic);
    auto& lanes = world.traffic->lanes();
    ASSERT_GT(lanes.size(), 20u);
    for (size_t i = 0; i < lanes.size(); ++i) {
        // A lane without a successor would be a dead end for the traffic. The entries of next are
        // indices into the same lane list.
        EXPECT_FALSE(lanes[i].next.empty()) << "lane " << i;
        for (int n : lanes[i].next) {
            // The next lane starts near where this one ends (across a junction at most).
            EXPECT_LT(Flat(lanes[i].points.back(), lanes[size_t(n)].points.front()), 80.0f);
        }
    }
    std::set<int> ids;
    for (const Socket* l : world.OfKind("trafficLight")) {
        EXPECT_EQ(l->stopLines.size(), 2u) << l->name;  // both highway lanes of the approach
        // The set is shared by all the lights, so an insert fails when two of them claim the same
        // stop line.
        for (int id : l->stopLines) EXPECT_TRUE(ids.insert(id).second);
    }
    ASSERT_FALSE(ids.empty());
    // Any id a light holds must be accepted by the traffic system; the first one stands for the
    // rest.
    world.traffic->SetStopLineRed(*ids.begin(), true);
    EXPECT_TRUE(world.traffic->IsStopLineRed(*ids.begin()));
}

TEST_F(CareerWorld, StationsStandOnRoadsWithPassengersOffThem) {
    for (int i = 0; i < 4; ++i) {
        const Socket* start = world.Find(busway::TheCareerMap().stations[size_t(i)].id + "Start");
        const Socket* people = world.Find(busway::TheCareerMap().stations[size_t(i)].id + "Passengers");
        ASSERT_TRUE(start && people);
        EXPECT_TRUE(OnRoad(start->position));
        // The waiting passengers must be near enough to the bus to board, though their socket is
        // separate from the start.
        EXPECT_LT(Flat(start->position, people->position), 12.0f);
    }
    // Passengers walk the bus's own routes and nothing in the career routes on a mesh: none is built.
    EXPECT_FALSE(engine::NavMesh::isBuilt());
}

TEST_F(CityWorld, StopsStartAndFinalStationAreOnStreets) {
    auto stops = world.OfKind("busStop");
    EXPECT_GE(stops.size(), 12u);
    for (const Socket* s : stops) {
        EXPECT_TRUE(OnRoad(s->position)) << s->name;
        // Four passengers wait on the sidewalk beside it.
        Vector3 kerb = s->position + engine::Euler(0, s->yaw, 0) * Vector3(s->roadHalfWidth - s->laneOffset + 1.5f, 0, 0);
        // The point above lies to the right of the stop: half the road's width less the lane's
        // offset reaches the road's edge, and 1.5 m more goes onto the sidewalk. With a half width
        // of 6 and an offset of 4 that is 3.5 m.
        engine::NavMeshHit hit;
        EXPECT_TRUE(engine::NavMesh::SamplePosition(kerb, 2.0f, hit)) << s->name;
    }
    for (const char* kind : {"courtesyStart", "finalStation"}) {
        // Exactly one of each, since a second start or final station would make the choice depend
        // on socket order.
        ASSERT_EQ(world.OfKind(kind).size(), 1u) << kind;
        EXPECT_TRUE(OnRoad(world.OfKind(kind)[0]->position)) << kind;
    }
    ASSERT_EQ(world.OfKind("minimapCenter").size(), 1u);
    EXPECT_LT(glm::length(world.OfKind("minimapCenter")[0]->position), 1.0f);
    EXPECT_GE(world.OfKind("trafficLight").size(), 12u);
    EXPECT_GE(world.OfKind("reset").size(), 4u);
    // One stop line per light here, against two on the career highways.
    for (const Socket* s : world.OfKind("trafficLight")) EXPECT_EQ(s->stopLines.size(), 1u);
}

TEST_F(CityWorld, WalkersFindAWayBetweenStopsAndLanesLoop) {
    auto stops = world.OfKind("busStop");
    ASSERT_GE(stops.size(), 2u);
    engine::NavMeshPath path;
    ASSERT_TRUE(engine::NavMesh::CalculatePath(stops.front()->position, stops.back()->position, path));
    // The status is checked apart from the return value, so a path that stops short of the goal
    // does not pass.
    EXPECT_EQ(path.status, engine::NavMeshPathStatus::PathComplete);
    EXPECT_LT(Flat(path.corners.back(), stops.back()->position), 3.0f);
    for (auto& lane : world.traffic->lanes()) EXPECT_FALSE(lane.next.empty());
}

TEST_F(CityWorld, TheMiniMapReachesEveryStopAndTheFinalStationFromTheStart) {
    // As the mini-map asks: from the bus on the road to each stop's point on the mesh.
    const Socket* start = world.OfKind("courtesyStart")[0];
    std::vector<const Socket*> goals = world.OfKind("busStop");
    goals.push_back(world.OfKind("finalStation")[0]);
    for (const Socket* g : goals) {
        engine::NavMeshHit hit;
        // A stop lies on the street and may be off the walking mesh, so it is first moved to the
        // nearest mesh point within 5 m. The path is asked to end at that point, which allows the
        // tight 1 m check below.
        ASSERT_TRUE(engine::NavMesh::SamplePosition(g->position, 5.0f, hit)) << g->name;
        engine::NavMeshPath path;
        ASSERT_TRUE(engine::NavMesh::CalculatePath(start->position, hit.position, path)) << g->name;
        EXPECT_EQ(path.status, engine::NavMeshPathStatus::PathComplete) << g->name;
        EXPECT_LT(Flat(path.corners.back(), hit.position), 1.0f) << g->name;
    }
}

TEST_F(CityWorld, TrafficCarsDriveTheStreets) {
    world.traffic->center = Vector3(0.0f);
    // The density and the six seconds that follow give the traffic system time to put at least
    // four cars on the streets.
    world.traffic->SetDensity(4);
    Advance(6.0f);
    auto cars = world.traffic->cars();
    ASSERT_GE(cars.size(), 4u);
    // Standing on the street surface (not sunk through it) and over a road, not a block.
    for (auto* car : cars) {
        Vector3 p = car->transform()->position();
        EXPECT_GT(p.y, -0.2f);
        EXPECT_LT(p.y, 2.0f);
        // The distance is taken to the lanes' points, not to the segments between them, so the 8 m
        // limit leaves room for a car halfway between two points.
        float toLane = 1e9f;
        for (auto& lane : world.traffic->lanes())
            for (auto& q : lane.points) toLane = std::min(toLane, Flat(p, q));
        EXPECT_LT(toLane, 8.0f);
    }
}

TEST_F(CityWorld, TheBusDrivesOnStreetsAndHitsBuildings) {
    // Road, then pavement kerb: a ray across a block meets a building wall.
    const Socket* s = world.OfKind("courtesyStart")[0];
    EXPECT_TRUE(OnRoad(s->position));
    Vector3 right = engine::Euler(0, s->yaw, 0) * Vector3(1, 0, 0);
    engine::RaycastHit hit;
    // The ray leaves 3 m above the road, over kerbs and other low objects, and the first thing it
    // meets within 80 m must be a building.
    ASSERT_TRUE(engine::Physics::Raycast(s->position + Vector3(0, 3, 0), right, 80.0f, hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "Building");
}

TEST_F(CareerWorld, TheBusDrivesOutOfTheStationOnTheRoad) {
    const Socket* start = world.Find("DubaiStart");
    engine::GameObject* bus = engine::CreateVehicle(engine::VehicleBlueprint::Bus(), start->position, engine::Euler(0, start->yaw, 0));
    auto* vc = bus->GetComponent<engine::VehicleController>();
    ASSERT_TRUE(vc);
    vc->isPlayer = true;
    Advance(2.0f);  // settle on the springs
    // 360 frames, with the input sent again before each one because it is given with a short time
    // of 0.1.
    for (int i = 0; i < 6 * 60; ++i) {
        vc->SetScriptedInput(1.0f, 0.0f, 0.0f, 0.1f);
        Frame();
    }
    Vector3 p = bus->transform().position();
    Vector3 fwd = engine::Euler(0, start->yaw, 0) * Vector3(0, 0, 1);
    // The way covered is projected on the starting heading, so sliding sideways or rolling
    // backwards does not count as driving out.
    EXPECT_GT(glm::dot(p - start->position, fwd), 20.0f) << "drove forward; at " << p.x << "," << p.y << "," << p.z << " from "
                                                          << start->position.x << "," << start->position.z << " speed " << vc->speed;
    EXPECT_GT(p.y, -0.3f) << "stays on the surface";
    EXPECT_LT(p.y, 2.0f);
    // Looks 9 m ahead of the bus's position along the starting heading, so the road must go on in
    // front of it.
    EXPECT_TRUE(OnRoad(p + fwd * 9.0f));
}
