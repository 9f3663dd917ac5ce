#pragma once
// The scene of an accident beside the road, with cones and burning flares.
#include "content/props/PropKit.h"

namespace busway::content {

// Root "AccidentWarning": a warning sign "WarningSign", cones "Cone0".., road flares "Flares"
// by the cones (sparks, and a hissing AudioSource whose volume a component sets by the bus's
// distance), and the trigger "AccidentPopUp" across the road.
struct AccidentWarningParts {
    engine::GameObject* root = nullptr;
    engine::GameObject* zone = nullptr;    // "AccidentPopUp"
    engine::GameObject* flares = nullptr;  // "Flares", with its AudioSource
};
AccidentWarningParts MakeAccidentWarning(engine::Transform* parent, const Placement& at);

}  // namespace busway::content
