#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class VehicleController;

// The player's camera rig. Put it on the camera's object: it places the transform every
// LateUpdate after the vehicle (activePlayerVehicle unless playerCar is set).
//   0 third-person chase, 1 first-person cabin, 5 top-down; other numbers chase.
class VehicleCamera : public Component {
public:
    Ref<VehicleController> playerCar;
    int cameraMode = 0;

    // Chase.
    float distance = 16.0f;
    float height = 5.5f;
    float lookHeight = 2.0f;
    float followSharpness = 6.0f;   // per second
    // Cabin: the vehicle's child called cabinPoint gives the eye's pose; without one, cabinOffset
    // in the vehicle's local space, looking ahead. The camera's field of view is cabinFieldOfView
    // there (when > 0) and goes back on leaving the cabin.
    Vector3 cabinOffset{-0.6f, 2.6f, 5.0f};
    std::string cabinPoint = "Cabin/CabinView";
    float cabinFieldOfView = 0.0f;
    // Top-down.
    float topHeight = 45.0f;

    // The camera component's far clip plane on this object (kept here as well when there is none).
    float farClipPlane() const;
    void SetFarClipPlane(float f);

    VehicleController* target() const;
    // Puts the camera in place for the current mode at once (after a mode change or a teleport).
    void Snap();

    void LateUpdate() override;

private:
    void Place(float dt, bool snap);
    float farClip_ = 1000.0f;
    int lastMode_ = -1;
    float savedFov_ = 0.0f;
    Vector3 chasePos_{0.0f};
};

}  // namespace engine
