// Look-only scenes with every road-side prop beside a straight road.
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "content/common/Kit.h"
#include "content/props/AccidentWarning.h"
#include "content/props/ActivityStation.h"
#include "content/props/AnimalCrossing.h"
#include "content/props/BusStop.h"
#include "content/props/Checkpost.h"
#include "content/props/CityBooth.h"
#include "content/props/DirectionSign.h"
#include "content/props/FuelStation.h"
#include "content/props/LevelCrossing.h"
#include "content/props/SchoolCrossing.h"
#include "content/props/SpeedLimit.h"
#include "content/props/StationTerminal.h"
#include "content/props/TollPlaza.h"
#include "content/props/TrafficLight.h"
#include "content/props/Props.h"
#include "content/prefabs/road/RoadKit.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"

namespace busway::content {
namespace {
using namespace engine;

// One entry of the preview row: a name that completes its scene's name, a maker, and a close-up
// view. The view is an offset from the prop's place on the road, and the defaults serve an entry
// that gives none.
struct Stop {
    const char* name;
    std::function<GameObject*(Transform*, const Placement&)> make;
    Vector3 eye{-3.0f, 5.0f, -18.0f};  // close-up view, relative to the prop
    Vector3 target{8.0f, 2.0f, 2.0f};
};

// Preview props are made directly and never go through WireProps, so the light gets its cycle
// here.
GameObject* Cycled(const TrafficLightParts& light) {
    AddLightCycle(light, {6.0f, 2.0f, 6.0f});
    return light.root;
}

// An entry's index is both its place along the road and the number its scene passes to Build, so
// reordering moves the props but keeps names and views matched. Names must differ, as they become
// scene names. The makers return different parts structs, and each lambda reduces its own to the
// root object.
std::vector<Stop> Stops() {
    return {
        {"TrafficLight", [](Transform* p, const Placement& a) { return Cycled(MakeTrafficLight(p, a)); }, {0, 3.5f, -22}, {3, 3.5f, 0}},
        {"SpeedLimit", [](Transform* p, const Placement& a) { return MakeSpeedLimitZone(p, a, 60).root; }, {3, 2.5f, -9}, {8.5f, 2.6f, 0}},
        {"Checkpost", [](Transform* p, const Placement& a) { return MakeCheckpost(p, a).root; }, {-2, 5, -20}, {5, 1.5f, 2}},
        {"FuelStation", [](Transform* p, const Placement& a) { return MakeFuelStation(p, a).root; }, {-2, 8, -30}, {12, 2, 0}},
        {"TollPlaza", [](Transform* p, const Placement& a) { return MakeTollPlaza(p, a, 3).root; }, {-4, 6, -26}, {0, 2.5f, 0}},
        {"CityBooth", [](Transform* p, const Placement& a) { return MakeCityBooth(p, a).root; }, {-1, 4, -18}, {6, 1.5f, 0}},
        {"BusStop", [](Transform* p, const Placement& a) { return MakeBusStop(p, a).root; }, {0, 4, -16}, {8, 1.5f, 0}},
        {"ActivityStation", [](Transform* p, const Placement& a) { return MakeActivityArea(p, a).root; }, {0, 5, -20}, {10, 1.5f, 0}},
        {"Station", [](Transform* p, const Placement& a) { return MakeStationTerminal(p, a, "ABU DHABI").root; }, {-5, 9, -34}, {20, 3, 4}},
        {"AnimalCrossing", [](Transform* p, const Placement& a) { return MakeAnimalCrossing(p, a).root; }, {2, 4, -14}, {8, 1, 0}},
        {"SchoolCrossing", [](Transform* p, const Placement& a) { return MakeSchoolCrossing(p, a).root; }, {2, 3, -12}, {7, 1, 0}},
        {"LevelCrossing", [](Transform* p, const Placement& a) { return MakeLevelCrossing(p, a).root; }, {-4, 6, -24}, {0, 2, 0}},
        {"DirectionSign", [](Transform* p, const Placement& a) { return MakeDirectionSign(p, a, "SHARJAH 12 km").root; }, {0, 3, -16}, {10, 4, 0}},
        {"AccidentWarning", [](Transform* p, const Placement& a) { return MakeAccidentWarning(p, a).root; }, {2, 3, -10}, {8.5f, 2.5f, 10}},
    };
}

// Distance between neighbours in the row: entry 3, the fuel station, stands at z 165.
constexpr float kSpacing = 55.0f;
constexpr float kHalf = 7.5f;

// Lays the ground from z -100 to length + 100, so the road goes on past the first and last prop.
// The layers are stacked by small height steps to keep their top faces apart: grass ends at -0.01,
// asphalt at 0.01 and markings at 0.022.
void Ground(float length) {
    GameObject* g = GameObject::Create("Ground");
    SolidShared("Grass", Mesh::SharedBox({400.0f, 0.1f, length + 200.0f}), road::Mat(palette::grass),
                {0, -0.06f, length * 0.5f}, &g->transform());
    SolidShared("Road", Mesh::SharedBox({kHalf * 2.0f, 0.02f, length + 200.0f}), road::Mat(palette::asphalt),
                {0, 0.0f, length * 0.5f}, &g->transform());
    // Dashes are 4 long and start every 9, which leaves gaps of 5.
    for (float z = -100.0f; z < length + 100.0f; z += 9.0f)
        SolidShared("Dash", Mesh::SharedBox({0.18f, 0.02f, 4.0f}), road::Mat(palette::marking), {0, 0.012f, z}, &g->transform());
    // Edge lines run 0.3 inside each kerb, at x -7.2 and 7.2.
    for (float x : {-kHalf + 0.3f, kHalf - 0.3f})
        SolidShared("Edge", Mesh::SharedBox({0.15f, 0.02f, length + 200.0f}), road::Mat(palette::marking),
                    {x, 0.012f, length * 0.5f}, &g->transform());
}

void Sun() {
    auto* sun = GameObject::Create("Sun");
    sun->transform().localRotation = Euler(50, -35, 0);
    // Only the direction is chosen here; the light's other settings stay at the component's
    // defaults.
    sun->AddComponent<Light>();
}

// Creates the scene's main camera. eye and target must differ, since their difference is the
// viewing direction.
void View(Vector3 eye, Vector3 target, float fov = 55.0f) {
    auto* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().localPosition = eye;
    cam->transform().localRotation = LookRotation(target - eye);
    auto* c = cam->AddComponent<Camera>();
    c->fieldOfView = fov;
    // Shorter than the full row of 14 props, which is 770 long, so the last ones are out of range
    // from the first.
    c->farClipPlane = 600.0f;
}

// Declared ahead because Build hands over to it for a negative focus.
void BuildStreet();

// Builds the street for a negative focus, otherwise the whole row with the camera at one entry.
// The close-up scenes thus hold the same props and differ only in their view. A focus of 0 or more
// must be a valid index into Stops().
void Build(int focus) {
    if (focus < 0) {
        BuildStreet();
        return;
    }
    Sun();
    auto stops = Stops();
    Ground(kSpacing * float(stops.size()));
    GameObject* props = GameObject::Create("Props");
    for (size_t i = 0; i < stops.size(); ++i)
        stops[i].make(&props->transform(), Placement{{0, 0, kSpacing * float(i)}, 0.0f, kHalf});
    // Repeats the position given to that entry above. Focus 3 gives z 165, so its eye offset (-2,
    // 8, -30) becomes (-2, 8, 135). The offsets can be added unrotated because the row is placed
    // at yaw 0.
    Vector3 at{0, 0, kSpacing * float(focus)};
    View(at + stops[size_t(focus)].eye, at + stops[size_t(focus)].target, 50.0f);
}

// One street with props on both sides (yaw 180 puts a prop on the left), as a driver sees it.
void BuildStreet() {
    Sun();
    Ground(300.0f);
    Transform* t = &GameObject::Create("Props")->transform();
    // Turning a prop by 180 also reverses its own forward direction, so parts it sets at negative
    // z end up further down the street.
    auto at = [](float z, bool left = false) { return Placement{{0, 0, z}, left ? 180.0f : 0.0f, kHalf}; };
    MakeSpeedLimitZone(t, at(-6), 50);
    MakeBusStop(t, at(10));
    MakeAnimalCrossing(t, at(4, true));
    MakeSchoolCrossing(t, at(30));
    MakeFuelStation(t, at(40, true));
    Cycled(MakeTrafficLight(t, at(48)));
    MakeCheckpost(t, at(80));
    MakeStationTerminal(t, at(110, true), "SHARJAH");
    MakeTollPlaza(t, at(135), 3);
    MakeDirectionSign(t, at(100), "AJMAN 8 km");
    // Starts behind the first prop and well above the road, looking down its length so that nearer
    // props do not hide those beyond.
    View({-4.0f, 13.0f, -26}, {4, 0, 72}, 55.0f);
}

}  // namespace

// Registers the street as "PropsPreview" and a close-up for each entry, such as
// "PropsPreviewTollPlaza".
void RegisterPropsScenes() {
    SceneManager::Register("PropsPreview", [] { Build(-1); });
    auto stops = Stops();
    // The lambda keeps just the index, because this list is gone by the time a scene is built.
    // Build calls Stops() again and relies on getting the same order.
    for (size_t i = 0; i < stops.size(); ++i)
        SceneManager::Register(std::string("PropsPreview") + stops[i].name, [i] { Build(int(i)); });
}

}  // namespace busway::content
