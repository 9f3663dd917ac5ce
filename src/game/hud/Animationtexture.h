#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace busway {

// Scrolls the main texture of its object's renderer.
class Animationtexture : public engine::Component {
public:
    engine::Vector2 Animationspeed{-0.5f, 0.0f};  // offset change per second
    engine::Vector2 uvOffset{0.0f, 0.0f};

    void LateUpdate() override;
};

}  // namespace busway
