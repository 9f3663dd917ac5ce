#pragma once
// On the garage screen: tells the showroom camera while the garage is open.
#include "engine/core/Engine.h"

namespace busway {

class CameraRotate;

class OnEnableGarage : public engine::Component {
public:
    engine::Ref<CameraRotate> cam;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace busway
