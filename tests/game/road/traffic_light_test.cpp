/*
 * Tests how a stop-line zone reacts to a light, then how a light's own cycle runs and restarts.
 * For the zone, the lamps are set by hand in place of a cycle; a stay callback copies them to the
 * HUD or locks them on green, and the exit callback judges the lamp lit at that moment. The last
 * two tests build complete lights with timed cycles, where lengths are given as green, yellow,
 * red. Lamp states are compared as three digits in the order red, yellow, green.
 */
#include <gtest/gtest.h>

#include "content/props/TrafficLight.h"
#include "content/wiring/Wiring.h"
#include "game/road/SignalTimeCount.h"
#include "game/road/TrafficLightStatus.h"
#include "road_fixture.h"

using namespace engine;
using busway::SignalTimeCount;
using busway::TrafficLightStatus;
namespace content = busway::content;

namespace {

// A light's three lamps, each with its glow as first child, and the stop-line zone's status.
class TrafficLight : public RoadFixture {
protected:
    // No cycle drives this light, so a lamp changes only through Light or the status under test.
    // The closing frame lets the status start, which switches the glows off.
    void SetUp() override {
        RoadFixture::SetUp();
        GameObject* head = Make("Head");
        for (auto [lamp, name] : {std::pair{&red, "Red"}, std::pair{&yellow, "Yellow"}, std::pair{&green, "Green"}}) {
            *lamp = Make(name, &head->transform());
            Make("Glow", &(*lamp)->transform());
        }
        status = Make("SignalZone")->AddComponent<TrafficLightStatus>();
        status->Red = red;
        status->Yellow = yellow;
        status->Green = green;
        Light('G');
        Frame();
    }
    // The cycle shows one lamp: 'R', 'Y' or 'G'.
    void Light(char c) {
        red->SetActive(c == 'R');
        yellow->SetActive(c == 'Y');
        green->SetActive(c == 'G');
    }
    std::string Lamps() const { return Lit(red, yellow, green); }
    std::string Hud() const { return Lit(gh->Red.get(), gh->Yellow.get(), gh->Green.get()); }
    // "100" is red alone and "001" green alone; two lamps lit at once would show as two ones.
    static std::string Lit(GameObject* r, GameObject* y, GameObject* g) {
        std::string s;
        for (GameObject* o : {r, y, g}) s += o->activeSelf() ? '1' : '0';
        return s;
    }
    // Reads the red lamp's glow whichever lamp is lit. activeSelf ignores the parent, so the glow
    // can count as on while the red lamp itself is hidden.
    bool Glowing() const { return red->transform().GetChild(0)->gameObject()->activeSelf(); }

