/*
 * Drives the courtesy level runner through a small hand-built scene on a simulated clock, and
 * checks its timer label, start sequence, failure, stop picks and handling of a bad saved level.
 * Scene tests save a level number first, then let Runner fill in the components, and only then
 * advance time, because the runner's data is set after it is added and must be complete before
 * frames run. Runner, level controller and save data sit behind static Instance pointers, which
 * the fixture clears or replaces for each test.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "game/hud/MiniMapManager.h"
#include "game/level/GameHandler.h"
#include "game/modes/CourtesyModeLevels.h"
#include "game/passengers/CityBusStopPickUp.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoadManager.h"
#include "support/SceneFixture.h"

using namespace engine;
using busway::CityBusStopPickUp;
using busway::CourtesyLevel;
using busway::CourtesyModeLevels;
using busway::GameHandler;
using busway::MiniMapManager;
using busway::SaveData;
using busway::SaveLoadManager;
namespace fs = std::filesystem;

namespace {

// The time is rounded to whole seconds before it is split, so 119.6 becomes 120 and then 2 minutes
// and 0 seconds. A value just below zero, such as -0.02, has to show without a minus sign.
TEST(CourtesyTimerLabel, RoundsWholeSecondsToMinutesAndSeconds) {
    const struct {
        float left;
        const char* shown;
    } cases[] = {
        {95.0f, "01:35"}, {85.0f, "01:25"}, {29.0f, "00:29"}, {240.0f, "04:00"},
        {150.0f, "02:30"},  // a minute and a half is not rounded up to the next minute
        {119.6f, "02:00"},  // never "01:60"
        {0.4f, "00:00"},   {-0.02f, "00:00"},
    };
    for (auto& c : cases) EXPECT_EQ(CourtesyModeLevels::FormatTime(c.left), c.shown) << c.left << " s left";
}

// The courtesy scene in small: the level controller with its fail panel, a bus, a start point,
// the stops and the level runner with its mini-map beside it.
class CourtesyLevelRun : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        SaveData::Instance = std::make_shared<SaveData>();
        GameHandler::Instance = nullptr;
        CourtesyModeLevels::Instance = nullptr;
        // A fixed seed makes the random stop picks repeat from run to run; the spare-stop test
        // needs it to get at least four different stops.
        Random::InitState(5);
        log = Debug::AddListener([this](Debug::Level, std::string_view t) { lines.emplace_back(t); });
        Build();
    }
    // A fresh scene, for each row of a table.
    void Rebuild() {
        // Pointers from the previous row, including the one Runner returned, must not be used
        // after this. The log listener stays registered; only the collected lines are emptied, so
        // a message from one row cannot satisfy the next.
        Engine::Get().ResetAll("Test");
        Time::Reset();
        GameHandler::Instance = nullptr;
        CourtesyModeLevels::Instance = nullptr;
        lines.clear();
        Build();
    }
    void Build() {
        handler = Make("GameHandler");
        gh = handler->AddComponent<GameHandler>();
        gh->LevelFailedPanel = Make("LevelFailedPanel");
        gh->LevelFailedPanel->SetActive(false);
        bus = Make("Bus");
        gh->currentBus = bus;
        start = Make("StartPoint");
        start->transform().SetPosition({30, 0.6f, -40});
        start->transform().SetRotation(Euler(0, 90, 0));
        stops = Make("BusStops");
    }
    void TearDown() override {
        // The listener holds a pointer to this fixture, so it has to go before the fixture does.
        Debug::RemoveListener(log);
        SceneFixture::TearDown();
        GameHandler::Instance = nullptr;
        CourtesyModeLevels::Instance = nullptr;
    }

    // The runner with ten copies of one level, over `stopCount` hidden stops.
    CourtesyModeLevels* Runner(CourtesyLevel level, int stopCount) {
        for (int i = 0; i < stopCount; ++i) Make("BusStop" + std::to_string(i), &stops->transform())->SetActive(false);
        map = handler->AddComponent<MiniMapManager>();
        auto* r = handler->AddComponent<CourtesyModeLevels>();
        // All ten slots hold the same level, so a test can vary the saved number and still know
        // the expected target, time and reward. Valid indexes are 0 to 9.
        r->courtesyLevels.assign(10, level);
        r->startPoint = start;
        r->timeTxt = Make("timeText")->AddComponent<Text>("00:00");
        r->passengerCount = Make("passengerCount")->AddComponent<Text>("0/0");
        for (Transform* s : stops->transform().children()) r->BusStops.emplace_back(s->gameObject());
        return r;
    }
    int ShownStops() const {
        int n = 0;
        for (Transform* s : stops->transform().children()) n += s->gameObject()->activeSelf();
        return n;
    }
    void SaveLevel(int level) {
        SaveData::Instance->currentLevel = level;
        SaveLoadManager::SaveGame();
    }

    int log = 0;
    std::vector<std::string> lines;
    GameObject *handler = nullptr, *bus = nullptr, *start = nullptr, *stops = nullptr;
    GameHandler* gh = nullptr;
    MiniMapManager* map = nullptr;
};

TEST_F(CourtesyLevelRun, StartSetsUpTheLevelThenCountsDownAfterFourSeconds) {
    SaveLevel(3);
    // The level reads as target 2, 100 seconds, reward 750 and 3 stop picks, which the checks
    // below meet again as totaltarget, 01:40, routeReward and three destinations.
    auto* r = Runner({2, 100, 750, 3}, 6);
    Advance(0.2f);
    EXPECT_EQ(ShownStops(), 0) << "nothing is picked before the quarter second";
    Advance(0.1f);
    EXPECT_EQ(r->currentLevel, 3);
    EXPECT_EQ(SaveData::Instance->routeReward, 750);
    SaveLoadManager::LoadGame();
    EXPECT_EQ(SaveData::Instance->routeReward, 750) << "the reward is saved";
    EXPECT_NEAR(glm::length(bus->transform().position() - Vector3(30, 0.6f, -40)), 0.0f, 1e-4f);
    EXPECT_NEAR(bus->transform().eulerAngles().y, 90.0f, 0.01f);
    EXPECT_EQ(r->totaltarget, 2);
    EXPECT_EQ(r->totalbusStopObtained, 0);
    ASSERT_EQ(map->destinations.size(), 3u);
    // Picks may repeat a stop, so three destinations can stand for fewer stops. The set keeps the
    // distinct ones, and their number has to match the stops shown.
    std::set<GameObject*> picked;
    for (auto& d : map->destinations) {
        ASSERT_TRUE(d);
        EXPECT_TRUE(d->activeSelf());
        picked.insert(d.get());
    }
    EXPECT_EQ(ShownStops(), int(picked.size()));
    EXPECT_EQ(CourtesyModeLevels::Instance.get(), r);

    EXPECT_FALSE(r->startTimer);
    // This reaches 4.2 s in all, and the next step 4.3 s. The four seconds are counted from the
    // picking at 0.25 s, so the timer starts at about 4.25 s.
    Advance(3.9f);
    EXPECT_FALSE(r->startTimer);
    EXPECT_EQ(r->timeTxt->text, "00:00");
    Advance(0.1f);
    EXPECT_TRUE(r->startTimer);
    r->Add();
    Frame();
    EXPECT_EQ(r->passengerCount->text, "4/8") << "four passengers a stop";
    EXPECT_EQ(r->timeTxt->text, "01:40");
}

TEST_F(CourtesyLevelRun, RunningOutOfTimeFailsTheLevelOnce) {
    SaveLevel(0);
    auto* r = Runner({2, 3, 500, 2}, 4);
    // With a limit of 3 s and a timer that starts at about 4.25 s, time runs out near 7.25 s: the
    // level still stands at 7.2 s and has failed at 7.4 s.
    Advance(4.3f + 2.9f);
    EXPECT_FALSE(gh->failed);
    Advance(0.2f);
    EXPECT_TRUE(gh->failed);
    EXPECT_TRUE(gh->LevelFailedPanel->activeSelf());
    EXPECT_FALSE(r->startTimer);
    EXPECT_EQ(r->timeTxt->text, "00:00");
}

TEST_F(CourtesyLevelRun, StopPicksNeverBreakTheLevel) {
    const struct {
        int picks, stops;
        size_t destinations;
    } cases[] = {
        {0, 5, 0},  // nothing shown; only Add() can serve it
        {7, 2, 7},  // more picks than stops: stops repeat
        {3, 0, 0},  // a scene without stops still counts down
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.picks) + " picks over " + std::to_string(c.stops) + " stops");
        Rebuild();
        SaveLevel(0);
        auto* r = Runner({1, 30, 500, c.picks}, c.stops);
        Advance(4.5f);
        EXPECT_EQ(map->destinations.size(), c.destinations);
        if (c.picks == 0) { EXPECT_EQ(ShownStops(), 0); }
        EXPECT_TRUE(r->startTimer);
        // The target here is 1, so this one call already meets it, and the step that closes spare
        // stops is also reached with no picks, repeated picks and no stops.
        r->Add();
        EXPECT_EQ(r->totalbusStopObtained, 1);
    }
}

// Picks run above the target. Once it is met the stops still waiting close as if never picked,
// so the bus is not held at one on its way to the final station; served stops stay.
TEST_F(CourtesyLevelRun, SpareStopsCloseOnceTheTargetIsMet) {
    SaveLevel(0);
    auto* r = Runner({2, 300, 500, 6}, 5);
    std::vector<CityBusStopPickUp*> zones;
    for (Transform* s : stops->transform().children()) {
        GameObject* area = Make("PickUpArea", s);
        auto* z = Make("CityBusStopPickUp", &area->transform())->AddComponent<CityBusStopPickUp>();
        z->onStopObtained.Connect(r, [r] { r->Add(); });
        zones.push_back(z);
    }
    bus->tag = "Player";
    Collider* body = bus->AddComponent<BoxCollider>();
    Advance(4.5f);
    const int picked = ShownStops();
    // Two stops are served below, so with fewer than three distinct picks there would be nothing
    // left to close.
    ASSERT_GE(picked, 4) << "the seed picks a spare stop or two";

    std::vector<GameObject*> served;
    auto serveOne = [&] {
        for (size_t i = 0; i < zones.size(); ++i) {
            GameObject* stop = stops->transform().children()[i]->gameObject();
            // A served stop stays active, so being shown is not enough to choose it; the served
            // list keeps a zone from being entered twice. The zones were made in child order, so
            // one index fits both lists.
            if (!stop->activeSelf() || std::find(served.begin(), served.end(), stop) != served.end()) continue;
            served.push_back(stop);
            zones[i]->OnTriggerEnter(*body);
            return;
        }
        FAIL() << "no shown stop left to serve";
    };
    serveOne();
    Frame();
    EXPECT_EQ(ShownStops(), picked) << "one served of two: the others still wait";
    serveOne();
    Frame();
    EXPECT_EQ(r->totalbusStopObtained, 2);
    EXPECT_EQ(r->passengerCount->text, "8/8");
    EXPECT_EQ(ShownStops(), 2) << "only the served stops stay";
    for (GameObject* s : served) EXPECT_TRUE(s->activeSelf());
    Advance(10.0f);
    EXPECT_EQ(r->totalbusStopObtained, 2);
}

TEST_F(CourtesyLevelRun, ASavedLevelOutOfRangePlaysTheNearestValidOneAndSaysSo) {
    for (auto [saved, played] : {std::pair{42, 9}, std::pair{-3, 0}}) {
        SCOPED_TRACE(saved);
        Rebuild();
        SaveLevel(saved);
        auto* r = Runner({2, 100, 500, 2}, 3);
        Advance(0.5f);
        EXPECT_EQ(r->currentLevel, played);
        EXPECT_EQ(r->totaltarget, 2);
        // Loading again shows that the corrected number was written to the save, not just used for
        // this run: 42 becomes 9 and -3 becomes 0.
        SaveLoadManager::LoadGame();
        EXPECT_EQ(SaveData::Instance->currentLevel, played);
        bool said = false;
        for (auto& l : lines) said |= l.find(std::to_string(saved)) != std::string::npos;
        EXPECT_TRUE(said) << "the log names the saved level";
    }
}

}  // namespace
