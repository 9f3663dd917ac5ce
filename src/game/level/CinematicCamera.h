#pragma once
// The intro camera of a level: glides through authored viewpoints round the bus, then hands
// the level to the bus check.
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Math.h"

namespace busway {

struct CameraPosition {
    engine::Transform* position = nullptr;  // where the camera should be
    engine::Transform* target = nullptr;    // what it looks at
    float time = 1.0f;                      // seconds to stay
    float smoothing = 1.0f;                 // per second
};

class CinematicCamera : public engine::Component {
public:
    std::vector<CameraPosition> cameraPositions;
    std::function<void()> onLastPositionReached;
    int currentPosition = 0;
    float timer = 0.0f;
    engine::Vector3 offset{0.0f};

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void EndIntro();
};

}  // namespace busway
