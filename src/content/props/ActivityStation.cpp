/*
 * Lays a paved bay beside the road with a bus stop behind it and a trigger over it; Place builds
 * these parts, and Wire then puts the activity component on the trigger and gives it the stop.
 */
#include "content/props/ActivityStation.h"

#include "content/props/BusStop.h"
#include "content/props/Props.h"
#include "game/modes/CarrerModeActivity.h"

namespace busway::content {
using namespace engine;
using namespace props;

namespace {

ActivityStationParts Place(const PropSite& site) { return MakeActivityArea(site.parent, site.at); }

void Wire(const ActivityStationParts& stop, const PropWiring&) {
    stop.zone->AddComponent<CarrerModeActivity>()->BusStation = stop.busStation;
}

}  // namespace

ActivityStationParts MakeActivityArea(Transform* parent, const Placement& at) {
    GameObject* root = Root("ActivityStation", parent, at);
    Transform* t = T(root);
    float side = at.roadHalfWidth;
    const float bay = 3.8f;
    Box("Bay", t, {bay, 0.04f, 30.0f}, palette::asphalt, {side + bay * 0.5f, 0.02f, 0});
    Box("BayLine", t, {0.15f, 0.03f, 22.0f}, palette::markingYellow, {side + 0.1f, 0.03f, 0});
    // The stop is a child of the root, which already carries the position and yaw, so both are
    // cleared here to avoid applying them twice. Widening the half width by the bay, 7.5 + 3.8 =
    // 11.3, puts the stop beyond the bay.
    Placement stop = at;
    stop.position = Vector3(0.0f);
    stop.yaw = 0;
    stop.roadHalfWidth = side + bay;
    GameObject* station = MakeBusStop(t, stop, false, "BusStation").root;
    return {root, station, Zone("CarrerModeActivity", t, {side + bay * 0.5f, 2, 0}, {bay, 4, 14})};
}

GameObject* MakeActivityAreaZone(Transform* parent, const Placement& at) { return RoadZone("ActivityArea", parent, at, 10.0f); }

void RegisterActivityStationProp() { RegisterPropKind("activity", Place, Wire); }

}  // namespace busway::content
