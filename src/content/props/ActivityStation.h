#pragma once
// A career activity stop in a bay beside the highway (socket kind "activity"), and the bare
// activity zone a route's own refuelling uses.
#include "content/props/PropKit.h"

namespace busway::content {

// Root "ActivityStation": a bus bay beside the road with the stop "BusStation" (a bus stop
// without its pick-up zone; its marker "particle" lies in the bay) and the trigger
// "CarrerModeActivity" over the bay.
struct ActivityStationParts {
    engine::GameObject* root = nullptr;
    engine::GameObject* busStation = nullptr;
    engine::GameObject* zone = nullptr;  // "CarrerModeActivity"
};
ActivityStationParts MakeActivityArea(engine::Transform* parent, const Placement& at);
// A bare trigger "ActivityArea" across the road (career activities such as refuelling).
engine::GameObject* MakeActivityAreaZone(engine::Transform* parent, const Placement& at);

}  // namespace busway::content
