/*
 * OnEnable turns the flags into a list of steps, Update runs that list every frame and OnDisable
 * empties it, so a flag changed in between takes effect at the next enable.
 */
#include "game/hud/AnimatedObject.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace busway {

void AnimatedObject::OnEnable() {
    if (isRotating) OnAnimate.push_back(&AnimatedObject::Rotating);
    if (isMoving) {
        // Taken afresh at every enable, so the offset counts from wherever the object stands then.
        startPosition = transform()->position();
        newPosition = targetPosition = startPosition + moveDistance;
        OnAnimate.push_back(&AnimatedObject::Moving);
        if (isPingPong) OnAnimate.push_back(&AnimatedObject::PingPong);
    }
}

void AnimatedObject::OnDisable() { OnAnimate.clear(); }

void AnimatedObject::Update() {
    auto steps = OnAnimate;  // a step may change the list
    for (Step s : steps) (this->*s)();
}

void AnimatedObject::Rotating() { transform()->Rotate(rotationSpeed); }

void AnimatedObject::Moving() {
    transform()->SetPosition(engine::MoveTowards(transform()->position(), targetPosition, speed * engine::Time::deltaTime));
}

void AnimatedObject::PingPong() {
    if (glm::distance(transform()->position(), targetPosition) >= 0.1f) return;
    engine::Vector3 d = targetPosition - startPosition;
    // A target that coincides with the start sends it out to newPosition; any other target sends
    // it back.
    targetPosition = glm::dot(d, d) < 1e-10f ? newPosition : startPosition;
}

}  // namespace busway
