/*
 * Keeps the table of prop kinds and runs it over a world in two passes. PlaceProps goes socket by
 * socket and calls each kind's make, collecting the results; WireProps later goes kind by kind and
 * hands those results to wire. The table fills itself the first time it is asked for, so no set-up
 * call is needed before placing or adding kinds.
 */
#include "content/props/Props.h"

#include <algorithm>

#include "content/wiring/Wiring.h"

namespace busway::content {

// The game's prop kinds, each registered from its own file, in the order they are wired.
void RegisterTrafficLightProp();
void RegisterCheckpostProp();
void RegisterSpeedLimitProp();
void RegisterFuelStationProp();
void RegisterTollPlazaProp();
void RegisterCityBoothProp();
void RegisterActivityStationProp();
void RegisterTrafficDensityProp();
void RegisterAnnouncementProp();
void RegisterDirectionSignProp();
void RegisterSceneSwitchProp();
void RegisterLeavesProp();
void RegisterAnimalCrossingProp();
void RegisterSchoolCrossingProp();
void RegisterLevelCrossingProp();
void RegisterResetZoneProp();

namespace {

std::vector<PropKind>& Registry() {
    static std::vector<PropKind> kinds;
    static bool registered = false;
    if (!registered) {
        // Must be set before the calls below: each kind registers through RegisterPropKind, which
        // comes back into this function. With the flag still false that would recurse without end.
        registered = true;
        RegisterTrafficLightProp();
        RegisterCheckpostProp();
        RegisterSpeedLimitProp();
        RegisterFuelStationProp();
        RegisterTollPlazaProp();
        RegisterCityBoothProp();
        RegisterActivityStationProp();
        RegisterTrafficDensityProp();
        RegisterAnnouncementProp();
        RegisterDirectionSignProp();
        RegisterSceneSwitchProp();
        RegisterLeavesProp();
        RegisterAnimalCrossingProp();
        RegisterSchoolCrossingProp();
        RegisterLevelCrossingProp();
        RegisterResetZoneProp();
    }
    return kinds;
}

// The pointer leads into the registry vector, so adding or removing a kind can invalidate it. Use
// it at once and do not store it.
const PropKind* KindOf(const std::string& kind) {
    for (const PropKind& k : Registry())
        if (k.kind == kind) return &k;
    return nullptr;
}

}  // namespace

const std::vector<PropKind>& PropKinds() { return Registry(); }

void RegisterPropKind(PropKind kind) {
    std::vector<PropKind>& kinds = Registry();
    auto it = std::find_if(kinds.begin(), kinds.end(), [&](const PropKind& k) { return k.kind == kind.kind; });
    if (it != kinds.end()) *it = std::move(kind);
    else kinds.push_back(std::move(kind));
}

void RemovePropKind(const std::string& kind) {
    std::erase_if(Registry(), [&](const PropKind& k) { return k.kind == kind; });
}

Placement PlacementAt(const Socket& s) {
    // Distance from the socket to the right kerb: half width 7.5 with offset 3.5 gives 4. A result
    // of 0.5 or less is too narrow to build on and falls back to 7.5.
    float half = s.roadHalfWidth - s.laneOffset;
    return {s.position, s.yaw, half > 0.5f ? half : 7.5f};
}

PlacedProps PlaceProps(const BuiltWorld& world, engine::Transform* parent) {
    PlacedProps placed;
    for (const Socket& s : world.sockets) {
        const PropKind* kind = KindOf(s.kind);
        // Sockets of an unregistered kind are skipped silently and get no holder object.
        if (!kind || !kind->make) continue;
        engine::GameObject* holder = Empty(s.name, parent);
        PropSite site{s, PlacementAt(s), &holder->transform(), parent, world, placed};
        // The prop joins the list only after its make has returned, so a make that looks through
        // `placed` finds earlier sockets' props and not its own.
        placed.Add({s.kind, s, holder, kind->make(site)});
    }
    return placed;
}

void WireProps(const LevelParts& level) {
    if (!level.props) return;
    // Kinds form the outer loop, so every prop of one kind is wired before the next kind starts. A
    // wire may therefore rely on what earlier kinds' wires have done, whatever the order of the
    // sockets.
    for (const PropKind& kind : PropKinds()) {
        if (!kind.wire) continue;
        for (const PlacedProps::Prop& p : level.props->All())
            if (p.kind == kind.kind) kind.wire(p.parts, PropWiring{p.socket, level, *level.props});
    }
}

}  // namespace busway::content
