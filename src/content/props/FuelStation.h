#pragma once
// A fuel station on a lane beside the road (socket kind "fuel").
#include "content/props/PropKit.h"

namespace busway::content {

// Root "FuelStation": "Canopy", "Pump0", "Pump1", "PriceSign", the zone "ActiveFuelStation" over
// the pump lane and the marker "FuelStationIcon".
struct FuelStationParts {
    engine::GameObject* root = nullptr;
    engine::GameObject* zone = nullptr;  // "ActiveFuelStation"
    engine::GameObject* icon = nullptr;  // "FuelStationIcon"
};
FuelStationParts MakeFuelStation(engine::Transform* parent, const Placement& at);

}  // namespace busway::content
