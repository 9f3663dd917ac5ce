#pragma once
// Helpers shared by the road's trigger zones and scripted scenes.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "game/road/BusTag.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace busway::zones {

// The collider belongs to something carrying `tag`: itself or the body it is part of (a bus's
// door box is tagged "Door" but is part of the body tagged "Player").
bool IsTagged(engine::Collider& other, const char* tag);
using road::IsBus;
inline bool IsTraffic(engine::Collider& other) { return IsTagged(other, "Traffic"); }

// Which vehicles are inside a zone. A body made of several colliders (the bus: its body and its
// door) reports each of them; this turns those reports into one arrival and one departure.
class Occupants {
public:
    // True when this collider's body had nothing inside yet.
    bool Enter(engine::Collider& other);
    // True when this was the body's last collider inside.
    bool Exit(engine::Collider& other);

private:
    struct Entry {
        engine::Ref<engine::Collider> collider;
        const void* body;
    };
    void Prune();
    std::vector<Entry> inside_;
};

// The level's bus and its rigid body (the level controller's bus, else the player's vehicle).
engine::GameObject* Bus();
engine::Rigidbody* BusBody();
// Stops the bus dead: no linear or angular velocity.
void StopBus();
void SetBusKinematic(bool k);
// Stopped, gas pedal released and held still, for a scene the player watches.
void FreezeBus();
void ShowGameplayPanel(bool on);
void SetActive(const engine::Ref<engine::GameObject>& o, bool on);

// Walks `t` toward `target` by at most speed × dt, landing on it when closer, and turns it
// toward it by the fraction 2 × speed × dt, keeping only the heading.
void StepToward(engine::Transform& t, engine::Vector3 target, float speed, float dt);

}  // namespace busway::zones
