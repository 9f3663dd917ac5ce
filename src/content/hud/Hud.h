#pragma once
// The driving HUD: controls, gauges, option wheel, mini-map and every panel a driving scene uses.
#include "engine/core/Engine.h"

namespace busway::content {

// Builds the Canvas ("Canvas") holding the whole driving HUD. `courtesy` adds the courtesy-mode
// labels (timer, served/target) and hides career-only pieces. Buttons carry their operation name
// only; game code adds the behaviour by that name.
engine::GameObject* BuildDrivingHud(bool courtesy);

// "HudPreview": the HUD over a plain sky, for looking at the layout.
void RegisterHudPreviewScene();

}  // namespace busway::content
