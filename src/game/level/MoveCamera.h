#pragma once
// A straight glide of a camera from one point to another at a fixed speed.
#include "engine/core/Engine.h"

namespace engine {
class VehicleCamera;
}

namespace busway {

class MoveCamera : public engine::Component {
public:
    engine::Transform* startPosition = nullptr;
    engine::Transform* endPosition = nullptr;
    float speed = 1.0f;
    float startTime = 0.0f;
    float journeyLength = 0.0f;
    engine::Ref<engine::VehicleCamera> vekCam;

    void Start() override;
    void Update() override;
};

}  // namespace busway
