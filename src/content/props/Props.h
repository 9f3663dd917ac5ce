#pragma once
// Road props at the world's sockets. Each kind of prop is one entry `kind -> {make, wire}` kept
// in the prop's own file beside its prefab: `make` builds the prop at a socket and returns its
// parts; `wire` gives the game's components those parts once the level's own objects (the level
// controller, the HUD, the buses, the camera) exist. Every prop keeps its own name and stands
// under an object named after its socket ("RoadEvents/fuel_HighwayDubaiAbuDhabi_A/FuelStation").
#include <any>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "content/props/PropKit.h"
#include "content/world/World.h"

namespace busway::content {

struct LevelParts;

// The props of one scene as placed, with their sockets and parts, in socket order.
class PlacedProps {
public:
    struct Prop {
        std::string kind;
        Socket socket;
        engine::GameObject* holder = nullptr;  // named after the socket
        std::any parts;
    };
    template <class P> struct Of {
        const Socket* socket;
        const P* parts;
    };

    const std::vector<Prop>& All() const { return props_; }
    // The parts of every placed prop of a kind.
    template <class P> std::vector<Of<P>> OfKind(const std::string& kind) const {
        std::vector<Of<P>> out;
        for (const Prop& p : props_)
            if (p.kind == kind)
                if (const P* parts = std::any_cast<P>(&p.parts)) out.push_back({&p.socket, parts});
        return out;
    }
    // A kind's own record for the scene (the junctions its lights share, say), made on first use.
    template <class T> T& State(const std::string& kind) {
        std::any& a = states_[kind];
        if (!a.has_value()) a = T{};
        return std::any_cast<T&>(a);
    }
    void Add(Prop p) { props_.push_back(std::move(p)); }

private:
    std::vector<Prop> props_;
    std::map<std::string, std::any> states_;
};

// What a kind's make is handed.
struct PropSite {
    const Socket& socket;
    Placement at;                // on the socket's carriageway
    engine::Transform* parent;   // the socket's object: build the prop under it
    engine::Transform* props;    // the scene's props ("RoadEvents")
    const BuiltWorld& world;
    PlacedProps& placed;         // the props placed before this one
    template <class T> T& State() const { return placed.State<T>(socket.kind); }
};

// What a kind's wire is handed besides the prop's parts.
struct PropWiring {
    const Socket& socket;
    const LevelParts& level;
    const PlacedProps& placed;
};

struct PropKind {
    std::string kind;
    std::function<std::any(const PropSite&)> make;
    std::function<void(const std::any& parts, const PropWiring&)> wire;  // may be empty
};

// Kinds in the order their props are wired; the game's own come first.
const std::vector<PropKind>& PropKinds();
// Adds a kind, or replaces the kind of that name where it stands. make: Parts(const PropSite&);
// wire: void(const Parts&, const PropWiring&).
void RegisterPropKind(PropKind kind);
void RemovePropKind(const std::string& kind);
template <class Make, class Wire> void RegisterPropKind(const std::string& kind, Make make, Wire wire) {
    using Parts = std::decay_t<std::invoke_result_t<Make, const PropSite&>>;
    RegisterPropKind(PropKind{kind, [make](const PropSite& site) { return std::any(make(site)); },
                              [wire](const std::any& parts, const PropWiring& w) {
                                  if (const Parts* p = std::any_cast<Parts>(&parts)) wire(*p, w);
                              }});
}

// Where a socket's prop stands: centred on the socket, reaching to the right kerb of its
// carriageway.
Placement PlacementAt(const Socket& s);

// Makes the prop of every socket whose kind is registered, under `parent`.
PlacedProps PlaceProps(const BuiltWorld& world, engine::Transform* parent);
// Wires the placed props of level.props, kind by kind in registry order.
void WireProps(const LevelParts& level);

// Registers "PropsPreview": a road with a row of every prop, for looking at them.
void RegisterPropsScenes();

}  // namespace busway::content
