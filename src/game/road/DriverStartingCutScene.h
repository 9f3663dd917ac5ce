#pragma once
// Before a level: the driver walks from the depot to the bus, opens its front door with the
// key remote, waits for the door, boards and walks to the seat.
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Animator;
}

namespace busway {

class DriverStartingCutScene : public engine::Component {
public:
    std::vector<engine::Transform*> waypoints;
    float speed = 2.0f;
    int currentWaypoint = 0;
    bool waitingForDoor = false;
    bool oneTime = false;
    engine::Ref<engine::Animator> animator;
    float distance = 0.0f;
    engine::Ref<engine::GameObject> Remote;
    bool waitingForObstacle = false;
    int l = 0;

    void Start() override;
    void Update() override;
    engine::Routine WaitForDoor(engine::Ref<engine::GameObject> door);
    // Fired by the remote-key gesture of the driver's animation.
    void PlayRemoteSound();

private:
    void Seated();
    int closeFrames_ = 0;
};

}  // namespace busway
