// Right of way at a junction: two to four cars on crossing, turning and oncoming ways, as full
// vehicles and as kinematic lane followers. Every car is through within a bound and no two
// ever overlap.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/traffic/TrafficSystem.h"
#include "engine/vehicle/VehicleController.h"
#include "traffic_fixture.h"

using namespace engine;

namespace {

// The middle junction of a 3 x 3 grid (100 m apart): four approaches, one lane each way.
// Directions by where a car comes from: S drives north (+Z), N south, W east (+X), E west.
enum Dir { S, N, W, E };
const Vector3 kMiddle{100, 0, 100};

struct CarSpec {
    Dir from;
    char turn;        // 's' straight on, 'l' left (across the oncoming lane), 'r' right
    float toLine;     // metres from the car's front to the line
    float speedKmh;
};

struct Case {
    const char* name;
    std::vector<CarSpec> cars;
    bool lights = false;  // the N-S axis green, E-W red (then the other way round)
};

Vector3 Heading(Dir d) {
    switch (d) {
        case S: return {0, 0, 1};
        case N: return {0, 0, -1};
        case W: return {1, 0, 0};
        default: return {-1, 0, 0};
    }
}

// Corners of a car's footprint: a 2D box test by separating axes.
bool Overlap(TrafficCar* a, TrafficCar* b, float shrink) {
    auto axes = [](TrafficCar* c, Vector3& f, Vector3& r) {
        f = c->transform()->forward();
        f.y = 0;
        f = glm::normalize(f);
        r = Vector3(f.z, 0, -f.x);
    };
    Vector3 fa, ra, fb, rb;
    axes(a, fa, ra);
    axes(b, fb, rb);
    Vector3 d = b->transform()->position() - a->transform()->position();
    d.y = 0;
    float ha = a->halfLength - shrink, wa = a->halfWidth - shrink, hb = b->halfLength - shrink, wb = b->halfWidth - shrink;
    for (Vector3 axis : {fa, ra, fb, rb}) {
        float pa = ha * std::fabs(glm::dot(fa, axis)) + wa * std::fabs(glm::dot(ra, axis));
        float pb = hb * std::fabs(glm::dot(fb, axis)) + wb * std::fabs(glm::dot(rb, axis));
        if (std::fabs(glm::dot(d, axis)) > pa + pb) return false;
    }
    return true;
}

class Junction : public TrafficScene, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        TrafficScene::SetUp();
        traffic->SetLanes(TrafficSystem::GridLanes(3, 100));
        traffic->recycle = false;
        traffic->center = kMiddle;
        if (GetParam()) {  // all kinematic
            traffic->fullRadius = -1.0f;
            traffic->kinematicRadius = -1.0f;
        } else {  // all full vehicles
            traffic->fullRadius = 1e6f;
            traffic->kinematicRadius = 1e6f + 15.0f;
        }
        Frame();
    }
    // The lane that arrives at the middle junction from `d`, and the lane leaving it.
    int Into(Dir d) const {
        for (size_t i = 0; i < traffic->lanes().size(); ++i) {
            const auto& pts = traffic->lanes()[i].points;
            Vector3 end = pts.back(), dir = glm::normalize(pts.back() - pts.front());
            if (glm::length(Vector3(end.x - kMiddle.x, 0, end.z - kMiddle.z)) < 12.0f && glm::dot(dir, Heading(d)) > 0.9f) return int(i);
        }
        return -1;
    }
    int OutOf(Vector3 heading) const {
        for (size_t i = 0; i < traffic->lanes().size(); ++i) {
            const auto& pts = traffic->lanes()[i].points;
            Vector3 start = pts.front(), dir = glm::normalize(pts.back() - pts.front());
            if (glm::length(Vector3(start.x - kMiddle.x, 0, start.z - kMiddle.z)) < 12.0f && glm::dot(dir, heading) > 0.9f) return int(i);
        }
        return -1;
    }
    int Connector(int from, int to) const {
        const auto& paths = traffic->paths();
        for (size_t p = traffic->lanes().size(); p < paths.size(); ++p)
            if (paths[p].from == from && paths[p].to == to) return int(p);
        return -1;
    }
};

Vector3 Turned(Dir d, char turn) {
    Vector3 h = Heading(d);
    Vector3 right(h.z, 0, -h.x);
    return turn == 's' ? h : turn == 'r' ? right : -right;
}

}  // namespace

