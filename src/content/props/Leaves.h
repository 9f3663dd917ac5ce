#pragma once
// Falling leaves over a stretch of road (socket kind "leaves").
#include "content/props/PropKit.h"

namespace busway::content {

// The trigger "ActivateLeaves" across the road, with a child "Leaves" (a falling-leaves
// ParticleSystem, hidden).
struct LeavesParts {
    engine::GameObject* zone = nullptr;    // "ActivateLeaves"
    engine::GameObject* leaves = nullptr;  // "Leaves"
};
LeavesParts MakeLeavesZone(engine::Transform* parent, const Placement& at);

}  // namespace busway::content
