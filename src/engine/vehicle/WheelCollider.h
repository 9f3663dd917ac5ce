#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class VehicleController;

// One wheel of a vehicle, placed at the top of its suspension (the point where it hangs from
// the body). The numbers may be changed at any time; the vehicle reads them every fixed step.
class WheelCollider : public Component {
public:
    float radius = 0.5f;
    // Suspension length at rest, in metres. A shorter one lets the body sit lower.
    float suspensionDistance = 0.2f;
    // Spring and dampers per unit of the vehicle's mass (so they suit any weight).
    float suspensionStiffness = 60.0f;
    float dampingCompression = 3.0f;
    float dampingRelaxation = 4.5f;
    float frictionSlip = 2.0f;   // grip: maximum friction over load
    float rollInfluence = 0.05f; // lower keeps tall bodies from rolling over
    bool steer = false;          // turned by the steering
    bool power = false;          // driven by the engine
    bool handbrake = false;      // held by the handbrake

    // The wheel's visual, spun and steered after every step (may be empty).
    Ref<GameObject> wheelModel;

    // Written by the vehicle each step.
    float motorForce = 0.0f;  // newtons at the contact
    float brakeForce = 0.0f;  // newtons
    float steerAngle = 0.0f;  // degrees, positive to the right

    bool isGrounded() const { return grounded_; }
    float rpm() const { return rpm_; }
    // Current suspension length (metres); shorter means compressed.
    float suspensionLength() const { return suspensionLength_; }
    // World pose of the wheel's centre, spin and steering included.
    void GetWorldPose(Vector3& pos, Quaternion& rot) const {
        pos = pose_;
        rot = rot_;
    }

    VehicleController* vehicle() const { return vehicle_; }

private:
    friend class VehicleController;
    VehicleController* vehicle_ = nullptr;
    bool grounded_ = false;
    float rpm_ = 0.0f;
    float suspensionLength_ = 0.0f;
    Vector3 pose_{0.0f};
    Quaternion rot_{1, 0, 0, 0};
};

}  // namespace engine
