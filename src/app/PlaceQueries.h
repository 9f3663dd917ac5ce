#pragma once
#include <string>

#include "app/Script.h"
#include "engine/core/GameObject.h"

namespace busway::app {

// An object named in a scenario: a path or unique name, or "nearest:NAME", the shown object of
// that name nearest to the player's bus ("nearest:PATH/*": the nearest shown child of PATH).
engine::GameObject* FindPlace(const std::string& place);

// distance:A|B, the straight-line distance between two places; a place is "bus", an object
// (as FindPlace takes it), or "first:OBJECT" / "last:OBJECT", an end of the object's drawn line.
// points:OBJECT, the number of points of its drawn line.
void RegisterPlaceQueries(ScriptHost& host);

}  // namespace busway::app
