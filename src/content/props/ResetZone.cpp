/*
 * Lays a trigger box across the road at each "reset" socket and gives it the autoReset component
 * in the wiring pass.
 */
#include "content/props/ResetZone.h"

#include "content/props/Props.h"
#include "game/level/BusResetSystem.h"

namespace busway::content {
using namespace engine;
using namespace props;

namespace {

// A socket with no positive length gets a zone of 200, reaching 100 each way.
GameObject* Place(const PropSite& site) {
    return MakeResetZone(site.parent, site.at, site.socket.length > 0 ? site.socket.length : 200.0f);
}

void Wire(GameObject* const& zone, const PropWiring&) { zone->AddComponent<autoReset>(); }

}  // namespace

GameObject* MakeResetZone(Transform* parent, const Placement& at, float length) { return RoadZone("ResetZone", parent, at, length); }

void RegisterResetZoneProp() { RegisterPropKind("reset", Place, Wire); }

}  // namespace busway::content
