#pragma once
// A bus station: the bays, their canopy and the building with the station's name.
#include <string>
#include <vector>

#include "content/props/PropKit.h"

namespace busway::content {

// Root named displayName: a station building "Building" with a "Canopy" over three bays
// "Bay0".."Bay2" on an "Apron", a coloured name board "NameBoard" carrying the name, a
// "StartMarker" ring in bay 0, and the stop-arrival trigger "Active" across bay 1 with its
// marker "obj".
struct StationTerminalParts {
    engine::GameObject* root = nullptr;
    std::vector<engine::GameObject*> structure;  // canopy, building, apron and bays
    engine::GameObject* startMarker = nullptr;
    engine::GameObject* arrival = nullptr;       // "Active"
};
StationTerminalParts MakeStationTerminal(engine::Transform* parent, const Placement& at, const std::string& displayName);

}  // namespace busway::content
