/*
 * Builds the road props (signals, barriers, stops, crossings, signs and trigger zones) and checks
 * what the game's wiring needs from them: objects of fixed names, zones on the right layer, arms
 * and trains that answer their animators, and sign textures with real lettering. Two table tests
 * cover the props broadly, one searching the tree by name with FindDeep, the other following the
 * pointers a maker returns; the later tests look closely at single props, many of them over
 * simulated time. LightCycle takes a traffic light through its phases and checks the lamps at set
 * moments.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/props/AccidentWarning.h"
#include "content/props/ActivityStation.h"
#include "content/props/AnimalCrossing.h"
#include "content/props/Announcement.h"
#include "content/props/BusStop.h"
#include "content/props/Checkpost.h"
#include "content/props/CityBooth.h"
#include "content/props/DirectionSign.h"
#include "content/props/FuelStation.h"
#include "content/props/Leaves.h"
#include "content/props/LevelCrossing.h"
#include "content/props/ResetZone.h"
#include "content/props/SceneSwitch.h"
#include "content/props/SchoolCrossing.h"
#include "content/props/SpeedLimit.h"
#include "content/props/StationTerminal.h"
#include "content/props/TollPlaza.h"
#include "content/props/TrafficDensity.h"
#include "content/props/TrafficLight.h"
#include "content/prefabs/road/RoadKit.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LensFlare.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "support/SceneFixture.h"

using namespace engine;
using namespace busway::content;
using road::FindDeep;

namespace {

using Maker = std::function<GameObject*(Transform*, const Placement&)>;

// One prop for the table test: its maker, brought to a common signature, and the names to look up
// below its root. Hidden names are checked for being switched off as well as for being there.
struct PropCase {
    const char* label;
    Maker make;
    std::vector<std::string> names;   // must exist (shown or hidden)
    std::vector<std::string> hidden;  // must exist and start hidden
    std::vector<std::string> zones;   // must carry a trigger BoxCollider
};

// Some makers return a struct and others a bare object, so the lambdas reduce the result to one
// root or zone. Names are matched exactly as spelled here, so a spelling can only change together
// with the prefab's.
std::vector<PropCase> Cases() {
    return {
        {"TrafficLight", [](Transform* p, const Placement& a) { return MakeTrafficLight(p, a).root; },
         {"Pole", "Head", "Green", "StopLine"}, {"Red", "Yellow"}, {"SignalZone"}},
        {"SpeedLimit", [](Transform* p, const Placement& a) { return MakeSpeedLimitZone(p, a, 80).root; },
         {"SpeedLimitSign"}, {}, {"StartCheckingSppedLimit"}},
        {"Checkpost", [](Transform* p, const Placement& a) { return MakeCheckpost(p, a).root; },
         {"Booth", "PoliceCar", "Police", "ClosingBarrier", "Barrier"}, {}, {"OverspeedingFine"}},
        {"FuelStation", [](Transform* p, const Placement& a) { return MakeFuelStation(p, a).root; },
         {"Canopy", "Pump0", "Pump1", "PriceSign", "FuelStationIcon"}, {}, {"ActiveFuelStation"}},
        {"TollPlaza", [](Transform* p, const Placement& a) { return MakeTollPlaza(p, a, 4).root; },
         {"Canopy", "Lane0", "Lane3", "Booth", "Barrier", "particles"}, {}, {"ToolPlaza"}},
        {"CityBooth", [](Transform* p, const Placement& a) { return MakeCityBooth(p, a).root; },
         {"Booth", "Barrier", "sprite"}, {"parkingPoint"}, {"CityToolBoth"}},
        {"ActivityStation", [](Transform* p, const Placement& a) { return MakeActivityArea(p, a).root; },
         {"BusStation", "Shelter", "Passengers", "particle"}, {}, {"CarrerModeActivity"}},
        {"ActivityArea", [](Transform* p, const Placement& a) { return MakeActivityAreaZone(p, a); }, {}, {},
         {"ActivityArea"}},
        {"BusStop", [](Transform* p, const Placement& a) { return MakeBusStop(p, a).root; },
         {"Shelter", "Bench", "SignPost", "Passengers", "Spot0", "Spot1", "Spot2", "Spot3", "particle", "PickUpArea",
          "resetPos"},
         {}, {"CityBusStopPickUp"}},
        {"Station", [](Transform* p, const Placement& a) { return MakeStationTerminal(p, a, "Sharjah").root; },
         {"Sharjah", "Canopy", "Bay0", "Bay2", "NameBoard", "StartMarker", "obj"}, {}, {"Active"}},
        {"AnimalCrossing", [](Transform* p, const Placement& a) { return MakeAnimalCrossing(p, a).root; },
         {"Animal0", "Animal1", "Animal2", "Route0", "Route2"}, {"cam"}, {"AnimalCrossingCutScene", "KidsCutSceneEnd"}},
        {"SchoolCrossing", [](Transform* p, const Placement& a) { return MakeSchoolCrossing(p, a).root; },
         {"Zebra", "SchoolSign", "Kid0", "Kid3", "Route3"}, {"cam"}, {"SchoolCrossingCutScene", "KidsCutSceneEnd"}},
        {"LevelCrossing", [](Transform* p, const Placement& a) { return MakeLevelCrossing(p, a).root; },
         {"Rails", "trainStick1", "trainStick2", "Lights", "ringsSound", "TrainSound", "train", "TrainStart", "TrainEnd"},
         {}, {"ActiveTrainArea", "TrainActivator"}},
        {"DirectionSign", [](Transform* p, const Placement& a) { return MakeDirectionSign(p, a, "AJMAN").root; }, {"Board"},
         {}, {"GiveDirection"}},
        {"Announcement", [](Transform* p, const Placement& a) { return MakeAnnouncementZone(p, a); }, {}, {},
         {"Annoucment"}},
        {"Density", [](Transform* p, const Placement& a) { return MakeTrafficDensityZone(p, a); }, {}, {},
         {"DecreaseTraffic"}},
        {"Leaves", [](Transform* p, const Placement& a) { return MakeLeavesZone(p, a).zone; }, {}, {"Leaves"},
         {"ActivateLeaves"}},
        {"SceneSwitch", [](Transform* p, const Placement& a) { return MakeSceneSwitchZone(p, a).zone; }, {}, {"scene"},
         {"ActiveScene"}},
        {"Reset", [](Transform* p, const Placement& a) { return MakeResetZone(p, a, 200.0f); }, {}, {}, {"ResetZone"}},
        {"AccidentWarning", [](Transform* p, const Placement& a) { return MakeAccidentWarning(p, a).root; },
         {"WarningSign", "Cone0"}, {}, {"AccidentPopUp"}},
    };
}

// The arm's far end (its last child) in world space.
Vector3 ArmTip(GameObject* arm) { return arm->transform().children().back()->position(); }

float Turned(const Quaternion& a, const Quaternion& b) { return 1.0f - std::abs(glm::dot(a, b)); }

class RoadProps : public SceneFixture {};

TEST_F(RoadProps, EveryPropBuildsItsNamedObjectsAndTriggerZones) {
    for (const PropCase& c : Cases()) {
        SCOPED_TRACE(c.label);
        GameObject* parent = Make("World");
        Placement at{{30, 0, 200}, 90.0f, 6.0f};
        GameObject* root = c.make(&parent->transform(), at);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->transform().parent(), &parent->transform());
        // A prop may set its root a little off the given point, but 2.5 is too little for one left
        // at the parent's origin to pass.
        EXPECT_NEAR(Distance(root->transform().position(), at.position), 0.0f, 2.5f);
        for (const auto& n : c.names) EXPECT_NE(FindDeep(root, n), nullptr) << n;
        for (const auto& n : c.hidden) {
            GameObject* g = FindDeep(root, n);
            ASSERT_NE(g, nullptr) << n;
            EXPECT_FALSE(g->activeSelf()) << n;
        }
        for (const auto& n : c.zones) {
            GameObject* z = FindDeep(root, n);
            ASSERT_NE(z, nullptr) << n;
            auto* box = z->GetComponent<BoxCollider>();
            ASSERT_NE(box, nullptr) << n;
            // A zone has to let vehicles through and report them, so a solid collider of the right
            // size isn't enough.
            EXPECT_TRUE(box->isTrigger()) << n;
            EXPECT_EQ(z->layer, road::kZoneLayer) << n;
            // Across a lane at least, tall enough for a bus.
            EXPECT_GE(box->size().x, 3.0f) << n;
            EXPECT_GE(box->size().y, 3.0f) << n;
        }
        Frame();  // wakes everything, hidden children included, without complaint
    }
}

// What a prefab hands the wiring is the object of the documented name inside the prop.
TEST_F(RoadProps, EachPrefabReturnsItsNamedPartsFromItsOwnTree) {
    using Part = std::pair<GameObject*, const char*>;
    struct Case {
        const char* label;
        // Gives the root and, for the returned parts, the name each object should begin with.
        std::function<std::pair<GameObject*, std::vector<Part>>()> make;
    };
    // The props are built with no parent and a default Placement. at() is used for spots and
    // walkers so that a short list throws instead of reading past its end.
    const std::vector<Case> cases = {
        {"traffic light", [] { auto p = MakeTrafficLight(nullptr, {});
             return std::pair{p.root, std::vector<Part>{{p.red, "Red"}, {p.yellow, "Yellow"}, {p.green, "Green"}, {p.zone, "SignalZone"}}}; }},
        {"checkpost", [] { auto p = MakeCheckpost(nullptr, {});
             return std::pair{p.root, std::vector<Part>{{p.closingBarrier, "ClosingBarrier"}, {p.barrier, "Barrier"}, {p.zone, "OverspeedingFine"}}}; }},
        {"speed limit", [] { auto p = MakeSpeedLimitZone(nullptr, {}, 60);
             return std::pair{p.root, std::vector<Part>{{p.zone, "StartCheckingSppedLimit"}}}; }},
        {"fuel", [] { auto p = MakeFuelStation(nullptr, {});
             return std::pair{p.root, std::vector<Part>{{p.zone, "ActiveFuelStation"}, {p.icon, "FuelStationIcon"}}}; }},
        {"toll", [] { auto p = MakeTollPlaza(nullptr, {}, 3);
             std::vector<Part> parts;
             for (const TollLane& l : p.lanes)
                 parts.insert(parts.end(), {{l.root, "Lane"}, {l.barrier, "Barrier"}, {l.zone, "ToolPlaza"}, {l.particles, "particles"}});
             return std::pair{p.root, parts}; }},
        {"city booth", [] { auto p = MakeCityBooth(nullptr, {});
             return std::pair{p.root, std::vector<Part>{{p.barrier, "Barrier"}, {p.zone, "CityToolBoth"}, {p.parkingPoint, "parkingPoint"}, {p.sprite, "sprite"}}}; }},
        {"activity", [] { auto p = MakeActivityArea(nullptr, {});
             return std::pair{p.root, std::vector<Part>{{p.busStation, "BusStation"}, {p.zone, "CarrerModeActivity"}}}; }},
        {"bus stop", [] { auto p = MakeBusStop(nullptr, {});
             return std::pair{p.root, std::vector<Part>{{p.passengers, "Passengers"}, {p.spots.at(3), "Spot3"}, {p.marker, "particle"}, {p.zone, "CityBusStopPickUp"}}}; }},
        {"station", [] { auto p = MakeStationTerminal(nullptr, {}, "Ajman");
             return std::pair{p.root, std::vector<Part>{{p.startMarker, "StartMarker"}, {p.arrival, "Active"}}}; }},
        {"animals", [] { auto p = MakeAnimalCrossing(nullptr, {});
             return std::pair{p.root, std::vector<Part>{{p.zone, "AnimalCrossingCutScene"}, {p.end, "KidsCutSceneEnd"}, {p.camera.cam, "cam"}, {p.camera.start, "camStart"}, {p.walkers.at(2).body, "Animal2"}, {p.walkers.at(2).route, "Route2"}}}; }},
        {"school", [] { auto p = MakeSchoolCrossing(nullptr, {});
             return std::pair{p.root, std::vector<Part>{{p.zone, "SchoolCrossingCutScene"}, {p.end, "KidsCutSceneEnd"}, {p.camera.end, "camEnd"}, {p.walkers.at(3).body, "Kid3"}, {p.walkers.at(3).route, "Route3"}}}; }},
        {"level crossing", [] { auto p = MakeLevelCrossing(nullptr, {});
             return std::pair{p.root, std::vector<Part>{{p.approach, "ActiveTrainArea"}, {p.zone, "TrainActivator"}, {p.train, "train"}, {p.stick1, "trainStick1"}, {p.stick2, "trainStick2"}, {p.rings, "ringsSound"}, {p.trainSound, "TrainSound"}}}; }},
        {"direction", [] { auto p = MakeDirectionSign(nullptr, {}, "AJMAN");
             return std::pair{p.root, std::vector<Part>{{p.zone, "GiveDirection"}}}; }},
        {"accident", [] { auto p = MakeAccidentWarning(nullptr, {});
             return std::pair{p.root, std::vector<Part>{{p.zone, "AccidentPopUp"}, {p.flares, "Flares"}}}; }},
        {"leaves", [] { auto p = MakeLeavesZone(nullptr, {});
             // This prop has no separate root: its zone is the top object, and the leaves must
             // hang below it.
             return std::pair{p.zone, std::vector<Part>{{p.leaves, "Leaves"}}}; }},
        {"scene switch", [] { auto p = MakeSceneSwitchZone(nullptr, {});
             return std::pair{p.zone, std::vector<Part>{{p.scene, "scene"}}}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto [root, parts] = c.make();
        ASSERT_NE(root, nullptr);
        for (auto [part, name] : parts) {
            ASSERT_NE(part, nullptr) << name;
            // rfind with position 0 is a starts-with test, so an object named Lane2 passes for
            // Lane.
            EXPECT_EQ(part->name.rfind(name, 0), 0u) << part->name << " for " << name;
            bool inside = false;
            // Climbs from the part towards the top of the scene and stops at root. The part itself
            // is tried first, so a part that is the root counts as inside.
            for (Transform* t = &part->transform(); t && !inside; t = t->parent()) inside = t == &root->transform();
            EXPECT_TRUE(inside) << name;
        }
    }
}

// The flares' hiss and the crossing's sounds come with the prefab, ready to play.
TEST_F(RoadProps, PropSoundsComeWithTheirClips) {
    auto accident = MakeAccidentWarning(nullptr, {});
    auto crossing = MakeLevelCrossing(nullptr, {});
    auto animals = MakeAnimalCrossing(nullptr, {});
    for (GameObject* g : {accident.flares, crossing.rings, crossing.trainSound, animals.zone}) {
        auto* src = g->GetComponent<AudioSource>();
        ASSERT_NE(src, nullptr) << g->name;
        EXPECT_TRUE(src->clip) << g->name;
    }
    EXPECT_TRUE(accident.flares->GetComponent<AudioSource>()->loop);
    EXPECT_FALSE(crossing.rings->GetComponent<AudioSource>()->loop);  // one ring per train
}

TEST_F(RoadProps, TrafficLightShowsOneLampAndEachLampLeadsWithItsGlow) {
    GameObject* light = MakeTrafficLight(nullptr, {}).root;
    int shown = 0;
    for (const char* n : {"Red", "Yellow", "Green"}) {
        GameObject* lamp = FindDeep(light, n);
        ASSERT_NE(lamp, nullptr);
        // Adds 1 for a lit lamp. At most one may be on; the cycle that AddLightCycle() provides
        // isn't attached here.
        shown += lamp->activeSelf();
        // The glow must be child 0, not just somewhere below the lamp; the count is checked first
        // so that GetChild(0) has something to return.
        ASSERT_GT(lamp->transform().childCount(), 0);
        EXPECT_NE(lamp->transform().GetChild(0)->gameObject()->GetComponent<LensFlare>(), nullptr) << n;
    }
    EXPECT_LE(shown, 1);
    // The zone lies before the stop line, on the right-hand side.
    Vector3 zone = FindDeep(light, "SignalZone")->transform().position();
    Vector3 line = FindDeep(light, "StopLine")->transform().position();
    // With the default Placement traffic runs towards +z, so a bus meets the zone first and then
    // the line.
    EXPECT_LT(zone.z, line.z);
    EXPECT_GT(zone.x, 0.0f);
}

TEST_F(RoadProps, BarrierArmsLiftOnOpenAndComeDownOnClose) {
    struct Arm {
        const char* label;
        // Builds a fresh prop for each arm, so the two sticks of the level crossing are both
        // tested from rest.
        std::function<GameObject*()> make;
        const char* name;
    };
    const std::vector<Arm> arms = {
        {"checkpost", [] { return MakeCheckpost(nullptr, {}).root; }, "Barrier"},
        {"toll", [] { return MakeTollPlaza(nullptr, {}, 2).root; }, "Barrier"},
        {"city booth", [] { return MakeCityBooth(nullptr, {}).root; }, "Barrier"},
        {"level crossing 1", [] { return MakeLevelCrossing(nullptr, {}).root; }, "trainStick1"},
        {"level crossing 2", [] { return MakeLevelCrossing(nullptr, {}).root; }, "trainStick2"},
    };
    for (const Arm& a : arms) {
        SCOPED_TRACE(a.label);
        GameObject* root = a.make();
        // The first match is enough for the toll plaza, where more than one lane has a Barrier.
        GameObject* arm = FindDeep(root, a.name);
        ASSERT_NE(arm, nullptr);
        auto* anim = arm->GetComponent<Animator>();
        ASSERT_NE(anim, nullptr);
        // The arm gets half a second to take its closed pose before that pose is recorded as the
        // reference.
        Advance(0.5f);
        const float down = ArmTip(arm).y;
        const Quaternion rest = arm->transform().localRotation;
        EXPECT_NEAR(down, arm->transform().position().y, 0.3f);  // lies flat while closed

        // Open and Close are separate bools kept opposite; both are written at each change so that
        // the arm isn't told to do both.
        anim->SetBool("Open", true);
        anim->SetBool("Close", false);
        Advance(2.0f);
        // A rotation alone can't tell up from down, so the height of the tip is what counts.
        EXPECT_GT(ArmTip(arm).y, down + 3.0f);  // lifted, not swung down into the road
        EXPECT_GT(Turned(rest, arm->transform().localRotation), 1e-3f);

        anim->SetBool("Open", false);
        anim->SetBool("Close", true);
        Advance(2.0f);
        EXPECT_NEAR(ArmTip(arm).y, down, 0.05f);
        Destroy(root);
        // The frame after Destroy() lets the removal take effect before the next prop is built.
        Frame();
    }
}

TEST_F(RoadProps, LevelCrossingSticksOpenOnTheTrainsTriggerAndStayOpen) {
    GameObject* root = MakeLevelCrossing(nullptr, {}).root;
    Advance(0.2f);
    for (const char* n : {"trainStick1", "trainStick2"}) {
        GameObject* arm = FindDeep(root, n);
        const float down = ArmTip(arm).y;
        // The sticks that follow a bool in the test above must also answer a trigger of the same
        // name. A trigger is used up by the transition, so the Open state has to hold by itself
        // for the three seconds.
        arm->GetComponent<Animator>()->SetTrigger("Open");
        Advance(3.0f);
        EXPECT_GT(ArmTip(arm).y, down + 3.0f) << n;
        EXPECT_EQ(arm->GetComponent<Animator>()->currentState(), "Open") << n;
    }
}

TEST_F(RoadProps, TrainWaitsUntilItsAnimatorIsEnabledThenRunsFromStartToEnd) {
    // 7.5 is the third Placement value and also the limit the track's ends must pass on both sides
    // of the road.
    GameObject* root = MakeLevelCrossing(nullptr, {{0, 0, 50}, 0, 7.5f}).root;
    GameObject* train = FindDeep(root, "train");
    auto* anim = train->GetComponent<Animator>();
    ASSERT_NE(anim, nullptr);
    // Enabling this animator is what starts the train, so a train built with it on would leave at
    // once.
    EXPECT_FALSE(anim->enabled());
    const Vector3 start = FindDeep(root, "TrainStart")->transform().position();
    const Vector3 end = FindDeep(root, "TrainEnd")->transform().position();
    // Its path crosses the road, which runs along z through the crossing.
    EXPECT_LT(start.x, -7.5f);
    EXPECT_GT(end.x, 7.5f);
    Advance(2.0f);
    EXPECT_NEAR(Distance(train->transform().position(), start), 0.0f, 0.01f);
    anim->SetEnabled(true);
    Advance(4.0f);
    const Vector3 mid = train->transform().position();
    EXPECT_GT(Distance(mid, start), 10.0f);
    EXPECT_LT(Distance(mid, end), Distance(start, end));
    Advance(10.0f);
    // Fourteen seconds in all are enough for the run, and the train must then be at the end, not
    // back at the start.
    EXPECT_NEAR(Distance(train->transform().position(), end), 0.0f, 0.01f);
}

// Records the tags of what enters a zone.
struct Probe : Component {
    std::vector<std::string> seen;
    // Keeps tags in the order of arrival, so front() is the first object that came in.
    void OnTriggerEnter(Collider& c) override { seen.push_back(c.gameObject()->tag); }
};

TEST_F(RoadProps, WalkersAreKidsWithAWalkAndReachTheEndZone) {
    for (bool animals : {true, false}) {
        SCOPED_TRACE(animals ? "animals" : "kids");
        GameObject* root = animals ? MakeAnimalCrossing(nullptr, {}).root : MakeSchoolCrossing(nullptr, {}).root;
        GameObject* walker = FindDeep(root, animals ? "Animal0" : "Kid0");
        ASSERT_NE(walker, nullptr);
        EXPECT_EQ(walker->tag, "Kid");
        GameObject* leg = FindDeep(walker, animals ? "LegFL" : "LegL");
        ASSERT_NE(leg, nullptr);
        const Quaternion still = leg->transform().localRotation;
        // Animals play a clip by name on the legacy Animation, while kids walk through an Animator
        // bool. Both must end up moving the leg.
        if (animals) {
            auto* anim = walker->GetComponent<Animation>();
            ASSERT_NE(anim, nullptr);
            ASSERT_NE(anim->GetClip("walk"), nullptr);
            EXPECT_TRUE(anim->Play("walk"));
        } else {
            auto* anim = walker->GetComponent<Animator>();
            ASSERT_NE(anim, nullptr);
            anim->SetBool("IsWalking", true);
            Advance(0.1f);
            EXPECT_EQ(anim->currentState(), "Walk");
        }
        Advance(0.15f);
        EXPECT_GT(Turned(still, leg->transform().localRotation), 1e-4f);

        // The route crosses the road and ends inside the end zone, which sees the walker.
        GameObject* route = FindDeep(root, "Route0");
        ASSERT_GE(route->transform().childCount(), 2);
        Transform* first = route->transform().GetChild(0);
        Transform* last = route->transform().GetChild(route->transform().childCount() - 1);
        EXPECT_GT(first->position().x, 0.0f);
        EXPECT_LT(last->position().x, -7.5f);
        auto* probe = FindDeep(root, "KidsCutSceneEnd")->AddComponent<Probe>();
        Advance(0.1f);
        // Nobody may be in the end zone yet; otherwise the entry found below wouldn't prove that
        // the walker set it off.
        EXPECT_TRUE(probe->seen.empty());
        // The walker is moved straight to the last point, and the time after it lets physics
        // report the overlap.
        walker->transform().SetPosition(last->position());
        Advance(0.2f);
        ASSERT_FALSE(probe->seen.empty());
        EXPECT_EQ(probe->seen.front(), "Kid");
        Destroy(root);
        Frame();
    }
}

TEST_F(RoadProps, FiredPickUpZoneTakesOnlyItsAreaWithIt) {
    GameObject* stop = MakeBusStop(nullptr, {{0, 0, 0}, 0, 7.5f}).root;
    GameObject* zone = FindDeep(stop, "CityBusStopPickUp");
    // Searched from the zone, so resetPos must lie beneath it and goes when the zone is destroyed.
    GameObject* reset = FindDeep(zone, "resetPos");
    ASSERT_NE(reset, nullptr);
    // The bus is put back on the road beside the kerb, facing along it.
    EXPECT_GT(reset->transform().position().x, 0.0f);
    EXPECT_LT(reset->transform().position().x, 7.5f);
    EXPECT_NEAR(reset->transform().position().y, 0.0f, 0.01f);
    EXPECT_GT(reset->transform().forward().z, 0.99f);
    Frame();
    // The zone's parent goes first and then the zone, which is already due to go with it, so the
    // second call must do no harm. Passengers, spots, marker and shelter have to hang outside that
    // parent to survive.
    Destroy(zone->transform().parent()->gameObject());
    Destroy(zone);
    Frame();
    EXPECT_EQ(FindDeep(stop, "CityBusStopPickUp"), nullptr);
    for (const char* n : {"Passengers", "Spot3", "particle", "Shelter"}) EXPECT_NE(FindDeep(stop, n), nullptr) << n;
}

TEST_F(RoadProps, SignTextIsPaintedUprightInTheForegroundColour) {
    const Color bg = Color::FromHex(0x1f7a4d), fg = Color::white();
    auto wide = road::TextTexture("ABU DHABI", bg, fg);
    auto narrow = road::TextTexture("60", bg, fg);
    // Nine characters against two, so the width must follow the text instead of being fixed.
    EXPECT_GT(wide->width, narrow->width * 2);
    // White has red 1.0, while the board's red is 0x1f of 0xff, about 0.12. Red above 0.9
    // therefore picks out glyph pixels and leaves out strongly blended edges.
    int ink = 0;
    for (int y = 0; y < narrow->height; ++y)
        for (int x = 0; x < narrow->width; ++x) ink += narrow->GetPixel(x, y).r > 0.9f;
    const int area = narrow->width * narrow->height;
    EXPECT_GT(ink, area / 20);  // the digits are there
    EXPECT_LT(ink, area / 2);   // on a board, not a white block
    // A "7" has more ink in its upper half (row 0 is the bottom of a texture).
    auto seven = road::TextTexture("7", bg, fg);
    // With an odd height the middle row counts as top: of 33 rows, 0 to 15 are bottom and 16 to 32
    // are top.
    int top = 0, bottom = 0;
    for (int y = 0; y < seven->height; ++y)
        for (int x = 0; x < seven->width; ++x)
            if (seven->GetPixel(x, y).r > 0.9f) (y >= seven->height / 2 ? top : bottom)++;
    EXPECT_GT(top, bottom);
}

TEST_F(RoadProps, BoardWithSmallerGlyphsKeepsItsSizeOnASmallerTexture) {
    const Color bg = Color::FromHex(0x1f6e43), fg = Color::white();
    auto face = [](GameObject* board) { return FindDeep(board, "Face")->GetComponent<MeshRenderer>(); };
    GameObject* full = road::TextBoard("Full", nullptr, "Sharjah  3.7 KM", 1.0f, bg, fg, {});
    // The 32 at the end sets the glyph size. It gives half the default's texture height, as
    // checked below, while the board keeps its size in the world.
    GameObject* half = road::TextBoard("Half", nullptr, "Sharjah  3.7 KM", 1.0f, bg, fg, {}, Vector3(0.0f), 0.0f, true, 32);
    const Bounds a = face(full)->mesh->bounds(), b = face(half)->mesh->bounds();
    EXPECT_NEAR(b.extents().x, a.extents().x, 0.05f * a.extents().x);
    EXPECT_FLOAT_EQ(b.extents().y, a.extents().y);
    auto texA = face(full)->material()->mainTexture, texB = face(half)->material()->mainTexture;
    EXPECT_EQ(texB->height * 2, texA->height);
    // The 2 spare texels allow for rounding: widths of 401 and 201 pass, as 402 is within 403.
    EXPECT_LE(std::size_t(texB->width) * 2, std::size_t(texA->width) + 2);
}

TEST_F(RoadProps, BoardInPiecesSharesTheCommonPieceAndReadsAsOneLine) {
    const Color bg = Color::FromHex(0x1f6e43), fg = Color::white();
    auto rend = [](GameObject* board, const char* n) { return FindDeep(board, n)->GetComponent<MeshRenderer>(); };
    using Pieces = std::vector<std::string>;
    GameObject* whole = road::TextBoard("Whole", nullptr, "Sharjah  3.7 KM", 1.0f, bg, fg, {}, Vector3(0.0f), 0.0f, true, 32);
    // Each string becomes a face of its own: the first is Face, the second Face1.
    GameObject* near = road::TextBoard("Near", nullptr, Pieces{"Sharjah", "3.7 KM"}, 1.0f, bg, fg, {}, Vector3(0.0f), 0.0f, true, 32);
    GameObject* far = road::TextBoard("Far", nullptr, Pieces{"Sharjah", "12.4 KM"}, 1.0f, bg, fg, {}, Vector3(0.0f), 0.0f, true, 32);
    // Equal pieces must get the same texture object, so boards naming one town share it while a
    // different distance has its own.
    EXPECT_EQ(rend(near, "Face")->material()->mainTexture, rend(far, "Face")->material()->mainTexture);
    EXPECT_NE(rend(near, "Face1")->material()->mainTexture, rend(far, "Face1")->material()->mainTexture);
    // Name left of the distance, edge to edge, and about as wide as the text painted whole.
    auto span = [&](GameObject* b, const char* n) {
        // Left and right edge in the board's own space, centre minus and plus half the width: a
        // face at -0.5 with an extent of 1 spans -1.5 to 0.5. This holds for meshes centred on
        // their object.
        const Bounds m = rend(b, n)->mesh->bounds();
        float x = FindDeep(b, n)->transform().localPosition.x;
        return std::pair{x - m.extents().x, x + m.extents().x};
    };
    auto [l0, r0] = span(near, "Face");
    auto [l1, r1] = span(near, "Face1");
    EXPECT_NEAR(r0, l1, 1e-4f);
    const float wholeWidth = 2 * rend(whole, "Face")->mesh->bounds().extents().x;
    EXPECT_NEAR(r1 - l0, wholeWidth, 0.1f * wholeWidth);
    // The pair as a whole is centred on the board: a total width of 4 starts at -2.
    EXPECT_NEAR(l0, -(r1 - l0) * 0.5f, 1e-4f);
    // A squeezed board squeezes its pieces alike.
    GameObject* tight = road::TextBoard("Tight", nullptr, Pieces{"Sharjah", "3.7 KM"}, 1.0f, bg, fg, {}, Vector3(0.0f), 2.0f, true, 32);
    auto [t0, u0] = span(tight, "Face");
    auto [t1, u1] = span(tight, "Face1");
    EXPECT_NEAR(u1 - t0, 2.0f, 1e-4f);
    // Squeezing keeps the ratio of the piece widths: 3 and 2 fitted into 2 become 1.2 and 0.8,
    // still 1.5 to 1.
    EXPECT_NEAR((u0 - t0) / (u1 - t1), (r0 - l0) / (r1 - l1), 1e-3f);
}

}  // namespace

namespace {

class LightCycle : public SceneFixture {};

TEST_F(LightCycle, RunsGreenYellowRedAndLeavesAForcedLampUntilTheNextChange) {
    TrafficLightParts light = MakeTrafficLight(nullptr, {});
    // Seconds of green, yellow and red, ten for a round: green from 0 to 4, yellow to 5, red to
    // 10, then green again.
    AddLightCycle(light, {4.0f, 1.0f, 5.0f});
    GameObject* red = light.red;
    GameObject* yellow = light.yellow;
    GameObject* green = light.green;
    // One character a lamp in the order red, yellow, green, so 001 is green alone and two lamps
    // lit together would show up too.
    auto lit = [&] {
        std::string s;
        for (GameObject* g : {red, yellow, green}) s += g->activeSelf() ? '1' : '0';
        return s;
    };
    // These times lie half a second from a phase change, so frame rounding can't shift a check
    // into the next phase.
    const struct {
        float until;  // advance to this time since the start
        const char* lamps;
    } steps[] = {{0.5f, "001"}, {4.5f, "010"}, {5.5f, "100"}, {9.5f, "100"}, {10.5f, "001"}, {14.5f, "010"}};
    float now = 0;
    for (const auto& s : steps) {
        Advance(s.until - now);
        now = s.until;
        EXPECT_EQ(lit(), s.lamps) << "at " << now;
    }
    // A lamp forced during red (the green lock) holds until the cycle next changes phase.
    Advance(16.0f - now);  // red from 15 to 20
    // At 16 the cycle is a second into red. The lamps are swapped by hand and must still read that
    // way at 19, which shows that the cycle doesn't rewrite them on every frame.
    red->SetActive(false);
    green->SetActive(true);
    Advance(3.0f);
    EXPECT_EQ(lit(), "001");
    // Green comes round at 20, so the reading at 21 is the same with or without the forced lamp;
    // the yellow after it proves that the cycle went on.
    Advance(2.0f);  // 21: green again by the cycle
    EXPECT_EQ(lit(), "001");
    Advance(4.0f);  // 25: yellow
    EXPECT_EQ(lit(), "010");
}

}  // namespace
