#pragma once
#include "engine/core/Component.h"

namespace busway {

// The fuel-end panel's seven-second countdown on its own text; it starts when the panel is shown.
class LevelFailCountDown : public engine::Component {
public:
    void OnEnable() override;
    engine::Routine countDown();
};

}  // namespace busway
