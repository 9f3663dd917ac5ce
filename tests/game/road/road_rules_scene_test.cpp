/*
 * Checks how the authored scenes are put together, rather than how the rules behave. Each test
 * loads a real scene by name, collects components from it and compares their links, counts and
 * places in the hierarchy. Only the junction test lets time run, to watch the light cycles against
 * each other. Several tests first require that something was found, because a loop over an empty
 * list would pass without checking anything.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>

#include "../../support/SceneFixture.h"
#include "content/Scenes.h"
#include "engine/app/Application.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/level/GameHandler.h"
#include "game/road/ActiveFuelStation.h"
#include "game/road/FuelStationSystem.h"
#include "game/road/OverspeedingFine.h"
#include "game/road/RoadZones.h"
#include "game/road/StartCheckingSppedLimit.h"
#include "game/road/TrafficLightStatus.h"
#include "game/road/VehcileInspectionCheckList.h"
#include "game/state/SaveData.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The road rules as the authored driving scenes carry them.
class RoadRulesScene : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        busway::SaveData::Instance = std::make_shared<busway::SaveData>();
        // Cleared so that an instance found after Load belongs to the loaded scene.
        busway::GameHandler::Instance = nullptr;
    }
    void TearDown() override {
        SceneFixture::TearDown();
        busway::GameHandler::Instance = nullptr;
    }
    // Runs a frame before checking the name, so the scene has had its first update when the test
    // goes on. A failed ASSERT here returns from Load only, not from the calling test.
    void Load(const std::string& name) {
        busway::content::RegisterAllScenes();
        SceneManager::LoadScene(name);
        Frame();
        ASSERT_EQ(SceneManager::GetActiveScene().name, name);
    }
};

TEST_F(RoadRulesScene, EveryCheckpostFinesTwoHundredAndWaitsHiddenForItsSpeedZone) {
    Load("CarrerMode");
    // The true argument includes inactive objects, without which the hidden checkposts would not
    // be found.
    auto posts = FindObjectsOfType<busway::OverspeedingFine>(true);
    auto zones = FindObjectsOfType<busway::StartCheckingSppedLimit>(true);
    ASSERT_FALSE(posts.empty());
    ASSERT_EQ(zones.size(), posts.size());
    for (auto* p : posts) {
        EXPECT_EQ(p->fine, 200) << p->gameObject()->transform().parent()->gameObject()->name;
        EXPECT_TRUE(p->ClosingBarrier);
        EXPECT_FALSE(p->gameObject()->activeInHierarchy());
    }
    for (auto* z : zones) {
        const std::string& name = z->gameObject()->transform().parent()->gameObject()->name;
        ASSERT_TRUE(z->currentPoliceStop) << name;
        EXPECT_TRUE(z->speedLimit == 60 || z->speedLimit == 80 || z->speedLimit == 100) << name;
        // The same carriageway: each stands under its socket, "speedLimit_<kmh>_<road>" and
        // "checkpost_<road>".
        const std::string& zoneSocket = z->gameObject()->transform().parent()->parent()->gameObject()->name;
        // The zone's socket is two levels above it, the checkpost's only one. With "checkpost_A"
        // the road is "A", and "speedLimit_60_A" matches because it ends with "_A". The underscore
        // in the comparison keeps road "1" from matching a socket that ends in "_11".
        const std::string& postSocket = z->currentPoliceStop->transform().parent()->gameObject()->name;
        EXPECT_EQ(z->currentPoliceStop->name, "Checkpost");
        ASSERT_EQ(postSocket.rfind("checkpost_", 0), 0u) << postSocket;
        std::string road = postSocket.substr(std::string("checkpost_").size());
        EXPECT_TRUE(zoneSocket.ends_with("_" + road)) << zoneSocket << " / " << postSocket;
    }
}

TEST_F(RoadRulesScene, TheFuelPanelAndTheBusCheckAreWired) {
    Load("CarrerMode");
    auto* gh = busway::GameHandler::Instance.get();
    ASSERT_NE(gh, nullptr);
    auto* fuel = gh->FuelStationPanel->GetComponent<busway::FuelStationSystem>();
    ASSERT_NE(fuel, nullptr);
    EXPECT_TRUE(fuel->FuelIndicator && fuel->FuelAmount && fuel->FuelCost && fuel->BuyBtnText && fuel->FuelSlider);
    auto stations = FindObjectsOfType<busway::ActiveFuelStation>(true);
    ASSERT_FALSE(stations.empty());
    for (auto* s : stations) EXPECT_TRUE(s->FuelStationIcon);
    auto* check = gh->BusCheckPanel->GetComponent<busway::VehcileInspectionCheckList>();
    ASSERT_NE(check, nullptr);
    // One row of the check takes an entry from each list at the same index, so the three sizes
    // must agree.
    EXPECT_EQ(check->Icons.size(), 6u);
    EXPECT_EQ(check->IconName.size(), 6u);
    EXPECT_EQ(check->Checkmark.size(), 6u);
    EXPECT_TRUE(check->tutorailPanel);
}

// Crossing approaches of one junction never show green together, through a whole cycle.
TEST_F(RoadRulesScene, CrossingApproachesOfAJunctionTakeTurns) {
    for (const char* scene : {"CarrerMode", "CourtesyModeNew"}) {
        Load(scene);
        auto lights = FindObjectsOfType<busway::TrafficLightStatus>(true);
        ASSERT_GT(lights.size(), 4u) << scene;
        std::vector<std::pair<busway::TrafficLightStatus*, busway::TrafficLightStatus*>> crossing;
        // Starting j at i + 1 visits each pair once and never pairs a light with itself.
        for (size_t i = 0; i < lights.size(); ++i)
            for (size_t j = i + 1; j < lights.size(); ++j) {
                Transform& a = lights[i]->gameObject()->transform();
                Transform& b = lights[j]->gameObject()->transform();
                if (glm::length(a.position() - b.position()) > 50.0f) continue;
                // The absolute value treats opposite directions like equal ones: facing or
                // parallel approaches give about 1 and may share green, while a right angle gives
                // 0. Below 0.5 the directions are 60 to 120 degrees apart, which counts as
                // crossing.
                float turn = std::fabs(glm::dot(a.forward(), b.forward()));
                if (turn < 0.5f) crossing.push_back({lights[i], lights[j]});
            }
        ASSERT_FALSE(crossing.empty()) << scene;
        // Without this count, lights that never turn green would pass, since no two could ever be
        // green together.
        int greens = 0;
        for (int step = 0; step < 60; ++step) {
            Advance(1.0f);
            for (auto [a, b] : crossing) {
                bool ga = a->Green && a->Green->activeSelf(), gb = b->Green && b->Green->activeSelf();
                greens += ga;
                EXPECT_FALSE(ga && gb) << scene << " at " << step << " s: " << a->gameObject()->transform().parent()->gameObject()->name
                                       << " / " << b->gameObject()->transform().parent()->gameObject()->name;
            }
        }
        EXPECT_GT(greens, 0) << scene;
    }
}

}  // namespace

namespace {

// Counts the object itself and its whole subtree: a matching root with one matching grandchild
// gives 2.
int CountNamed(GameObject* g, const std::string& name) {
    int n = g->name == name ? 1 : 0;
    for (Transform* ch : g->transform().children()) n += CountNamed(ch->gameObject(), name);
    return n;
}

// Compares two independent counts: objects with the name, found by walking the hierarchy, and
// components of type T sitting on such objects. A placed zone without its component makes wired
// smaller than placed. Requiring placed to be above zero keeps 0 == 0 from passing when the name
// is misspelt or the zones are absent.
template <class T> void ExpectEveryZoneWired(const std::string& name) {
    int placed = 0;
    for (GameObject* r : SceneManager::GetActiveScene().GetRootGameObjects()) placed += CountNamed(r, name);
    EXPECT_GT(placed, 0) << name;
    int wired = 0;
    for (T* c : FindObjectsOfType<T>(true)) wired += c->gameObject()->name == name ? 1 : 0;
    EXPECT_EQ(wired, placed) << name << " zones placed at world sockets get their component";
}

}  // namespace

TEST_F(RoadRulesScene, ZonesPlacedAtSocketsGetTheirComponents) {
    Load("CarrerMode");
    ExpectEveryZoneWired<busway::Annoucment>("Annoucment");
    ExpectEveryZoneWired<busway::DecreaseTraffic>("DecreaseTraffic");
    ExpectEveryZoneWired<busway::ActiveScene>("ActiveScene");
    ExpectEveryZoneWired<busway::ActivateLeaves>("ActivateLeaves");
}
