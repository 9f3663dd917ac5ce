/*
 * Places the "DecreaseTraffic" trigger and, for sockets of direction 0, an accident with it. Place
 * decides whether there is an accident, and Wire reads that decision from accident.root, so a null
 * root must keep meaning that there is none.
 */
#include "content/props/TrafficDensity.h"

#include "content/props/Props.h"
#include "engine/audio/Audio.h"
#include "game/road/RoadZones.h"

namespace busway::content {
using namespace engine;
using namespace props;

namespace {

// One carriageway of each highway has had an accident just past where traffic thins.
TrafficDensityParts Place(const PropSite& site) {
    TrafficDensityParts parts{MakeTrafficDensityZone(site.parent, site.at)};
    if (site.socket.direction == 0) parts.accident = MakeAccidentWarning(site.parent, site.at);
    return parts;
}

void Wire(const TrafficDensityParts& parts, const PropWiring&) {
    parts.zone->AddComponent<DecreaseTraffic>();
    if (!parts.accident.root) return;
    parts.accident.zone->AddComponent<AccidentPopUp>();
    // The flares sound through the AudioSource on their own object, which therefore has to exist
    // before this step.
    parts.accident.flares->AddComponent<EnableFlares>()->audio = parts.accident.flares->GetComponent<AudioSource>();
}

}  // namespace

GameObject* MakeTrafficDensityZone(Transform* parent, const Placement& at) { return RoadZone("DecreaseTraffic", parent, at); }

void RegisterTrafficDensityProp() { RegisterPropKind("densityLow", Place, Wire); }

}  // namespace busway::content
