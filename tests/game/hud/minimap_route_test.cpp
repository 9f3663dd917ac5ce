/*
 * Checks the line a mini-map draws from the bus to its next stop, on a navigation mesh made of two
 * crossing roads. Each test lists stops and places the bus, lets the two-second start pass, then
 * goes on in quarter-second ticks and reads the chosen destination, the stop list and the line's
 * points. Map and level work together: the level's count of served stops decides when the line
 * leads to the final station. The mesh and the level's instance are global, so the fixture resets
 * both around each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/render/LineRenderer.h"
#include "game/hud/MiniMapManager.h"
#include "game/modes/CourtesyModeLevels.h"
#include "support/SceneFixture.h"

using namespace engine;
using busway::CourtesyModeLevels;
using busway::MiniMapManager;

namespace {

// Two crossing roads, 10 wide, 200 long, through the origin; the mini-map and its level runner.
class MiniMapRoute : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        NavMeshSources roads;
        roads.AddQuad({-100, 0, -5}, {100, 0, -5}, {100, 0, 5}, {-100, 0, 5});
        roads.AddQuad({-5, 0, -100}, {5, 0, -100}, {5, 0, 100}, {-5, 0, 100});
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with map
        // or level still null.
        ASSERT_TRUE(NavMesh::Build(roads.vertices, roads.indices));
        CourtesyModeLevels::Instance = nullptr;

        GameObject* go = Make("GameHandler");
        level = go->AddComponent<CourtesyModeLevels>();
        // The target that totalbusStopObtained has to reach before the final station is chosen.
        level->totaltarget = 2;
        level->finalDestination = Make("Active");
        level->finalDestination->SetActive(false);
        map = go->AddComponent<MiniMapManager>();
        line = Make("MiniMapLine")->AddComponent<LineRenderer>();
        map->lineRenderer = line;
        bus = Make("Bus");
        map->player = bus;
        station = Make("BusStation");
        station->transform().SetPosition({0, 0, 80});
        map->busstation = station;
    }
    void TearDown() override {
        CourtesyModeLevels::Instance = nullptr;
        NavMesh::Clear();
        SceneFixture::TearDown();
    }
    // Stops are listed in the order of the calls, which decides between two at equal distance.
    GameObject* Stop(const char* name, Vector3 at) {
        GameObject* s = Make(name);
        s->transform().SetPosition(at);
        map->destinations.emplace_back(s);
        return s;
    }
    // Distance seen from above. The bus stands 0.6 above the road, and that height must not count
    // against the ends of the line.
    static float Flat(Vector3 a, Vector3 b) { return glm::length(Vector3(a.x - b.x, 0, a.z - b.z)); }
    // Past the 2 s start and the first tick.
    void Begin() { Advance(2.05f); }
    void Tick() { Advance(0.25f); }

    CourtesyModeLevels* level = nullptr;
    MiniMapManager* map = nullptr;
    LineRenderer* line = nullptr;
    GameObject *bus = nullptr, *station = nullptr;
};

// Along the roads Near is 20 + 40 = 60 away and Far is 80, so Near wins although it was listed
// second.
TEST_F(MiniMapRoute, LineRunsFromTheBusToTheNearestStopAfterTwoSeconds) {
    Stop("Far", {-60, 0, 0});
    GameObject* near = Stop("Near", {0, 0, -40});
    bus->transform().SetPosition({20, 0.6f, 0});
    Advance(1.9f);
    EXPECT_EQ(line->positionCount(), 0);
    Advance(0.15f);
    EXPECT_EQ(map->destination.get(), near);
    ASSERT_GE(line->positionCount(), 2);
    EXPECT_LT(Flat(line->GetPosition(0), {20, 0, 0}), 1.0f);
    EXPECT_LT(Flat(line->GetPosition(line->positionCount() - 1), {0, 0, -40}), 1.0f);
    // The way runs along the roads, so it turns at the crossing.
    EXPECT_GE(line->positionCount(), 3);
    EXPECT_FALSE(level->finalDestination->activeSelf());
}

// The bus is still at the origin, 40 from both. A stop that is only as near as the current best
// does not replace it.
TEST_F(MiniMapRoute, OfTwoStopsAtTheSameDistanceTheEarlierIsChosen) {
    GameObject* first = Stop("West", {-40, 0, 0});
    Stop("East", {40, 0, 0});
    Begin();
    EXPECT_EQ(map->destination.get(), first);
    EXPECT_EQ(map->nearestDestinationIndex, 0);
}

// In a straight line OffRoad is about 42 from the bus and OnRoad is 70, so plain distance would
// pick the wrong one. What counts is whether the roads lead there.
TEST_F(MiniMapRoute, AStopFarFromTheRoadsIsNeverChosenNorRemoved) {
    GameObject* off = Stop("OffRoad", {30, 0, 30});  // 25 units from either road
    GameObject* on = Stop("OnRoad", {-70, 0, 0});
    Begin();
    EXPECT_EQ(map->destination.get(), on);
    // Only 5 units from OffRoad, closer than the 8 at which a reachable stop drops out in the next
    // test, and yet it stays listed.
    bus->transform().SetPosition({30, 0.6f, 25});
    Tick();
    ASSERT_EQ(map->destinations.size(), 2u);
    EXPECT_EQ(map->destinations[0].get(), off);
}

TEST_F(MiniMapRoute, AReachedStopDropsOutAndTheLineWaitsForTheNextTick) {
    Stop("A", {50, 0, 0});
    GameObject* b = Stop("B", {0, 0, 60});
    Begin();
    // A copy, so that the comparison after the tick is against the old shape and not the live one.
    std::vector<Vector3> before = line->positions();
    bus->transform().SetPosition({42, 0.6f, 0});  // 8 from A
    Tick();
    ASSERT_EQ(map->destinations.size(), 1u);
    EXPECT_EQ(map->destinations[0].get(), b);
    EXPECT_EQ(line->positions(), before) << "the line keeps its shape this tick";
    // The tick that removes a stop does nothing else to the line; the following one picks B and
    // draws the way to it.
    Tick();
    EXPECT_EQ(map->destination.get(), b);
    EXPECT_LT(Flat(line->GetPosition(line->positionCount() - 1), {0, 0, 60}), 1.0f);
}

TEST_F(MiniMapRoute, AllStopsServedLeadsToTheFinalStationAtOnce) {
    Stop("A", {50, 0, 0});
    Begin();
    // Meets the target of 2 while A is still listed and nearer, 50 against 80. The count outweighs
    // distance, and the station takes over on the very next tick.
    level->totalbusStopObtained = 2;
    Tick();
    EXPECT_EQ(map->destination.get(), station);
    EXPECT_TRUE(level->finalDestination->activeSelf());
    EXPECT_EQ(map->destinations.size(), 1u) << "unvisited stops stay listed";
    EXPECT_LT(Flat(line->GetPosition(line->positionCount() - 1), {0, 0, 80}), 1.0f);
    EXPECT_NEAR(station->transform().position().y, 0.0f, 0.5f) << "the station point sits on the mesh";

    // At the station the line stays as it was.
    std::vector<Vector3> before = line->positions();
    bus->transform().SetPosition(station->transform().position());
    Tick();
    EXPECT_EQ(line->positions(), before);
}

TEST_F(MiniMapRoute, AStopAlreadyServedGetsNoLine) {
    GameObject* a = Stop("A", {50, 0, 0});
    // Reports A as already served. The map still takes it as its destination but gives the line no
    // points.
    map->StopObtained.Connect(map, [a](GameObject& s) { return &s == a; });
    Begin();
    EXPECT_EQ(map->destination.get(), a);
    EXPECT_EQ(line->positionCount(), 0);
}

}  // namespace
