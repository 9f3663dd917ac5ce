#include "game/level/CabinGauges.h"

#include <algorithm>

#include "engine/vehicle/VehicleController.h"

namespace busway {

using namespace engine;

// Dials sweep clockwise: the speedometer from lower left round to lower right, the fuel gauge
// over its upper quarter from empty (left) to full (right).
float CabinGauges::SpeedAngle(float kmh, float scaleMax) {
    float t = scaleMax > 0 ? std::clamp(kmh / scaleMax, 0.0f, 1.0f) : 0.0f;
    return 120.0f - 240.0f * t;
}

float CabinGauges::FuelAngle(float fuel, float capacity) {
    float t = capacity > 0 ? std::clamp(fuel / capacity, 0.0f, 1.0f) : 0.0f;
    return 45.0f - 90.0f * t;
}

void CabinGauges::LateUpdate() {
    VehicleController* v = vehicle.get();
    if (!v) v = GetComponentInParent<VehicleController>();
    if (!v) return;
    if (GameObject* n = speedNeedle.get()) n->transform().localRotation = Euler(0, 0, SpeedAngle(v->speed, speedScaleMax));
    if (GameObject* n = fuelNeedle.get()) n->transform().localRotation = Euler(0, 0, FuelAngle(v->fuelTank, v->fuelTankCapacity));
    if (GameObject* w = steeringWheel.get())
        w->transform().localRotation = Euler(0, 0, -std::clamp(v->appliedSteer(), -1.0f, 1.0f) * wheelTurn);
}

}  // namespace busway
