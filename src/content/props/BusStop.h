#pragma once
// A bus stop by the kerb, where courtesy passengers wait.
#include <vector>

#include "content/props/PropKit.h"

namespace busway::content {

// Root "BusStop" (or `name`): "Shelter", "Bench", "SignPost", "Passengers" with points
// "Spot0".."Spot3", the glowing ring "particle" (the stop's marker), and with `pickUp` a group
// "PickUpArea" holding the trigger "CityBusStopPickUp" with its point "resetPos" (where the bus
// stands, facing along the road). Destroying the zone and its parent leaves the shelter and the
// passengers.
struct BusStopParts {
    engine::GameObject* root = nullptr;
    engine::GameObject* passengers = nullptr;  // "Passengers"
    std::vector<engine::GameObject*> spots;    // where they wait
    engine::GameObject* marker = nullptr;      // "particle"
    engine::GameObject* pickUpArea = nullptr;  // with pickUp only
    engine::GameObject* zone = nullptr;        // "CityBusStopPickUp", with pickUp only
};
BusStopParts MakeBusStop(engine::Transform* parent, const Placement& at, bool pickUp = true,
                         const char* name = "BusStop");

}  // namespace busway::content
