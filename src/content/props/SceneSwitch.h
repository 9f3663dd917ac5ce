#pragma once
// A zone that brings a hamlet into view (socket kinds "sceneSwitch" and "densityHigh": near the
// cities traffic comes back to full as the houses appear).
#include "content/props/PropKit.h"

namespace busway::content {

// The trigger "ActiveScene" across the road, with a child group "scene" of houses and trees on
// both sides of the road ahead that starts hidden.
struct SceneSwitchParts {
    engine::GameObject* zone = nullptr;   // "ActiveScene"
    engine::GameObject* scene = nullptr;  // what it shows
};
SceneSwitchParts MakeSceneSwitchZone(engine::Transform* parent, const Placement& at);

}  // namespace busway::content
