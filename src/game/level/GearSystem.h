#pragma once
// The gear lever: forward / reverse through the vehicle, with the lever widget and the
// reversing sound kept in step.
#include "engine/core/Engine.h"

namespace busway {

class GearSystem : public engine::Component {
public:
    bool forward = false;

    void Start() override;
    void Gear();

private:
    engine::Routine SetSemiAutomatic();
};

}  // namespace busway
