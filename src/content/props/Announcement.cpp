/*
 * Registers the "announcement" prop kind in two steps: Place puts a trigger zone across the road,
 * and Wire then adds the component and picks its sound, which MakeAnnouncementZone alone does not
 * do.
 */
#include "content/props/Announcement.h"

#include "content/props/Props.h"
#include "game/road/RoadZones.h"

namespace busway::content {
using namespace engine;
using namespace props;

namespace {

GameObject* Place(const PropSite& site) { return MakeAnnouncementZone(site.parent, site.at); }

// Highway announcements warn of the police checkpoint further on.
void Wire(GameObject* const& zone, const PropWiring&) { zone->AddComponent<Annoucment>()->sound = SoundType::PoliceCheckpost; }

}  // namespace

GameObject* MakeAnnouncementZone(Transform* parent, const Placement& at) { return RoadZone("Annoucment", parent, at); }

void RegisterAnnouncementProp() { RegisterPropKind("announcement", Place, Wire); }

}  // namespace busway::content
