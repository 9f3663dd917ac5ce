#pragma once
// The gate booth on the way into a station (socket kind "stationArrival").
#include "content/props/PropKit.h"

namespace busway::content {

// Root "CityBooth": "Booth", arm "Barrier" (Animator, BarrierController), trigger "CityToolBoth"
// with "parkingPoint" (a bay marking, hidden) and "sprite" (the approach marker, shown).
struct CityBoothParts {
    engine::GameObject* root = nullptr;
    engine::GameObject* barrier = nullptr;
    engine::GameObject* zone = nullptr;  // "CityToolBoth"
    engine::GameObject* parkingPoint = nullptr;
    engine::GameObject* sprite = nullptr;
};
CityBoothParts MakeCityBooth(engine::Transform* parent, const Placement& at);

}  // namespace busway::content
