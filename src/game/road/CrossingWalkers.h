#pragma once
// The walkers of the crossing scenes: animals and school children following their routes.
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Animation;
class Animator;
}  // namespace engine

namespace busway {

// Shared walk: every frame while active, head for the current waypoint; past the last one,
// stop and go away 3 s later.
class CrossingWalker : public engine::Component {
public:
    bool active = false;
    std::vector<engine::Ref<engine::GameObject>> route;
    float speed = 1.0f;
    int currentWaypoint = 0;
    engine::Ref<engine::GameObject> cam;

    void Update() override;

protected:
    virtual void PlayWalk() = 0;
};

class AnimalAi : public CrossingWalker {
public:
    engine::Ref<engine::Animation> anim;

protected:
    void PlayWalk() override;
};

class KidsAi : public CrossingWalker {
public:
    engine::Ref<engine::Animator> anim;

protected:
    void PlayWalk() override;
};

}  // namespace busway
