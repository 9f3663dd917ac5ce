#pragma once
// A passenger figure: waits at its stop, walks the bus's boarding route into the cabin (or its
// exit route out again) and reports to the bus when it sits down.
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
class Animator;
}

namespace busway {

class myController;

enum class AiState : int { Idle = 0, Sitting = 1, Walking = 2 };

class PassengerAI : public engine::Component {
public:
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::GameObject> currentTarget;  // the bus's boarding point; not steered by
    AiState currentState = AiState::Idle;
    float distanceFromDistination = 0.0f;
    engine::Ref<engine::GameObject> sittingPos;  // this passenger's seat; not steered by
    bool oneTime = false;
    bool active = false;     // walking the boarding route
    bool activenew = false;  // walking the exit route
    std::vector<engine::Transform*> Waypoints;
    std::vector<engine::Transform*> WaypointsExit;
    int currentPoint = 0;
    float speed = 2.0f;  // world units per second
    bool picked = false;

    void Move();
    void ChangeAnimation(AiState state);
    void Sit();
    void Update() override;

    // Sends passenger `index` along the bus's boarding route, or its exit route, with the seat
    // of the same index: what the level controller asks of each passenger as the door opens.
    static void SendAlong(const engine::Ref<PassengerAI>& p, myController& bus, int index, bool exitRoute);

private:
    // One frame's walk towards route[currentPoint]; `step` is +1 boarding, -1 leaving.
    void Walk(const std::vector<engine::Transform*>& route, int step, bool& walking);
    void Arrive();
};

}  // namespace busway