    GameObject *red = nullptr, *yellow = nullptr, *green = nullptr;
    TrafficLightStatus* status = nullptr;
};

TEST_F(TrafficLight, StartSwitchesTheGlowOff) {
    EXPECT_FALSE(Glowing());
    EXPECT_FALSE(green->transform().GetChild(0)->gameObject()->activeSelf());
}

TEST_F(TrafficLight, ABusThatArrivedOnGreenKeepsGreenWhileTheCycleTurnsRed) {
    status->OnTriggerStay(*busBox);
    EXPECT_TRUE(gh->Singal->activeSelf());
    EXPECT_EQ(Hud(), "001");
    EXPECT_TRUE(status->oneTime);
    EXPECT_TRUE(Glowing());
    // The first stay on green set oneTime. While it is set, each further stay puts the lamps back
    // to green: Light('R') gives "100", and the next call returns it to "001".
    for (char phase : {'Y', 'R'}) {
        Light(phase);
        status->OnTriggerStay(*busBox);
        EXPECT_EQ(Lamps(), "001") << phase;
        EXPECT_EQ(Hud(), "001") << phase;
    }
    status->OnTriggerExit(*busBox);
    EXPECT_EQ(Banner(), "");
    EXPECT_EQ(Cue(), "");
    EXPECT_FALSE(gh->Singal->activeSelf());
    EXPECT_FALSE(status->oneTime);
    EXPECT_FALSE(Glowing());
}

TEST_F(TrafficLight, LeavingOnRedBreaksTheSignalUnlessTheLightIsNotChecked) {
    struct Case {
        char entered, left;
        bool doNotCheck;
        bool broken;
    } cases[] = {{'Y', 'R', false, true}, {'R', 'R', false, true}, {'Y', 'R', true, false},
                 {'R', 'G', false, false}, {'Y', 'Y', false, false}};
    // The lamp at the exit decides, not the one at entry: R->R is a violation, R->G is not. The
    // banner and cue are cleared first because no time passes between cases and an earlier one
    // would still be showing.
    for (const Case& c : cases) {
        ClearBanner();
        status->doNotCheck = c.doNotCheck;
        Light(c.entered);
        status->OnTriggerStay(*busBox);
        Light(c.left);
        status->OnTriggerStay(*busBox);
        status->OnTriggerExit(*busBox);
        std::string where = std::string(1, c.entered) + "->" + c.left + (c.doNotCheck ? " unchecked" : "");
        EXPECT_EQ(Banner(), c.broken ? "YOU HAVE BROKEN THE SIGNEL!!!" : "") << where;
        EXPECT_EQ(Cue(), c.broken ? "CurrencyItemPurchase" : "") << where;
        EXPECT_FALSE(gh->Singal->activeSelf()) << where;
        // Breaking the signal brings a message and a sound but costs no coins.
        EXPECT_EQ(busway::SaveData::Instance->UserCoins, 1500) << where;
    }
    // The banner closes itself.
    Light('R');
    status->doNotCheck = false;
    status->OnTriggerExit(*busBox);
    Advance(3.1f);
    EXPECT_FALSE(gh->InstructionPanel->activeSelf());
}

TEST_F(TrafficLight, TrafficCarsAreNotMirroredButAnAlwaysGreenLightTurnsGreenForThem) {
    Light('R');
    status->OnTriggerStay(*carBox);
    EXPECT_FALSE(gh->Singal->activeSelf());
    EXPECT_EQ(Lamps(), "100");
    status->OnTriggerExit(*carBox);
    EXPECT_EQ(Banner(), "");

    // The same car that left the lamps and HUD alone on red now turns both green.
    status->alwaysGreen = true;
    status->OnTriggerStay(*carBox);
    EXPECT_EQ(Lamps(), "001");
    EXPECT_EQ(Hud(), "001");
}

TEST_F(TrafficLight, RedTimeCountsDownOnlyOnRedAndGoesBelowZero) {
    status->time = 2.0f;
    Advance(1.0f);  // green: held
    EXPECT_FLOAT_EQ(status->time, 2.0f);
    Light('R');
    Advance(3.0f);
    EXPECT_NEAR(status->time, -1.0f, 0.05f);
    struct Case {
        float time;
        const char* shown;
    } cases[] = {{12.0f, "12"}, {7.6f, "08"}, {0.3f, "00"}, {-1.0f, "-01"}, {-12.4f, "-12"}};
    // The time is rounded to whole seconds and padded to two digits, with the minus sign in front:
    // 7.6 gives "08" and -1 gives "-01". No time passes inside the loop, so the countdown cannot
    // shift the values.
    for (const Case& c : cases) {
        status->time = c.time;
        status->OnTriggerStay(*busBox);
        EXPECT_EQ(gh->signalTime->text, c.shown) << c.time;
        EXPECT_EQ(Hud(), "100");
    }
}

TEST_F(TrafficLight, WaitCountsTheRedTimeAndThenReleasesTheGreenLock) {
    status->OnTriggerStay(*busBox);
    ASSERT_TRUE(status->oneTime);
    // The lamp is green, where the countdown is normally held, so the fall to about 1 after one
    // second comes from the coroutine, which starts the time at 2. At 2.1 s it has ended and
    // cleared the lock.
    status->StartCoroutine(status->wait(2));
    Advance(1.0f);
    EXPECT_NEAR(status->time, 1.0f, 0.05f);
    EXPECT_TRUE(status->oneTime);
    Advance(1.1f);
    EXPECT_FALSE(status->oneTime);
    EXPECT_LE(status->time, 0.0f);
}

TEST_F(TrafficLight, SignalTimeCountSeedsTheCountdownsAndRestartsTheLightsTogether) {
    content::TrafficLightParts la = content::MakeTrafficLight(nullptr, {});
    content::TrafficLightParts lb = content::MakeTrafficLight(nullptr, {});
    content::AddLightCycle(la, {4, 1, 5});
    content::AddLightCycle(lb, {4, 1, 5});
    GameObject* a = la.root;
    GameObject* b = lb.root;
    Advance(4.5f);  // both yellow by now
    GameObject* counter = Make("SignalTimeCount");
    // Kept inactive until its lists are filled, since it acts on them when it starts.
    counter->SetActive(false);
    auto* count = counter->AddComponent<SignalTimeCount>();
    // The second entry has no TrafficLightStatus and checks that such an object does no harm.
    count->signalTimeCheck = {status->gameObject(), Make("NoStatus")};
    count->count = {9.0f, 3.0f};
    count->signals = {a, b};
    counter->SetActive(true);
    Frame();
    EXPECT_EQ(SignalTimeCount::Instance.get(), count);
    // The exact value survives the frame because the fixture's lamp is green and its countdown is
    // held.
    EXPECT_FLOAT_EQ(status->time, 9.0f);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    Advance(0.5f);
    for (GameObject* light : {a, b}) {
        ASSERT_TRUE(light->activeSelf());
        EXPECT_TRUE(content::FindDeep(light, "Green")->activeSelf());  // the cycle started over
        EXPECT_FALSE(content::FindDeep(light, "Yellow")->activeSelf());
    }
}

// A light's cycle can start anywhere in it, and tells each change with the seconds it lasts.
TEST_F(TrafficLight, ACycleStartingMidRedTellsEachPhaseWithItsLength) {
    content::TrafficLightParts parts = content::MakeTrafficLight(nullptr, {});
    GameObject* light = parts.root;
    std::vector<std::pair<int, float>> heard;
    content::AddLightCycle(parts, {4, 1, 5, 7.0f}, [&](int lit, float left) { heard.push_back({lit, left}); });
    light->SetActive(false);  // started over when shown, as the level does
    Frame();
    // Drops what the first run reported, leaving only the phases told after the restart.
    heard.clear();
    light->SetActive(true);
    Frame();
    // These names hide the fixture's own lamps and refer to the new light.
    GameObject* red = content::FindDeep(light, "Red");
    GameObject* green = content::FindDeep(light, "Green");
    // Green covers 0 to 4 s, yellow 4 to 5 and red 5 to 10, so a start at 7 leaves 3 s of red.
    // Green then follows at 3 s, yellow at 7 and red again at 8, which the looks at 3.1 and 8.1 s
    // catch.
    EXPECT_TRUE(red->activeSelf());  // 7 s in: red, for 3 s more
    Advance(3.1f);
    EXPECT_TRUE(green->activeSelf());
    Advance(5.0f);
    EXPECT_TRUE(red->activeSelf());
    // The first number is the lamp, 0 red, 1 yellow, 2 green. The first phase tells its remaining
    // time, the later ones their full length.
    const std::vector<std::pair<int, float>> expected = {{0, 3.0f}, {2, 4.0f}, {1, 1.0f}, {0, 5.0f}};
    ASSERT_EQ(heard.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(heard[i].first, expected[i].first) << i;
        EXPECT_NEAR(heard[i].second, expected[i].second, 1e-4f) << i;
    }
}

}  // namespace
