/*
 * Builds the gate on the way into a station, registered under "stationArrival". Place moves the
 * gate back from the arrival point, MakeCityBooth builds it, and Wire adds two components to the
 * one zone: CityToolBoth gets the bay marking and the approach marker, ToolBoth the barrier's
 * Animator.
 */
#include "content/props/CityBooth.h"

#include "content/props/Props.h"
#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "game/road/ToolPlaza.h"

namespace busway::content {
using namespace engine;
using namespace props;

namespace {

// 45 m before the station's arrival, on the way in.
CityBoothParts Place(const PropSite& site) {
    Placement gate = site.at;
    // Turning the offset by the yaw keeps it along the road; at yaw 0 the gate's z drops by 45.
    // The copy leaves the site's own placement unchanged.
    gate.position -= Euler(0, gate.yaw, 0) * Vector3(0, 0, 45.0f);
    return MakeCityBooth(site.parent, gate);
}

void Wire(const CityBoothParts& gate, const PropWiring&) {
    auto* booth = gate.zone->AddComponent<CityToolBoth>();
    booth->parkingPoint = gate.parkingPoint;
    booth->sprite = gate.sprite;
    gate.zone->AddComponent<ToolBoth>()->stick = gate.barrier->GetComponent<Animator>();
}

}  // namespace

CityBoothParts MakeCityBooth(Transform* parent, const Placement& at) {
    GameObject* root = Root("CityBooth", parent, at);
    Transform* t = T(root);
    float side = at.roadHalfWidth;
    Booth("Booth", t, {side + 1.4f, 0, 1.6f}, palette::accent);
    GameObject* barrier = road::BarrierArm("Barrier", t, {side + 0.3f, 1.0f, 0}, side - 0.4f);
    GameObject* zone = Zone("CityToolBoth", t, {side * 0.5f, 2, -3.0f}, {side, 4, 8});
    // The zone's centre is 2 up, so -1.97 leaves the markings 0.03 above the road. The bay's
    // "Stop" line falls at z -3 + 3 = 0, level with the barrier.
    GameObject* park = Empty("parkingPoint", T(zone), {0, -1.97f, 0});
    for (float x : {-1.6f, 1.6f}) Box("Line", T(park), {0.15f, 0.02f, 6.0f}, palette::markingYellow, {x, 0, 0});
    Box("Stop", T(park), {3.35f, 0.02f, 0.3f}, palette::markingYellow, {0, 0, 3.0f});
    park->SetActive(false);
    GameObject* sprite = Empty("sprite", T(zone), {0, 1.5f, -8.0f});
    Box("Arrow", T(sprite), {0.7f, 0.7f, 0.12f}, palette::good, {0, 0, 0}, {0, 0, 45});
    sprite->GetComponentInChildren<MeshRenderer>()->materials[0] = Glow(palette::good);
    return {root, barrier, zone, park, sprite};
}

void RegisterCityBoothProp() { RegisterPropKind("stationArrival", Place, Wire); }

}  // namespace busway::content
