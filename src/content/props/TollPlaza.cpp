/*
 * Builds a toll plaza of two to four lanes under one canopy and registers it as the prop kind
 * "toll". Place puts up the geometry with three lanes; Wire then adds a ToolPlaza to the zone of
 * each lane and hands it the animator and particles of that same lane. TollPlazaParts carries the
 * objects from one step to the other.
 */
#include "content/props/TollPlaza.h"

#include <algorithm>
#include <string>

#include "content/props/Props.h"
#include "engine/anim/Animator.h"
#include "game/road/ToolPlaza.h"

namespace busway::content {
using namespace engine;
using namespace props;

namespace {

TollPlazaParts Place(const PropSite& site) { return MakeTollPlaza(site.parent, site.at, 3); }

// Each lane's zone stops the bus at its own barrier.
void Wire(const TollPlazaParts& plaza, const PropWiring&) {
    for (const TollLane& lane : plaza.lanes) {
        auto* toll = lane.zone->AddComponent<ToolPlaza>();
        toll->anim = lane.barrier->GetComponent<Animator>();
        toll->particles.push_back(lane.particles);
    }
}

}  // namespace

TollPlazaParts MakeTollPlaza(Transform* parent, const Placement& at, int lanes) {
    // A request for 1 lane gives 2 and one for 7 gives 4; this also keeps the division by lanes
    // below from meeting zero.
    lanes = std::clamp(lanes, 2, 4);
    GameObject* root = Root("TollPlaza", parent, at);
    Transform* t = T(root);
    float side = at.roadHalfWidth;
    // Booth lanes need room for a bus beside each island, so a plaza may be wider than the road.
    float width = std::max(side * 2.0f, float(lanes) * 4.6f), w = width / float(lanes);
    float left = -width * 0.5f;
    GameObject* canopy = Empty("Canopy", t);
    Box("Roof", T(canopy), {width + 3.0f, 0.6f, 9.0f}, palette::marking, {0, 6.3f, 0});
    Box("Fascia", T(canopy), {width + 3.1f, 0.5f, 0.2f}, palette::accent, {0, 6.2f, -4.55f});
    road::TextBoard("Title", T(canopy), "TOLL PLAZA", 0.5f, palette::accent, palette::marking, {0, 6.2f, -4.7f});
    for (float x : {left - 1.2f, -left + 1.2f}) Box("Pillar", T(canopy), {0.6f, 6.0f, 0.6f}, palette::metal, {x, 3.0f, 0});
    Box("Apron", t, {width + 2.0f, 0.03f, 30.0f}, palette::asphalt, {0, 0.015f, 0});
    TollPlazaParts parts{root};
    for (int i = 0; i < lanes; ++i) {
        // With a half width of 5 and three lanes, width is 13.8 rather than 10, w is 4.6 and the
        // centres are -4.6, 0 and 4.6.
        float cx = left + (i + 0.5f) * w;
        GameObject* lane = Empty("Lane" + std::to_string(i), t, {cx, 0, 0});
        Transform* l = T(lane);
        // Island and booth on the right of the lane.
        Box("Island", l, {1.2f, 0.2f, 7.0f}, palette::markingYellow, {w * 0.5f, 0.1f, 0});
        Booth("Booth", l, {w * 0.5f, 0.2f, 1.2f}, palette::accent, {1.0f, 2.3f, 1.8f});
        GameObject* barrier = road::BarrierArm("Barrier", l, {w * 0.5f - 0.7f, 1.0f, -1.0f}, w - 1.5f);
        // Runs from z = -6 to 2, so the barrier at -1 lies inside it. Being 1.2 narrower than the
        // lane, it leaves a gap to the next lane's zone.
        GameObject* zone = Zone("ToolPlaza", l, {-0.3f, 2, -2.0f}, {w - 1.2f, 4, 8});
        // The chevrons lie at z = -9, -8 and -7, so a bus crosses them before it reaches the zone.
        GameObject* marks = Empty("particles", l, {-0.1f, 0, -9.0f});
        for (int k = 0; k < 3; ++k)
            SolidShared("Chevron", Mesh::SharedBox({0.9f, 0.03f, 0.35f}), Glow(palette::good), {0, 0.04f, k * 1.0f}, T(marks),
                        {0, 0, 0});
        parts.lanes.push_back({lane, barrier, zone, marks});
    }
    return parts;
}

void RegisterTollPlazaProp() { RegisterPropKind("toll", Place, Wire); }

}  // namespace busway::content
