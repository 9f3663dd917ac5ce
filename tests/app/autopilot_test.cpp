#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Autopilot.h"
#include "app/AutopilotDriver.h"
#include "support/ProcessState.h"

using busway::app::AutopilotMode;
using busway::app::DriverPose;
using busway::app::DriverVehicle;
using busway::app::ParseAutopilotMode;
using busway::app::RoadRoute;
using busway::app::RouteFollower;
using engine::Vector3;

namespace {

// A bus as a bicycle: the steering turns the front wheels towards their limit at a limited
// rate, the pedals accelerate and brake it. Yaw 0 faces +z; right is +x.
struct Bicycle {
    Vector3 pos{0.0f};
    float yaw = 0.0f, speed = 0.0f, wheel = 0.0f;  // radians, m/s, degrees
    DriverVehicle v;
    DriverPose Pose() const {
        DriverPose p;
        p.position = pos;
        p.forward = Vector3(std::sin(yaw), 0, std::cos(yaw));
        p.right = Vector3(std::cos(yaw), 0, -std::sin(yaw));
        p.speed = speed * 3.6f;
        return p;
    }
    void Step(const busway::app::Pedals& in, float dt) {
        float target = in.steer * v.SteerLimit(speed * 3.6f);
        float maxTurn = 120.0f * dt;
        wheel += std::clamp(target - wheel, -maxTurn, maxTurn);
        speed = std::max(0.0f, speed + (in.gas * 1.6f - in.brake * 5.0f) * dt);
        yaw += speed / v.wheelbase * std::tan(wheel * 0.0174533f) * dt;
        pos += Vector3(std::sin(yaw), 0, std::cos(yaw)) * speed * dt;
    }
};

// Runs the follower until the bus rests (or time runs out); returns the worst sideways error.
float DriveToRest(RouteFollower& f, Bicycle& b, float cap, float stopAt, float* cornerSpeed = nullptr, Vector3 corner = {}) {
    float worst = 0.0f;
    for (int i = 0; i < 60 * 120; ++i) {
        auto p = f.Drive(b.Pose(), b.v, cap, stopAt);
        b.Step(p, 1.0f / 60.0f);
        worst = std::max(worst, f.Track(b.pos));
        if (cornerSpeed && glm::length(b.pos - corner) < 4.0f) *cornerSpeed = std::max(*cornerSpeed, b.speed * 3.6f);
        if (i > 120 && b.speed < 0.01f) break;
    }
    return worst;
}

}  // namespace

TEST(RouteFollower, FollowsABendSlowingForItAndStopsAtTheEnd) {
    RouteFollower f;
    f.SetPath({{0, 0, 0}, {0, 0, 150}, {150, 0, 150}});
    Bicycle b;
    float cornerSpeed = 0.0f;
    float worst = DriveToRest(f, b, 60.0f, -1.0f, &cornerSpeed, {0, 0, 150});
    // A bus turns no tighter than about 9 m, so a square corner costs it a couple of metres.
    EXPECT_LT(worst, 3.5f);
    EXPECT_LT(cornerSpeed, 30.0f) << "a right-angle bend is taken slowly";
    EXPECT_GT(cornerSpeed, 5.0f);
    EXPECT_LT(glm::length(b.pos - Vector3(150, 0, 150)), 1.5f);
}

TEST(RouteFollower, StopsAtAPointShortOfTheEndAndJoinsFromAside) {
    RouteFollower f;
    f.SetPath({{0, 0, 0}, {0, 0, 300}});
    Bicycle b;
    b.pos = {6, 0, 0};  // starts a lane's width off the line
    DriveToRest(f, b, 50.0f, 120.0f);
    EXPECT_NEAR(b.pos.z, 120.0f, 1.5f);
    EXPECT_LT(std::fabs(b.pos.x), 0.8f);
    EXPECT_NEAR(f.along(), 120.0f, 1.5f);
}

TEST(RouteFollower, TargetSpeedHonoursCapStopAndEmptyPath) {
    RouteFollower f;
    f.SetPath({{0, 0, 0}, {0, 0, 500}});
    EXPECT_NEAR(f.TargetSpeed(40.0f, -1.0f), 40.0f, 0.01f);
    EXPECT_LT(f.TargetSpeed(40.0f, 5.0f), 20.0f);
    EXPECT_EQ(f.TargetSpeed(40.0f, 0.0f), 0.0f);
    // Something 50 m behind the start, in line with the path, is not on it.
    float lat = 0.0f;
    EXPECT_EQ(f.Project({0, 0, -50}, &lat), 0.0f);
    EXPECT_NEAR(std::fabs(lat), 50.0f, 0.01f);
    RouteFollower none;
    none.SetPath({{1, 0, 1}, {1, 0, 1}});  // one point after duplicates go
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.Drive(DriverPose{}, DriverVehicle{}, 40.0f, -1.0f).brake, 1.0f);
}

