/*
 * Loads each driving scene by name, runs a frame, and checks the built object tree by looking
 * objects up by path. The lookup searches the loaded scenes, so a test has to load its scene
 * before it asks for a path. Most checks are about structure: which objects exist, how many
 * children they have and in what order. The last test also runs the scene for many frames and
 * watches the junction lights change.
 */
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "content/prefabs/Bus.h"
#include "engine/render/Camera.h"
#include "engine/traffic/TrafficSystem.h"
#include "game/road/JunctionLights.h"
#include "game/road/TrafficLightStatus.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {
// Any object by path, hidden ones included.
Transform* At(const std::string& path) {
    // For "GameHandler/buses" the slash is at 11, so the root must be named "GameHandler" and
    // "buses" is searched below it. Without a slash, substr(0, npos) is the whole path and the
    // root itself is the answer.
    size_t slash = path.find('/');
    for (Scene* s : Engine::Get().loadedScenes())
        for (GameObject* r : s->GetRootGameObjects()) {
            if (r->name != path.substr(0, slash)) continue;
            if (slash == std::string::npos) return &r->transform();
            // A miss here doesn't end the search: a later root of the same name, in this scene or
            // the next, may still hold the child.
            if (Transform* t = r->transform().Find(path.substr(slash + 1))) return t;
        }
    return nullptr;
}

class DrivingScenes : public SceneFixture {
protected:
    // A failed ASSERT returns from this helper only, so the calling test still runs on after a
    // failed load.
    void Load(const std::string& name) {
        busway::content::RegisterAllScenes();
        SceneManager::LoadScene(name);
        Frame();
        ASSERT_EQ(SceneManager::GetActiveScene().name, name);
    }
    // EXPECT rather than ASSERT, so one run reports each missing path by name.
    void ExpectAll(const std::vector<std::string>& paths) {
        for (auto& p : paths) EXPECT_NE(At(p), nullptr) << p;
    }
};
}  // namespace

TEST_F(DrivingScenes, CareerHoldsStationsRoutesAndBuses) {
    Load("CarrerMode");
    for (int i = 0; i < 4; ++i) {
        std::string st = "GameHandler/Station/Station" + std::to_string(i) + "/";
        ExpectAll({st + "startPoint", st + "Paths", st + "Passegers", st + "StartPoint", st + "DestinationPoint"});
        Transform* pax = At(st + "Passegers");
        ASSERT_NE(pax, nullptr);
        EXPECT_GE(pax->childCount(), 4);
        Transform* dest = At(st + "DestinationPoint");
        ASSERT_NE(dest, nullptr);
        EXPECT_FALSE(dest->gameObject()->activeSelf()) << "arrival zones wait for a job";
    }
    const char* ids[] = {"DubaiAbuDhabi", "AbuDhabiDubai", "AbuDhabiSharjah", "SharjahDubai", "DubaiSharjah", "SharjahAbuDhabi",
                         "AjmanSharjah", "AjmanAbuDhabi", "AjmanDubai", "DubaiAjman", "AbuDhabiAjman", "SharjahAjman"};
    Transform* ins = At("GameHandler/PathInstruction");
    ASSERT_NE(ins, nullptr);
    // Must stay fatal: the loop below reads children 0 to 11 by index.
    ASSERT_EQ(ins->childCount(), 12);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(ins->GetChild(i)->gameObject()->name, ids[i]) << "instruction order";

    Transform* buses = At("GameHandler/buses");
    ASSERT_NE(buses, nullptr);
    EXPECT_EQ(buses->childCount(), busway::content::BusModelCount());
    for (Transform* b : buses->children()) EXPECT_EQ(b->gameObject()->tag, "Player");
    ExpectAll({"Canvas", "Main Camera"});
    EXPECT_TRUE(TrafficSystem::Instance);
}

