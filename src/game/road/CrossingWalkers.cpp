/*
 * Moves a walker along its waypoints once a crossing scene sets active. The base class handles the
 * route; AnimalAi and KidsAi supply only the walk animation.
 */
#include "game/road/CrossingWalkers.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "game/road/ZoneKit.h"

namespace busway {

void CrossingWalker::Update() {
    if (!active || route.empty()) return;
    // An empty waypoint falls through to the increment below and is skipped, as is one already
    // within 0.5 units.
    if (currentWaypoint < int(route.size()) && route[size_t(currentWaypoint)]) {
        engine::Vector3 target = route[size_t(currentWaypoint)]->transform().position();
        if (engine::Distance(transform()->position(), target) > 0.5f) {
            PlayWalk();
            zones::StepToward(*transform(), target, speed, engine::Time::deltaTime);
            return;
        }
    }
    if (++currentWaypoint >= int(route.size())) {
        // Stops the walk at once, so the figure stands still for the three seconds before it is
        // removed.
        active = false;
        currentWaypoint = 0;
        engine::Destroy(gameObject(), 3.0f);
    }
}

void AnimalAi::PlayWalk() {
    if (anim) anim->Play("walk");
}

void KidsAi::PlayWalk() {
    if (anim) anim->SetBool("IsWalking", true);
}

}  // namespace busway
