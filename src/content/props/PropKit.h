#pragma once
// What the road-side prefabs share: where a prop stands, the colours of street furniture, and the
// small pieces (posts, booths, marker rings, walkers' routes) several props are built from.
#include <string>

#include "content/common/Kit.h"
#include "content/prefabs/road/RoadKit.h"
#include "engine/core/Engine.h"
#include "engine/math/Math.h"

namespace busway::content {

// Where a prop stands: position is on the road's centre line (for a world socket that sits on
// its carriageway, step back by laneOffset to the left), yaw 0 faces +Z (the direction of
// travel); the prop sits on the right (+X) side of the road unless it spans it. roadHalfWidth
// sizes zones and road-spanning parts; road-side parts stand just beyond it.
struct Placement {
    engine::Vector3 position{0.0f};
    float yaw = 0.0f;
    float roadHalfWidth = 7.5f;
};

namespace props {

using road::Glow;
using road::Mat;
using road::Zone;

inline const engine::Color kPoleGrey = engine::Color::FromHex(0x5b6470);
inline const engine::Color kHousing = engine::Color::FromHex(0x22262e);
inline const engine::Color kLampOff = engine::Color::FromHex(0x3a3f48);
inline const engine::Color kPoliceBlue = engine::Color::FromHex(0x1d3f8f);
inline const engine::Color kSkin = engine::Color::FromHex(0xe0ac82);

// The prop's root, standing at the placement.
engine::GameObject* Root(const char* name, engine::Transform* parent, const Placement& at);
inline engine::Transform* T(engine::GameObject* g) { return &g->transform(); }
// A solid box with the shared material of colour c.
engine::GameObject* Box(const std::string& name, engine::Transform* parent, engine::Vector3 size, engine::Color c,
                        engine::Vector3 pos, engine::Vector3 euler = engine::Vector3(0.0f));
// A glowing ring on the ground with sparks rising from it: the marker the player drives to.
engine::GameObject* MarkerRing(const std::string& name, engine::Transform* parent, engine::Vector3 pos, float radius,
                               engine::Color c);
// A grey post standing on `foot`.
engine::GameObject* Post(engine::Transform* parent, engine::Vector3 foot, float height, float radius = 0.07f);
// A small cabin with a window on the road side (-X) and a flat roof.
engine::GameObject* Booth(const std::string& name, engine::Transform* parent, engine::Vector3 pos, engine::Color roof,
                          engine::Vector3 size = {1.6f, 2.4f, 2.2f});
// A walker for the crossing scenes: a kinematic body tagged "Kid" so end zones see it. Its box
// is solid (zones do not pair with other triggers); it only walks while the bus is frozen.
void MakeWalkerBody(engine::GameObject* g, engine::Vector3 size);
// A route of points "P0".. under a group, from `from` to `to` in `count` steps.
engine::GameObject* Route(const std::string& name, engine::Transform* parent, engine::Vector3 from, engine::Vector3 to,
                          int count);
// A crossing's hidden scene camera "cam", drawn over the driving camera: it looks over the bus
// waiting at the start zone (at `zone`, local to parent) from behind and to its left, so it does
// not hide the walkers ahead, and glides from "camStart" a little closer to "camEnd".
struct SceneCameraParts {
    engine::GameObject* cam = nullptr;
    engine::GameObject* start = nullptr;
    engine::GameObject* end = nullptr;
};
SceneCameraParts SceneCamera(engine::Transform* parent, engine::Vector3 zone);
// Zebra stripes painted across the road at z.
void Zebra(engine::Transform* parent, float side, float z, float depth);
// A trigger across the whole road at the placement, 4 high and `length` long.
engine::GameObject* RoadZone(const std::string& name, engine::Transform* parent, const Placement& at,
                             float length = 6.0f);

}  // namespace props
}  // namespace busway::content
