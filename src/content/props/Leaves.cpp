/*
 * Makes a trigger zone with a hidden leaf-fall effect as its child, registered as the "leaves"
 * kind. The effect starts inactive, and Wire gives it to the level's GameHandler rather than to
 * the zone's own component.
 */
#include "content/props/Leaves.h"

#include "content/props/Props.h"
#include "content/wiring/Wiring.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "game/level/GameHandler.h"
#include "game/road/RoadZones.h"

namespace busway::content {
using namespace engine;
using namespace props;

namespace {

LeavesParts Place(const PropSite& site) { return MakeLeavesZone(site.parent, site.at); }

// The level controller shows the first zone's leaves.
void Wire(const LeavesParts& parts, const PropWiring& w) {
    parts.zone->AddComponent<ActivateLeaves>();
    GameHandler* gh = w.level.handler ? w.level.handler->GetComponent<GameHandler>() : nullptr;
    // Filled just once: a later zone finds Leaves set and does not replace it. A level without a
    // handler or GameHandler skips this step.
    if (gh && !gh->Leaves) gh->Leaves = parts.leaves;
}

}  // namespace

LeavesParts MakeLeavesZone(Transform* parent, const Placement& at) {
    GameObject* z = RoadZone("ActivateLeaves", parent, at);
    // Falling leaves over the road ahead, in autumn colours.
    GameObject* leaves = Empty("Leaves", &z->transform(), {0, 10.0f, 25.0f}, {180, 0, 0});
    auto* ps = leaves->AddComponent<ParticleSystem>();
    ps->startColor = Color::FromHex(0xe8832a);
    ps->endColor = Color::FromHex(0xf2c94c, 0.0f);
    ps->startLifetime = 6.0f;
    ps->startSpeed = 1.0f;
    ps->startSize = 0.35f;
    ps->endSize = 0.3f;
    ps->gravityModifier = 0.03f;
    // At 40 a second and 6 seconds of life, about 240 leaves are in the air at once, under the cap
    // of 400. Raising the rate or lifetime past that would make the cap cut in.
    ps->emissionRate = 40.0f;
    ps->coneAngle = 80.0f;
    ps->maxParticles = 400;
    ps->texture = Texture2D::White();
    leaves->SetActive(false);
    return {z, leaves};
}

void RegisterLeavesProp() { RegisterPropKind("leaves", Place, Wire); }

}  // namespace busway::content
