#pragma once
// A speed limit sign over a zone that arms the police check further on (socket kind "speedLimit").
#include "content/props/PropKit.h"

namespace busway::content {

// Root "SpeedLimit": a round sign "SpeedLimitSign" showing the number, and the trigger
// "StartCheckingSppedLimit" across the road.
struct SpeedLimitParts {
    engine::GameObject* root = nullptr;
    engine::GameObject* zone = nullptr;  // "StartCheckingSppedLimit"
    int limit = 80;                      // km/h, as the sign shows it
};
SpeedLimitParts MakeSpeedLimitZone(engine::Transform* parent, const Placement& at, int limit);

}  // namespace busway::content
