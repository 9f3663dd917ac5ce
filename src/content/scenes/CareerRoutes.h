#pragma once
#include "engine/core/Engine.h"

namespace busway::content {

// Green boards at the kerb along the way from station `from` to station `to`, each with the
// destination and the distance left, under `instruction` (so they show with the route).
void AddRouteSigns(engine::GameObject* instruction, int from, int to);

}  // namespace busway::content
