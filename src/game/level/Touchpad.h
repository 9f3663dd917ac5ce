#pragma once
// While switched on, turns one object about its facing axis by the pointer's vertical movement.
#include "engine/core/Engine.h"
#include "engine/math/Math.h"

namespace busway {

class Touchpad : public engine::Component {
public:
    engine::Ref<engine::GameObject> targetobject;
    float mspeed = 0.05f;  // degrees per pixel
    engine::Vector2 currentMousePosition{0.0f}, mouseDeltaPosition{0.0f}, lastMousePosition{0.0f};
    static inline engine::Ref<Touchpad> instance;
    bool istouchpadactive = false;

    void Start() override;
    void LateUpdate() override;
    void ActivateTouchpad();
    void DeactivateTouchpad();

private:
    void Reset();
    static engine::Vector2 Pointer();
};

}  // namespace busway
