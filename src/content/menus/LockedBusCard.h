#pragma once
// The card of a bus not yet bought, where an owned bus shows its stats and upgrade button: its
// name, a lock badge and its stats. It shows exactly while the buy button does.
#include <array>

#include "engine/core/Engine.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace busway {
class GarageManager;
}

namespace busway::content {

class LockedBusCard : public engine::Component {
public:
    engine::Ref<GarageManager> garage;
    engine::Ref<engine::GameObject> card, buyBtn;
    engine::Ref<engine::Text> busName;
    std::array<engine::Ref<engine::Image>, 4> stats;  // engine, brakes, handling, acceleration

    void LateUpdate() override;
};

}  // namespace busway::content
