#pragma once
// The pieces the driving HUD is built from, each under the parent it is given.
#include "content/hud/HudKit.h"

namespace engine {
class Transform;
}

namespace busway::content {
class HudDisplay;
}

namespace busway::content::hud {

// Driving controls, in the panel hidden at stops.
void BuildSteering(engine::Transform* hud);
void BuildPedals(engine::Transform* hud);
void BuildDashboard(engine::Transform* hud, HudDisplay* display);
void BuildCabinKeys(engine::Transform* hud);
void BuildTopBar(engine::Transform* hud);

// Overlays that stay when the driving panel is hidden.
void BuildMiniMap(engine::Transform* hud, bool courtesy);
void BuildSignalMirror(engine::Transform* hud);
void BuildOptionWheel(engine::Transform* hud);
void BuildPassengerInfo(engine::Transform* hud);
void BuildPassengerTalk(engine::Transform* hud);
void BuildInstruction(engine::Transform* hud);
void BuildTutorialPanel(engine::Transform* hud);

// Panels over the whole screen.
void BuildRoutePanel(engine::Transform* hud);
void BuildBusCheckPanel(engine::Transform* hud);
void BuildPassengerListPanel(engine::Transform* hud);
void BuildFuelStationPanel(engine::Transform* hud);
void BuildActivityPanel(engine::Transform* hud);
void BuildFuelEndPanel(engine::Transform* hud);
void BuildLevelFailedPanel(engine::Transform* hud);
void BuildLevelPassPanel(engine::Transform* hud);
void BuildPausePanel(engine::Transform* hud);
void BuildLoadingPanel(engine::Transform* hud);

}  // namespace busway::content::hud
