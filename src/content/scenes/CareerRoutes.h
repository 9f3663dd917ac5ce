#pragma once
#include "engine/core/Engine.h"

namespace busway::content {

// The layer only the mini-map's camera draws.
constexpr int kRouteMapLayer = 8;

// The way from station `from` to station `to`, under `instruction` so that it shows with the
// route: green boards at the kerb with the destination and the distance left, and a broad line
// on kRouteMapLayer for the mini-map.
void AddRouteGuides(engine::GameObject* instruction, int from, int to);

// A camera straight above the bus drawing the mini-map of the driving HUD `canvas`.
engine::GameObject* AddRouteMapCamera(engine::GameObject* canvas);

}  // namespace busway::content
