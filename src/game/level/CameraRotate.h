#pragma once
// Showcase camera orbiting a target: follows the player's drag, drifts on its own outside the
// garage, and in the garage returns to its rest pose when let go.
#include "engine/core/Engine.h"
#include "engine/math/Math.h"

namespace busway {

class GarageManager;

class CameraRotate : public engine::Component {
public:
    engine::Transform* target = nullptr;
    float speed = 0.1f;
    bool inGarage = false;
    engine::Vector3 startposition{0.0f};
    engine::Vector3 startrotation{0.0f};  // degrees
    // Its changeAngle flag: the garage is moving the camera itself.
    engine::Ref<GarageManager> garageManager;

    void Update() override;
    void resetCamera() {}
};

}  // namespace busway
