// A junction's lights take turns, and the bus's green lock holds its phase's green (and the
// crossing approaches' red) while it lasts; the cycle then goes on from where it stood.
#include <gtest/gtest.h>

#include <string>

#include "game/road/JunctionLights.h"
#include "game/road/TrafficLightStatus.h"
#include "road_fixture.h"

using namespace engine;
using busway::JunctionLights;
using busway::TrafficLightStatus;

namespace {

class JunctionLightsTest : public RoadFixture {
protected:
    void SetUp() override {
        RoadFixture::SetUp();
        lights = Make("JunctionLights")->AddComponent<JunctionLights>();
        lights->green = 4.0f;
        lights->yellow = 1.0f;
        lights->phases = 2;
        // Two approaches of each axis: 0 and 1 along one, 2 and 3 across.
        for (int i = 0; i < 4; ++i) {
            GameObject* light = Make("Light" + std::to_string(i));
            JunctionLights::Approach a;
            a.light = light;
            a.red = Make("Red", &light->transform());
            a.yellow = Make("Yellow", &light->transform());
            a.green = Make("Green", &light->transform());
            for (auto* lamp : {&a.red, &a.yellow, &a.green}) Make("Glow", &(*lamp)->transform());
            GameObject* zone = Make("SignalZone", &light->transform());
            auto* s = zone->AddComponent<TrafficLightStatus>();
            s->Red = a.red;
            s->Yellow = a.yellow;
            s->Green = a.green;
            status.push_back(s);
            a.zone = zone;
            a.phase = i / 2;
            a.onPhase = [this, i](int lit, float left) { heard.push_back(std::to_string(i) + ":" + std::to_string(lit) + "/" + std::to_string(int(std::lround(left)))); };
            lights->approaches.push_back(a);
        }
        Frame();
    }
    // The lamps of all four: R, Y or G each.
    std::string Shown() const {
        std::string s;
        for (auto& a : lights->approaches) s += a.green->activeSelf() ? 'G' : a.yellow->activeSelf() ? 'Y' : a.red->activeSelf() ? 'R' : '-';
        return s;
    }
    // Advances and checks at every frame that no two crossing approaches show green together.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) {
            Frame();
            if (lights->CrossingGreens()) crossingGreens = true;
        }
    }
    JunctionLights* lights = nullptr;
    std::vector<TrafficLightStatus*> status;
    std::vector<std::string> heard;
    bool crossingGreens = false;
};

}  // namespace

TEST_F(JunctionLightsTest, PhasesTakeTurnsAndTellEachChange) {
    EXPECT_EQ(Shown(), "GGRR");
    EXPECT_EQ(heard, (std::vector<std::string>{"0:2/4", "1:2/4", "2:0/5", "3:0/5"}));
    Run(4.1f);
    EXPECT_EQ(Shown(), "YYRR");
    Run(1.0f);
    EXPECT_EQ(Shown(), "RRGG");
    Run(5.0f);
    EXPECT_EQ(Shown(), "GGRR") << "round again";
    EXPECT_FALSE(crossingGreens);
}

TEST_F(JunctionLightsTest, TheBusGreenLockHoldsTheCrossingApproachesRedUntilItEnds) {
    Run(2.0f);
    status[0]->oneTime = true;  // the bus seen at light 0 on green
    Run(20.0f);
    EXPECT_EQ(Shown(), "GGRR") << "held green; the crossing approaches stay red";
    EXPECT_FALSE(crossingGreens);
    status[0]->oneTime = false;  // the bus has left the zone
    Run(0.1f);
    EXPECT_EQ(Shown(), "YYRR") << "the cycle goes on from the end of the green";
    Run(1.0f);
    EXPECT_EQ(Shown(), "RRGG");
    EXPECT_FALSE(crossingGreens);
}

TEST_F(JunctionLightsTest, AGreenLockGivesWayAfterTheLongestHold) {
    lights->maxHold = 6.0f;
    Run(3.0f);
    status[1]->oneTime = true;  // the bus at light 1, which never leaves
    Run(5.0f);
    EXPECT_EQ(Shown(), "GGRR");
    Run(2.5f);
    EXPECT_EQ(Shown(), "YYRR") << "after six seconds of holding";
    EXPECT_FALSE(status[1]->oneTime) << "the lock is released";
    Run(1.0f);
    EXPECT_EQ(Shown(), "RRGG");
    EXPECT_FALSE(crossingGreens);
}

TEST_F(JunctionLightsTest, AHiddenLightRestartsTheCycleWithTheOthers) {
    Run(6.0f);
    EXPECT_EQ(Shown(), "RRGG");
    lights->approaches[0].light->SetActive(false);
    Run(2.0f);
    lights->approaches[0].light->SetActive(true);
    Run(0.05f);
    EXPECT_EQ(Shown(), "GGRR") << "from the start of the cycle";
}
