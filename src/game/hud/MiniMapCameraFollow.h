#pragma once
#include "engine/core/Component.h"

namespace busway {

// Keeps the mini-map's camera straight above the level's bus, north up, so the map's centre
// mark is the bus.
class MiniMapCameraFollow : public engine::Component {
public:
    float height = 220.0f;

    void LateUpdate() override;
};

}  // namespace busway
