#pragma once
#include <functional>
#include <string>

#include "engine/math/Math.h"

namespace engine {

class GameObject;
class Transform;
class VehicleController;

// The physical skeleton of a vehicle: a body box on a Rigidbody, four WheelCollider children
// ("Wheels/FL", "FR", "RL", "RR") and a VehicleController. Content adds the looks.
// The root's origin is on the ground under the middle of the body, +Z forward.
struct VehicleBlueprint {
    std::string name = "Vehicle";
    float mass = 1300.0f;
    Vector3 bodySize{1.8f, 1.3f, 4.3f};
    Vector3 bodyCenter{0.0f, 0.9f, 0.0f};
    Vector3 centerOfMass{0.0f, 0.45f, 0.05f};
    float wheelRadius = 0.33f;
    float frontAxleZ = 1.35f;
    float rearAxleZ = -1.25f;
    float halfTrack = 0.78f;
    float wheelAttachY = 0.47f;   // top of the suspension above the ground at rest
    float suspensionDistance = 0.2f;
    float suspensionStiffness = 40.0f;
    bool frontDrive = false;
    bool rearDrive = true;
    std::function<void(VehicleController&)> tune;  // engine and gearbox numbers

    static VehicleBlueprint Bus();  // 12 m, 13 t, 6 m wheelbase, rear drive
    static VehicleBlueprint Car();  // a small family car for traffic
};

GameObject* CreateVehicle(const VehicleBlueprint& bp, Vector3 position, Quaternion rotation = Quaternion(1, 0, 0, 0),
                          Transform* parent = nullptr);

}  // namespace engine
