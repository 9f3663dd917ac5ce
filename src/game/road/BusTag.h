#pragma once
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"

namespace busway::road {

// The bus's body box carries the tag; its door box ("Door") is part of the same body but must
// not count as a second arrival or departure.
inline bool IsBusBody(engine::Collider& other) { return other.CompareTag("Player"); }

// Any collider of the bus: its tagged body box, or a box below the tagged body (its door).
inline bool IsBus(engine::Collider& other) {
    if (other.CompareTag("Player")) return true;
    engine::Rigidbody* rb = other.attachedRigidbody();
    return rb && rb->gameObject()->CompareTag("Player");
}

// The bus the player drives, as the vehicle controller reports it.
inline engine::VehicleController* PlayerVehicle() { return engine::VehicleController::activePlayerVehicle.get(); }

inline float PlayerSpeed() {
    auto* v = PlayerVehicle();
    return v ? v->speed : 0.0f;
}

}  // namespace busway::road
