// The stations, routes and courtesy levels come from one table: with one more station and one
// more level in it, the career world, the menus and the courtesy scene build and wire without a
// miss, and the new station and level play.
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "content/world/World.h"
#include "engine/core/Scene.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Button.h"
#include "game/level/GameHandler.h"
#include "game/modes/CareerMap.h"
#include "game/modes/CarrerModeManager.h"
#include "game/modes/CourtesyModeLevels.h"
#include "game/modes/GameplayCarrerMode.h"
#include "game/modes/TakeJob.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoadManager.h"
#include "support/SceneFixture.h"
#include "support/WiringLog.h"

using namespace engine;
using namespace busway;

namespace {

constexpr int kNew = 4;

// The game's table with a fifth station on the west of the ring (between Ajman and Dubai), a
// card of Dubai's set sending the bus there, and an eleventh courtesy level.
CareerMap WithOneMore() {
    CareerMap m = GameCareerMap();
    m.stations.push_back({"Fujairah", "FUJAIRAH", {-1900, 0, 70, 1, 0}, {-230, 180, 0, -95},
                          {{{"Dubai", "90 KM", 0}, {"Ajman", "70 KM", 3}, {"Sharjah", "80 KM", 2}, {"Abu Dhabi", "230 KM", 1},
                            {"Dubai", "90 KM", -1}, {"Ajman", "70 KM", -1}, {"Sharjah", "80 KM", -1}}}});
    m.stations[0].jobCards[6] = {"Fujairah", "90 KM", kNew};
    for (int k = 0; k < kNew; ++k) {
        m.routes.push_back({kNew, k});
        m.routes.push_back({k, kNew});
    }
    m.courtesyLevels.push_back({3, 420, 900, 5});
    return m;
}

class OneMoreInTheTable : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        GameHandler::Instance = nullptr;
        CourtesyModeLevels::Instance = nullptr;
    }
    void TearDown() override {
        SceneFixture::TearDown();
        GameHandler::Instance = nullptr;
        CourtesyModeLevels::Instance = nullptr;
    }
    // Loads a scene as the game does, and reports every wiring miss.
    void Load(const std::string& scene, const char* mode) {
        SaveData::Instance->currentMode = mode;
        SaveLoadManager::SaveGame();
        WiringLog log;
        content::RegisterAllScenes();
        SceneManager::LoadScene(scene);
        Frame();
        Frame();
        for (const std::string& m : log.misses) ADD_FAILURE() << scene << ": " << m;
    }
    void Press(const std::string& op) {
        for (Button* b : FindObjectsOfType<Button>(true))
            if (b->onClick.Has(op)) {
                EXPECT_TRUE(b->interactable) << op;
                b->onClick.Invoke();
                Frame();
                return;
            }
        ADD_FAILURE() << "no button bound to " << op;
    }
    static SaveData Saved() {
        SaveLoadManager::LoadGame();
        return *SaveData::Instance;
    }
    UseCareerMap table_{WithOneMore()};
};

TEST_F(OneMoreInTheTable, TheCareerWorldHasTheNewStationWithRoutesToEveryOtherAndAJobToIt) {
    SaveData::Instance->sat1 = 0;
    Load("CarrerMode", "Carrer");
    auto* setUp = GameHandler::Instance ? GameHandler::Instance->GetComponent<GameplayCarrerMode>() : nullptr;
    ASSERT_NE(setUp, nullptr);

    // Its terminal: the start bay at the end of its access road, the arrival zone, the waiting passengers.
    ASSERT_EQ(setUp->Station.size(), 5u);
    const StationsData& st = setUp->Station[kNew];
    EXPECT_EQ(st.stationName, "FUJAIRAH");
    ASSERT_TRUE(st.startPoint && st.StartPoint && st.DestinationPoint);
    EXPECT_LT(glm::length(st.startPoint->transform().position() - Vector3(-2060, 0.6f, 0)), 60.0f);
    EXPECT_GT(st.DestinationPoint->transform().childCount(), 0);
    EXPECT_FALSE(st.Passegers.empty());

    // A route each way to every other station, drawn over the road from start bay to arrival zone.
    ASSERT_EQ(setUp->PathInstruction.size(), 20u);
    const CareerMap& map = TheCareerMap();
    for (int k = 0; k < kNew; ++k)
        for (CareerRoute r : {CareerRoute{kNew, k}, CareerRoute{k, kNew}}) {
            std::string id = map.RouteId(r);
            SCOPED_TRACE(id);
            int i = GameplayCarrerMode::InstructionIndex(id);
            ASSERT_GE(i, 0);
            EXPECT_EQ(setUp->PathInstruction[size_t(i)]->name, id);
            EXPECT_NE(setUp->PathInstruction[size_t(i)]->GetComponent<LineRenderer>(), nullptr);
            std::vector<Vector3> path = content::CareerRoutePath(r.from, r.to);
            ASSERT_GT(path.size(), 10u);
            Vector3 start = setUp->Station[size_t(r.from)].startPoint->transform().position();
            EXPECT_LT(glm::length(Vector3(path.front().x - start.x, 0, path.front().z - start.z)), 80.0f);
        }

    // From Dubai, a job card sends the bus to the new station.
    Advance(0.3f);
    setUp->CreateRoute();
    TakeJob* toNew = nullptr;
    for (const Routes& card : setUp->route)
        if (auto* job = card.TakeJob ? card.TakeJob->GetComponent<TakeJob>() : nullptr; job && job->id == kNew) toNew = job;
    ASSERT_NE(toNew, nullptr);
    toNew->ButtonClicked();
    EXPECT_EQ(Saved().currentPath, "DubaiFujairah");
    EXPECT_EQ(Saved().sat2, kNew);
    EXPECT_TRUE(st.DestinationPoint->activeSelf());
    EXPECT_TRUE(setUp->PathInstruction[size_t(GameplayCarrerMode::InstructionIndex("DubaiFujairah"))]->activeSelf());
}

TEST_F(OneMoreInTheTable, TheMenusOfferTheNewStationAndTheNewLevel) {
    SaveData::Instance->courtesyLevelUnlocked = 11;
    Load("MainMenu", "Carrer");
    auto* cm = FindObjectOfType<CarrerModeManager>(true);
    ASSERT_NE(cm, nullptr);
    ASSERT_EQ(cm->Countries.size(), 1u);
    ASSERT_EQ(cm->Countries[0].stations.size(), 5u);
    EXPECT_EQ(cm->Countries[0].stations[kNew]->name, "Fujairah");
    Press("CarrerModeManager.SelectStation(4)");
    EXPECT_EQ(Saved().sat1, kNew);
    EXPECT_EQ(Saved().currentPath, "Fujairah");

    Press("CourtesyModeManager.SelectLevel(10)");
    EXPECT_EQ(Saved().currentLevel, 10);
    EXPECT_EQ(Saved().currentMode, "Courtesy");
}

TEST_F(OneMoreInTheTable, TheNewCourtesyLevelPlaysWithItsOwnTargets) {
    SaveData::Instance->currentLevel = 10;
    Load("CourtesyModeNew", "Courtesy");
    auto* levels = CourtesyModeLevels::Instance.get();
    ASSERT_NE(levels, nullptr);
    ASSERT_EQ(levels->courtesyLevels.size(), 11u);
    Advance(0.5f);
    EXPECT_EQ(levels->currentLevel, 10);
    EXPECT_EQ(levels->totaltarget, 3);
    EXPECT_FLOAT_EQ(levels->time, 420.0f);
    EXPECT_EQ(Saved().routeReward, 900);
}

}  // namespace
