#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Collider;
}

namespace busway {

// Puts the bus back on the route: above the nearest route point, facing the next one.
class BusResetSystem : public engine::Component {
public:
    engine::Ref<engine::GameObject> player;                   // the object tagged "Player"
    std::vector<engine::Ref<engine::GameObject>> points;       // route order
    engine::Ref<engine::GameObject> NextPoint;                 // faced after a reset

    void Start() override;
    // The point nearest to the player (the earlier of equals); null without points.
    engine::GameObject* resetPoint() const;
    // Chooses NextPoint: the point after the nearest, kept from before when the nearest is last.
    void resetPointRotation();
    void ResetBus();
};

// A zone that sends the bus that drives into it back to the route.
class autoReset : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace busway
