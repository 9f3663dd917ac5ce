#pragma once
// Where highway traffic thins out (socket kind "densityLow").
#include "content/props/AccidentWarning.h"
#include "content/props/PropKit.h"

namespace busway::content {

// The trigger "DecreaseTraffic" across the road; on the first carriageway of a highway an
// accident beside the road just past it.
struct TrafficDensityParts {
    engine::GameObject* zone = nullptr;  // "DecreaseTraffic"
    AccidentWarningParts accident;       // root null where there is none
};
engine::GameObject* MakeTrafficDensityZone(engine::Transform* parent, const Placement& at);

}  // namespace busway::content
