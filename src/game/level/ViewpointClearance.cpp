#include "game/level/ViewpointClearance.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/level/CinematicCamera.h"

namespace busway {

using namespace engine;

namespace {

// A fixed collider near the point. Bodies (the bus, traffic) are left out: they move, and
// the bus is what the camera looks at.
bool Crowded(Vector3 p, float radius) {
    for (Collider* c : Physics::OverlapSphere(p, radius))
        if (!c->attachedRigidbody()) return true;
    return false;
}

// The farthest point towards `to` that a ball of `margin` reaches from `from` without touching
// fixed scenery: the glide swept in small steps, so a shallow pass under a roof counts too.
Vector3 PullIn(Vector3 from, Vector3 to, float margin) {
    Vector3 d = to - from;
    float reach = glm::length(d);
    if (reach < 1e-3f) return to;
    d /= reach;
    const float step = 0.2f;
    float clear = 0.0f;
    for (float t = step; t < reach + step; t += step) {
        float at = std::min(t, reach);
        if (Crowded(from + d * at, margin)) return from + d * clear;
        clear = at;
    }
    return to;
}

}  // namespace

void ViewpointClearance::Start() {
    if (auto* intro = GetComponent<CinematicCamera>()) Clear(*intro, margin);
}

void ViewpointClearance::Clear(CinematicCamera& intro, float margin) {
    std::vector<CameraPosition>& views = intro.cameraPositions;
    // Each viewpoint sees its target: it stands on this side of anything in between.
    for (CameraPosition& v : views) {
        if (!v.position || !v.target) continue;
        v.position->SetPosition(PullIn(v.target->position(), v.position->position(), margin));
    }
    // Each leg of the glide, from one viewpoint to the next, keeps clear: under a roof it goes a
    // little lower (still seeing its target), else it stops short of what it would cross.
    for (size_t i = 1; i < views.size(); ++i) {
        if (!views[i - 1].position || !views[i].position) continue;
        Vector3 from = views[i - 1].position->position(), to = views[i].position->position();
        Vector3 place = PullIn(from, to, margin);
        for (float drop : {0.5f, 1.0f, 1.5f, 2.0f}) {
            if (place == to) break;
            Vector3 low = to - Vector3(0, drop, 0);
            bool sees = !views[i].target || PullIn(views[i].target->position(), low, margin) == low;
            if (sees && PullIn(from, low, margin) == low) {
                place = low;
                break;
            }
        }
        views[i].position->SetPosition(place);
    }
}

}  // namespace busway
