// Look-only scenes with every road-side prop beside a straight road.
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "content/common/Kit.h"
#include "content/prefabs/RoadProps.h"
#include "content/prefabs/road/RoadKit.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"

namespace busway::content {
namespace {
using namespace engine;

// A prop to show: name is the suffix of its scene's name, and make builds the prop under a given
// parent at a given placement.
struct Stop {
    const char* name;
    std::function<GameObject*(Transform*, const Placement&)> make;
};

// The order matters, because an entry's index sets both where it stands and which scene looks at
// it. CityBooth, at index 5, stands at z = 450, and its scene aims the camera there. A new entry
// needs nothing else: the ground length and the scene list follow from the size of this list.
std::vector<Stop> Stops() {
    return {
        {"TrafficLight", [](Transform* p, const Placement& a) { return MakeTrafficLight(p, a); }},
        {"SpeedLimit", [](Transform* p, const Placement& a) { return MakeSpeedLimitZone(p, a, 60); }},
        {"Checkpost", [](Transform* p, const Placement& a) { return MakeCheckpost(p, a); }},
        {"FuelStation", [](Transform* p, const Placement& a) { return MakeFuelStation(p, a); }},
        {"TollPlaza", [](Transform* p, const Placement& a) { return MakeTollPlaza(p, a, 3); }},
        {"CityBooth", [](Transform* p, const Placement& a) { return MakeCityBooth(p, a); }},
        {"BusStop", [](Transform* p, const Placement& a) { return MakeBusStop(p, a); }},
        {"ActivityStation", [](Transform* p, const Placement& a) { return MakeActivityArea(p, a); }},
        {"Station", [](Transform* p, const Placement& a) { return MakeStationTerminal(p, a, "ABU DHABI"); }},
        {"AnimalCrossing", [](Transform* p, const Placement& a) { return MakeAnimalCrossing(p, a); }},
        {"SchoolCrossing", [](Transform* p, const Placement& a) { return MakeSchoolCrossing(p, a); }},
        {"LevelCrossing", [](Transform* p, const Placement& a) { return MakeLevelCrossing(p, a); }},
        {"DirectionSign", [](Transform* p, const Placement& a) { return MakeDirectionSign(p, a, "SHARJAH 12 km"); }},
        {"AccidentWarning", [](Transform* p, const Placement& a) { return MakeAccidentWarning(p, a); }},
    };
}

constexpr float kSpacing = 90.0f;
constexpr float kHalf = 7.5f;

// The strip starts 100 m before the first prop and runs 100 m past the computed length, hence the
// extra 200 on boxes centred at length / 2. Heights are stacked to stop surfaces flickering
// through each other: the grass tops out at -0.01, the asphalt at 0.01 and the paint at 0.022.
void Ground(float length) {
    GameObject* g = GameObject::Create("Ground");
    SolidShared("Grass", Mesh::Box({400.0f, 0.1f, length + 200.0f}), road::Mat(palette::grass),
                {0, -0.06f, length * 0.5f}, &g->transform());
    SolidShared("Road", Mesh::Box({kHalf * 2.0f, 0.02f, length + 200.0f}), road::Mat(palette::asphalt),
                {0, 0.0f, length * 0.5f}, &g->transform());
    for (float z = -100.0f; z < length + 100.0f; z += 9.0f)
        SolidShared("Dash", Mesh::Box({0.18f, 0.02f, 4.0f}), road::Mat(palette::marking), {0, 0.012f, z}, &g->transform());
    for (float x : {-kHalf + 0.3f, kHalf - 0.3f})
        SolidShared("Edge", Mesh::Box({0.15f, 0.02f, length + 200.0f}), road::Mat(palette::marking),
                    {x, 0.012f, length * 0.5f}, &g->transform());
}

void Sun() {
    auto* sun = GameObject::Create("Sun");
    sun->transform().localRotation = Euler(50, -35, 0);
    sun->AddComponent<Light>();
}

// The eye and target must differ, since the view direction is their difference.
void View(Vector3 eye, Vector3 target, float fov = 55.0f) {
    auto* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().localPosition = eye;
    cam->transform().localRotation = LookRotation(target - eye);
    auto* c = cam->AddComponent<Camera>();
    c->fieldOfView = fov;
    c->farClipPlane = 600.0f;
}

// The whole row is built whatever the focus; only the camera changes. A negative focus gives the
// view along the row, otherwise focus must be a valid index into Stops().
void Build(int focus) {
    Sun();
    auto stops = Stops();
    Ground(kSpacing * float(stops.size()));
    GameObject* props = GameObject::Create("Props");
    for (size_t i = 0; i < stops.size(); ++i)
        stops[i].make(&props->transform(), Placement{{0, 0, kSpacing * float(i)}, 0.0f, kHalf});
    if (focus < 0) {
        View({-40, 60, -60}, {10, 0, 120}, 50.0f);
        return;
    }
    // The camera stands left of the road's middle, 32 m before the prop, looking across to the
    // right-hand side. For index 3 the prop is at z = 270 and the eye at z = 238.
    float z = kSpacing * float(focus);
    View({-9.0f, 9.0f, z - 32.0f}, {8.0f, 1.5f, z + 2.0f}, 50.0f);
}

}  // namespace

void RegisterPropsScenes() {
    SceneManager::Register("PropsPreview", [] { Build(-1); });
    auto stops = Stops();
    // The index is captured by value because the callback outlives this loop and the local list;
    // Build makes its own list and finds the same entry by that index.
    for (size_t i = 0; i < stops.size(); ++i)
        SceneManager::Register(std::string("PropsPreview") + stops[i].name, [i] { Build(int(i)); });
}

}  // namespace busway::content