TEST_P(Junction, EveryCarIsThroughInTimeAndNoneOverlaps) {
    const Case cases[] = {
        {"two straight on, crossing", {{S, 's', 6, 30}, {W, 's', 6, 30}}},
        {"left turn and the oncoming straight", {{S, 'l', 4, 25}, {N, 's', 8, 35}}},
        {"two left turns, oncoming", {{S, 'l', 3, 20}, {N, 'l', 3, 20}}},
        {"right turn and a straight into the same lane", {{S, 'r', 4, 20}, {E, 's', 6, 30}}},
        {"left turn and a right turn into the same lane", {{S, 'l', 3, 20}, {N, 'r', 3, 20}}},
        {"four straight on at once", {{S, 's', 3, 25}, {N, 's', 3, 25}, {W, 's', 3, 25}, {E, 's', 3, 25}}},
        {"four left turns at once", {{S, 'l', 2, 15}, {N, 'l', 2, 15}, {W, 'l', 2, 15}, {E, 'l', 2, 15}}},
        {"four standing at the lines", {{S, 's', 1, 0}, {N, 'l', 1, 0}, {W, 'r', 1, 0}, {E, 'l', 1, 0}}},
        {"straight, oncoming left, crossing right", {{S, 's', 10, 40}, {N, 'l', 5, 20}, {W, 'r', 5, 20}}},
        {"three from three sides, all left", {{S, 'l', 5, 25}, {W, 'l', 5, 25}, {N, 'l', 5, 25}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.name) + (GetParam() ? " (kinematic)" : " (full vehicles)"));
        SetUp();
        std::vector<TrafficCar*> cars;
        std::vector<int> targets;
        for (const CarSpec& s : k.cars) {
            int in = Into(s.from), out = OutOf(Turned(s.from, s.turn));
            ASSERT_GE(in, 0);
            ASSERT_GE(out, 0);
            int conn = Connector(in, out);
            ASSERT_GE(conn, 0);
            float len = traffic->paths()[size_t(in)].length;
            TrafficCar* c = traffic->SpawnOnPath(in, len - s.toLine - 2.2f, s.speedKmh);
            ASSERT_NE(c, nullptr);
            c->cruiseFactor = 1.0f;
            c->route = {conn, out};
            cars.push_back(c);
            targets.push_back(out);
        }
        std::vector<bool> through(cars.size(), false);
        float t = 0.0f;
        std::string overlapped;
        const float bound = 40.0f;
        while (t < bound) {
            Advance(0.1f);
            t += 0.1f;
            for (size_t i = 0; i < cars.size(); ++i) {
                if (through[i]) continue;
                TrafficCar* c = cars[i];
                if (c->path == targets[i] && c->along > c->halfLength + 6.0f) {
                    through[i] = true;
                    traffic->Despawn(c);
                }
            }
            for (size_t i = 0; i < cars.size(); ++i)
                for (size_t j = i + 1; j < cars.size(); ++j)
                    if (!through[i] && !through[j] && Overlap(cars[i], cars[j], GetParam() ? 0.0f : 0.05f) && overlapped.empty())
                        overlapped = "cars " + std::to_string(i) + " and " + std::to_string(j) + " at " + std::to_string(t) + " s";
            if (std::all_of(through.begin(), through.end(), [](bool b) { return b; })) break;
        }
        for (size_t i = 0; i < cars.size(); ++i) EXPECT_TRUE(through[i]) << "car " << i << " through within " << bound << " s";
        EXPECT_EQ(overlapped, "") << "no two cars ever overlap";
        EXPECT_EQ(traffic->recycledStuck(), 0);
        TearDown();
    }
}

// The lights take the junction's turns: while the N-S axis has green, a car from the east
// waits at its line, and it goes when its own green comes.
TEST_P(Junction, RedStopsTheCrossingApproachUntilItsGreen) {
    int s = Into(S), e = Into(E);
    int sLine = traffic->AddStopLine(s, int(traffic->lanes()[size_t(s)].points.size()) - 1);
    int eLine = traffic->AddStopLine(e, int(traffic->lanes()[size_t(e)].points.size()) - 1);
    traffic->SetStopLineRed(eLine, true);
    TrafficCar* a = traffic->SpawnOnPath(s, traffic->paths()[size_t(s)].length - 30.0f, 30);
    TrafficCar* b = traffic->SpawnOnPath(e, traffic->paths()[size_t(e)].length - 20.0f, 30);
    a->route = {Connector(s, OutOf(Heading(S)))};
    b->route = {Connector(e, OutOf(Heading(E)))};
    Advance(8.0f);
    EXPECT_NE(a->path, s) << "the green side went through";
    EXPECT_EQ(b->path, e) << "the red side waits";
    EXPECT_LT(b->speedKmh(), 1.0f);
    EXPECT_TRUE(b->atRed);
    EXPECT_FLOAT_EQ(b->standing, 0.0f) << "a stand at a red lamp is not counted";
    traffic->SetStopLineRed(sLine, true);
    traffic->SetStopLineRed(eLine, false);
    Advance(8.0f);
    EXPECT_NE(b->path, e) << "and goes on its green";
    EXPECT_LT(traffic->longestStand(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(FullAndKinematic, Junction, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Kinematic" : "Full"; });
