#include "content/prefabs/RoadProps.h"

namespace busway::content {
using engine::GameObject;
using engine::Transform;

namespace {
GameObject* Root(const char* name, Transform* parent, const Placement& at) {
    auto* go = GameObject::Create(name, parent);
    go->transform().localPosition = at.position;
    return go;
}
}  // namespace

GameObject* MakeTrafficLight(Transform* p, const Placement& at) { return Root("TrafficLight", p, at); }
GameObject* MakeSpeedLimitZone(Transform* p, const Placement& at, int) { return Root("SpeedLimit", p, at); }
GameObject* MakeCheckpost(Transform* p, const Placement& at) { return Root("Checkpost", p, at); }
GameObject* MakeFuelStation(Transform* p, const Placement& at) { return Root("FuelStation", p, at); }
GameObject* MakeTollPlaza(Transform* p, const Placement& at, int) { return Root("TollPlaza", p, at); }
GameObject* MakeCityBooth(Transform* p, const Placement& at) { return Root("CityBooth", p, at); }
GameObject* MakeActivityArea(Transform* p, const Placement& at) { return Root("ActivityAreaProp", p, at); }
GameObject* MakeBusStop(Transform* p, const Placement& at) { return Root("BusStop", p, at); }
GameObject* MakeStationTerminal(Transform* p, const Placement& at, const std::string&) { return Root("Station", p, at); }
GameObject* MakeAnimalCrossing(Transform* p, const Placement& at) { return Root("AnimalCrossing", p, at); }
GameObject* MakeSchoolCrossing(Transform* p, const Placement& at) { return Root("SchoolCrossing", p, at); }
GameObject* MakeLevelCrossing(Transform* p, const Placement& at) { return Root("LevelCrossing", p, at); }
GameObject* MakeDirectionSign(Transform* p, const Placement& at, const std::string&) { return Root("DirectionSign", p, at); }
GameObject* MakeAnnouncementZone(Transform* p, const Placement& at) { return Root("AnnouncementZone", p, at); }
GameObject* MakeTrafficDensityZone(Transform* p, const Placement& at) { return Root("TrafficDensityZone", p, at); }
GameObject* MakeLeavesZone(Transform* p, const Placement& at) { return Root("LeavesZone", p, at); }
GameObject* MakeSceneSwitchZone(Transform* p, const Placement& at) { return Root("SceneSwitchZone", p, at); }
GameObject* MakeResetZone(Transform* p, const Placement& at, float) { return Root("ResetZone", p, at); }
GameObject* MakeAccidentWarning(Transform* p, const Placement& at) { return Root("AccidentWarning", p, at); }
void RegisterPropsScenes() {}

}  // namespace busway::content
namespace busway::content {
engine::GameObject* MakeActivityAreaZone(engine::Transform* p, const Placement& at) {
    auto* go = engine::GameObject::Create("ActivityArea", p);
    go->transform().localPosition = at.position;
    return go;
}
}  // namespace busway::content
