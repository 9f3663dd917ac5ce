#pragma once
#include "engine/physics/Collider.h"
#include "engine/vehicle/VehicleController.h"

namespace busway::road {

// The bus's body box carries the tag; its door box ("Door") is part of the same body but must
// not count as a second arrival or departure.
inline bool IsPlayer(engine::Collider& other) { return other.CompareTag("Player"); }

// The bus the player drives, as the vehicle controller reports it.
inline engine::VehicleController* PlayerVehicle() { return engine::VehicleController::activePlayerVehicle.get(); }

inline float PlayerSpeed() {
    auto* v = PlayerVehicle();
    return v ? v->speed : 0.0f;
}

}  // namespace busway::road
