#pragma once
// Toll plaza lanes, booth barriers and city booths.
#include <vector>

#include "engine/core/Component.h"
#include "game/road/ZoneKit.h"

namespace engine {
class Animator;
}

namespace busway {

// One toll lane: its barrier opens for every vehicle in the lane; the bus is told once.
class ToolPlaza : public engine::Component {
public:
    engine::Ref<engine::Animator> anim;
    bool oneTime = false;
    std::vector<engine::Ref<engine::GameObject>> particles;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    zones::Occupants inside_;
};

// A booth's barrier, lifted while the bus is at it.
class ToolBoth : public engine::Component {
public:
    engine::Ref<engine::Animator> stick;
    float desiredvalue = 0.0f;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    zones::Occupants inside_;
};

// A city booth: marks the bay to stop in while the bus is there.
class CityToolBoth : public engine::Component {
public:
    engine::Ref<engine::GameObject> parkingPoint;
    engine::Ref<engine::GameObject> sprite;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    zones::Occupants inside_;
};

}  // namespace busway