// Four junctions on a 200 x 200 square, two-way roads round it.
static busway::content::world::RoadNetwork Square() {
    busway::content::world::RoadNetwork n;
    int a = n.AddNode("A", {0, 0, 0}, 6.0f), b = n.AddNode("B", {0, 0, 200}, 6.0f);
    int c = n.AddNode("C", {200, 0, 200}, 6.0f), d = n.AddNode("D", {200, 0, 0}, 6.0f);
    n.AddRoad("AB", a, b, 1, false);
    n.AddRoad("BC", b, c, 1, false);
    n.AddRoad("CD", c, d, 1, false);
    n.AddRoad("DA", d, a, 1, false);
    return n;
}

TEST(RoadRoute, GoesRoundTheBlockInsteadOfTurningBack) {
    auto n = Square();
    // On AB heading for B; the goal lies behind, on the same road, in the same direction.
    Vector3 from = n.LaneLine(0, 0, 0)[10], goal = n.LaneLine(0, 0, 0)[3];
    auto pts = RoadRoute(n, from, {0, 0, 1}, goal, {0, 0, 1});
    ASSERT_GT(pts.size(), 10u);
    EXPECT_LT(glm::length(pts.back() - goal), 1.0f);
    // It visits all four corners: up to B, over to C, down to D and back by A.
    for (Vector3 c : {Vector3(0, 0, 200), Vector3(200, 0, 200), Vector3(200, 0, 0), Vector3(0, 0, 0)}) {
        float nearest = 1e9f;
        for (auto& p : pts) nearest = std::min(nearest, glm::length(p - c));
        EXPECT_LT(nearest, 20.0f) << c.x << "," << c.z;
    }
    // Ahead on the same lane: straight there.
    auto direct = RoadRoute(n, goal, {0, 0, 1}, from, {0, 0, 1});
    ASSERT_FALSE(direct.empty());
    EXPECT_LT(glm::length(direct.back() - from), 1.0f);
    float len = 0.0f;
    for (size_t i = 1; i < direct.size(); ++i) len += glm::length(direct[i] - direct[i - 1]);
    EXPECT_LT(len, 75.0f);
}

TEST(AutopilotMode, Parses) {
    struct Case {
        const char* text;
        bool ok, career;
        int level, station;
    } cases[] = {{"career", true, true, 0, 0},       {"career:3", true, true, 0, 3},     {"career:4", false, false, 0, 0},
                 {"career:", false, false, 0, 0},    {"courtesy", true, false, 0, 0},    {"courtesy:7", true, false, 7, 0},
                 {"courtesy:10", false, false, 0, 0}, {"courtesy:", false, false, 0, 0}, {"courtesy:-1", false, false, 0, 0},
                 {"Career", false, false, 0, 0}};
    for (const auto& c : cases) {
        AutopilotMode m;
        auto err = ParseAutopilotMode(c.text, m);
        EXPECT_EQ(!err, c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(m.career, c.career) << c.text;
            EXPECT_EQ(m.level, c.level) << c.text;
            EXPECT_EQ(m.station, c.station) << c.text;
        }
    }
}

// The real program: a bad mode is a usage error; a bot that never gets to play gives up at the
// time bound with a failing exit code, saying what it waited for.
TEST(AutopilotRun, BadModeAndTheTimeBound) {
    namespace fs = std::filesystem;
    const fs::path dir = busway::testing::TestDataFolder();
    std::string base = std::string(BUSWAY_BINARY) + " --headless --data-dir " + dir.string();
    std::string log = (dir / "bot.out").string();
    int st = std::system((base + " --autopilot fly >" + log + " 2>&1").c_str());
    EXPECT_EQ(WEXITSTATUS(st), 2);
    st = std::system((base + " --scene Empty --autopilot courtesy --seconds 2 >" + log + " 2>&1").c_str());
    EXPECT_EQ(WEXITSTATUS(st), 1);
    std::stringstream out;
    out << std::ifstream(log).rdbuf();
    for (const char* line : {"waiting for scene Empty to pass", "gave up after 2 simulated seconds",
                             "was waiting for scene Empty to pass", "summary: gave up"})
        EXPECT_NE(out.str().find(line), std::string::npos) << line << "\n" << out.str();
}
