#pragma once
// The driving HUD: controls, gauges, option wheel, mini-map and every panel a driving scene uses.
#include <memory>

#include "engine/core/Engine.h"

namespace engine {
class RenderTexture;
}

namespace busway::content {

// Builds the Canvas ("Canvas") holding the whole driving HUD. `courtesy` adds the courtesy-mode
// labels (timer, served/target) in place of the career route instructions. Buttons carry their
// operation name only; game code adds the behaviour by that name. Every object a level
// component refers to is named after that member ("LevelPassPanel", "InstructionText", ...).
engine::GameObject* BuildDrivingHud(bool courtesy);

// The texture the mini-map camera should render into (shown by "MiniMap" on the HUD).
std::shared_ptr<engine::RenderTexture> HudMiniMapTexture(engine::GameObject* canvas);

// The dial angle that brings wheel entry i (the option order Meal .. Wifi) to the pointer.
float HudWheelAngle(int entry);

// "HudPreview": the HUD over a plain sky, for looking at the layout.
void RegisterHudPreviewScene();

}  // namespace busway::content
