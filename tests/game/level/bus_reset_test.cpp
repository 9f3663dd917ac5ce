/*
 * Checks how a bus is put back on its route: it lands two units above the nearest route point and
 * turns towards the point after it. The fixture lays out three points; a test picks their order
 * with Route, places the bus with At, then calls the reset directly or through a trigger zone.
 * NextPoint holds the point to face and keeps its value between calls, so tests preset it to tell
 * a kept value from a new one. The remaining tests cover the zone's choice of object, traffic at
 * the landing and the arrival of the points from a chain.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/traffic/TrafficSystem.h"
#include "game/hud/CreateLine.h"
#include "game/level/BusResetSystem.h"
#include "game/level/GameHandler.h"
#include "support/SceneFixture.h"

using namespace engine;
using busway::BusResetSystem;
using busway::GameHandler;

namespace {

// Route points A, B, C along +x, 20 apart, and a bus tagged "Player".
class BusReset : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        GameHandler::Instance = nullptr;
        handler = Make("GameHandler");
        gh = handler->AddComponent<GameHandler>();
        bus = Make("Bus");
        // The tag has to be set before the first frame at the end of SetUp, because the reset
        // system looks up its player by tag when it starts.
        bus->tag = "Player";
        gh->currentBus = bus;
        reset = handler->AddComponent<BusResetSystem>();
        for (int i = 0; i < 3; ++i) {
            GameObject* p = Make(std::string(1, char('A' + i)));
            p->transform().SetPosition({20.0f * float(i), 0, 0});
            pts.push_back(p);
        }
        Frame();
    }
    void TearDown() override {
        SceneFixture::TearDown();
        GameHandler::Instance = nullptr;
    }
    // Takes indexes into pts and replaces the whole route, so {2, 0} means C and then A.
    void Route(std::vector<int> order) {
        reset->points.clear();
        for (int i : order) reset->points.emplace_back(pts[size_t(i)]);
    }
    void At(Vector3 p) {
        bus->transform().SetPosition(p);
        // Faces -z, square to a route that runs along x, so a turn towards a point is easy to tell
        // from a heading that was kept.
        bus->transform().SetRotation(Euler(0, 180, 0));
    }

    GameObject *handler = nullptr, *bus = nullptr;
    GameHandler* gh = nullptr;
    BusResetSystem* reset = nullptr;
    std::vector<GameObject*> pts;
};

TEST_F(BusReset, PicksTheNearestPointAndFacesTheOneAfterIt) {
    const struct {
        const char* what;
        Vector3 bus;
        int lands, faces;  // -1: keeps its heading
    } cases[] = {
        {"nearest B", {22, 0, 30}, 1, 2},
        {"nearest A", {-5, 0, 8}, 0, 1},
        {"tie of A and B: the earlier", {10, 0, 5}, 0, 1},
        // The scan last set C (B's successor), straight below the landing: no turn.
        {"nearest the last, C", {45, 0, -12}, 2, -1},
    };
    Route({0, 1, 2});
    EXPECT_EQ(reset->player.get(), bus) << "found by its tag at the start";
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared so that no case can pass on the point a previous one left behind.
        reset->NextPoint = nullptr;
        At(c.bus);
        EXPECT_EQ(reset->resetPoint(), pts[size_t(c.lands)]);
        reset->ResetBus();
        Vector3 expected = pts[size_t(c.lands)]->transform().position() + Vector3(0, 2, 0);
        EXPECT_NEAR(glm::length(bus->transform().position() - expected), 0.0f, 1e-4f);
        Vector3 f = bus->transform().forward();
        if (c.faces < 0) {
            EXPECT_NEAR(f.z, -1.0f, 1e-3f) << "still facing the way it came";
        } else {
            // Measured from the raised landing, so the bus also has to pitch down. From above B to
            // C the direction is (20, -2, 0); a level heading would reach a dot product of only
            // about 0.995 and miss the limit.
            Vector3 to = glm::normalize(pts[size_t(c.faces)]->transform().position() - expected);
            EXPECT_GT(glm::dot(f, to), 0.999f);
        }
    }
}

// Whenever the scan finds a nearer point it stores that point's successor. From x = 45, A stores
// B, then B stores C, and C is nearest but has no successor, so C stays.
TEST_F(BusReset, NextPointKeepsTheLastScanWhenTheNearestIsLast) {
    Route({0, 1, 2});
    At({45, 0, 0});
    reset->resetPointRotation();
    EXPECT_EQ(reset->NextPoint.get(), pts[2]);
    // Route order C, A with the bus by A: C was the best first, so the scan gave A.
    Route({2, 0});
    // B is not on this route, so finding A afterwards proves that the scan wrote the field.
    reset->NextPoint = pts[1];
    At({-3, 0, 0});
    reset->resetPointRotation();
    EXPECT_EQ(reset->NextPoint.get(), pts[0]);
    // A lone point has no successor: what an earlier reset chose stays.
    Route({0});
    reset->NextPoint = pts[1];
    reset->resetPointRotation();
    EXPECT_EQ(reset->NextPoint.get(), pts[1]);
}

// Route is not called here, so the list is empty and a reset must leave the position alone.
TEST_F(BusReset, WithoutPointsTheBusStaysPut) {
    At({5, 1, 5});
    reset->ResetBus();
    EXPECT_NEAR(glm::length(bus->transform().position() - Vector3(5, 1, 5)), 0.0f, 1e-5f);
}

TEST_F(BusReset, TheZoneSendsOnlyThePlayersBusBackAndClearsTrafficWhereItLands) {
    auto* traffic = Make("TrafficSystem")->AddComponent<TrafficSystem>();
    traffic->SetLanes(TrafficSystem::GridLanes(2, 200.0f));
    traffic->recycle = false;
    Frame();
    Vector3 lanePoint = traffic->lanes()[0].points[0];
    // Moves A onto the start of a lane, so the car spawned there stands exactly where the bus will
    // land.
    pts[0]->transform().SetPosition(lanePoint);
    Route({0, 1, 2});
    ASSERT_NE(traffic->SpawnCar(0, 0), nullptr);
    auto* zone = Make("ResetZone")->AddComponent<busway::autoReset>();

    // Starts the bus 30 units off, so that a reset shows up as a clear move. The zone's callback
    // is then called by hand, without waiting for physics to detect an overlap.
    At(lanePoint + Vector3(0, 0, 30));
    GameObject* other = Make("Car");
    other->tag = "Traffic";
    zone->OnTriggerEnter(*other->AddComponent<BoxCollider>());
    EXPECT_NEAR(bus->transform().position().z, lanePoint.z + 30, 1e-4f) << "a traffic car is not the bus";
    EXPECT_EQ(traffic->activeCarCount(), 1);

    // The bus's collider sits below its tagged body.
    bus->AddComponent<Rigidbody>();
    // This child carries no "Player" tag of its own, so the zone has to get from the collider to
    // the bus above it.
    GameObject* body = Make("Body", &bus->transform());
    Frame();
    zone->OnTriggerEnter(*body->AddComponent<BoxCollider>());
    EXPECT_NEAR(glm::length(bus->transform().position() - (lanePoint + Vector3(0, 2, 0))), 0.0f, 1e-3f);
    EXPECT_EQ(traffic->activeCarCount(), 0) << "the car where the bus lands is gone";
}

TEST_F(BusReset, RoutePointsArriveFromTheChainTwoSecondsIn) {
    GameObject* chain = Make("ResetRoute");
    for (GameObject* p : pts) p->transform().SetParent(&chain->transform());
    auto* line = chain->AddComponent<busway::CreateLine>();
    // Fills Path from the chain's children. Their order must survive, as the points are compared
    // one by one at the end.
    line->DetectChild();
    ASSERT_EQ(line->Path.size(), 3u);
    Advance(1.9f);
    EXPECT_TRUE(reset->points.empty());
    Advance(0.2f);
    ASSERT_EQ(reset->points.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(reset->points[i].get(), pts[i]);
}

}  // namespace