TEST_F(DrivingScenes, CourtesyHoldsStopsWithPassengersAndAMiniMap) {
    Load("CourtesyModeNew");
    Transform* stops = At("GameHandler/BusStops");
    ASSERT_NE(stops, nullptr);
    EXPECT_GE(stops->childCount(), 12);
    for (Transform* s : stops->children()) {
        Transform* pax = s->Find("Passengers");
        ASSERT_NE(pax, nullptr) << s->gameObject()->name;
        int people = 0;
        // rfind with position 0 matches only at the start of the name, so children named "Spot..."
        // count 0 and the others count 1 as people.
        for (Transform* c : pax->children()) people += c->gameObject()->name.rfind("Spot", 0) == 0 ? 0 : 1;
        EXPECT_EQ(people, 4) << s->gameObject()->name;
        EXPECT_NE(s->Find("PickUpArea/CityBusStopPickUp/resetPos"), nullptr);
    }
    ExpectAll({"GameHandler/FinalStation", "GameHandler/StartPoint", "GameHandler/buses", "Canvas", "MiniMapCamera"});
    auto* cam = At("MiniMapCamera")->gameObject()->GetComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->targetTexture) << "the mini-map draws into a texture the HUD shows";
}

TEST_F(DrivingScenes, FreeDriveStarts) {
    Load("GamePlay");
    ExpectAll({"GameHandler/buses", "Canvas", "Main Camera"});
}

// Every junction with lights gives green to one axis at a time, and the bus's green lock holds
// its approach green and the crossing approaches red until it ends.
TEST_F(DrivingScenes, JunctionLightsNeverShowCrossingGreensAndHoldForTheBus) {
    for (const char* scene : {"CarrerMode", "CourtesyModeNew"}) {
        SCOPED_TRACE(scene);
        Load(scene);
        Advance(1.0f);  // the lights have restarted together
        auto junctions = FindObjectsOfType<busway::JunctionLights>(false);
        ASSERT_FALSE(junctions.empty());
        for (auto* j : junctions)
            for (auto& a : j->approaches)
                for (auto& b : j->approaches) {
                    // The absolute value makes approaches that face each other (dot -1) count as
                    // one axis, like an approach paired with itself (dot 1). Crossing at a right
                    // angle gives about 0.
                    float dot = std::fabs(glm::dot(a.light->transform().forward(), b.light->transform().forward()));
                    if (a.phase == b.phase) EXPECT_GT(dot, 0.9f) << "a phase is one axis";
                    else EXPECT_LT(dot, 0.9f) << "crossing approaches have their own phases";
                }
        busway::JunctionLights* j = junctions.front();
        busway::JunctionLights::Approach* held = nullptr;
        // With several greens the last one is kept; any of them will do, as the checks below
        // compare phases.
        for (auto& a : j->approaches)
            if (a.green->activeSelf()) held = &a;
        ASSERT_NE(held, nullptr);
        auto* lock = held->zone->GetComponent<busway::TrafficLightStatus>();
        ASSERT_NE(lock, nullptr);
        bool crossing = false, dropped = false;
        // 2400 frames, the 40 s of the message at 60 frames a second. Failures are gathered in
        // flags and reported once after the loop, not on each frame.
        for (int f = 0; f < 60 * 40; ++f) {
            lock->oneTime = true;  // the bus stays in the zone, seen there on green
            Frame();
            for (auto* k : junctions) crossing = crossing || k->CrossingGreens();
            dropped = dropped || !held->green->activeSelf();
            for (auto& a : j->approaches)
                if (a.phase != held->phase && !a.red->activeSelf()) dropped = true;
        }
        EXPECT_FALSE(dropped) << "held green, crossing approaches red, for 40 s";
        lock->oneTime = false;
        bool turned = false;
        // Allows up to 960 frames for the change and stops at the first crossing green. The
        // crossing flag carries over from the hold, so its check covers both loops.
        for (int f = 0; f < 60 * 16 && !turned; ++f) {
            Frame();
            for (auto* k : junctions) crossing = crossing || k->CrossingGreens();
            for (auto& a : j->approaches) turned = turned || (a.phase != held->phase && a.green->activeSelf());
        }
        EXPECT_TRUE(turned) << "after the lock the cycle goes on to the crossing approaches";
        EXPECT_FALSE(crossing);
        // Renews the fixture by hand so the second scene starts fresh. Setting up again after
        // tearing down keeps the pair balanced for the teardown gtest runs at the end.
        TearDown();
        SetUp();
    }
}
