#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace busway {

// Spins, glides to an offset, or swings back and forth, while shown.
class AnimatedObject : public engine::Component {
public:
    using Step = void (AnimatedObject::*)();
    std::vector<Step> OnAnimate;  // run every frame in the order added

    bool isRotating = false;
    engine::Vector3 rotationSpeed{0.0f};  // Euler degrees per frame
    bool isMoving = false;
    bool isPingPong = false;
    engine::Vector3 moveDistance{0.0f};
    float speed = 1.0f;  // units per second
    engine::Vector3 startPosition{0.0f}, newPosition{0.0f}, targetPosition{0.0f};

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Rotating();
    void Moving();
    void PingPong();
};

}  // namespace busway
