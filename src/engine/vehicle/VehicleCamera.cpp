#include "engine/vehicle/VehicleCamera.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/vehicle/VehicleController.h"

namespace engine {

VehicleController* VehicleCamera::target() const {
    if (VehicleController* v = playerCar.get()) return v;
    return VehicleController::activePlayerVehicle.get();
}

float VehicleCamera::farClipPlane() const {
    if (auto* cam = GetComponent<Camera>()) return cam->farClipPlane;
    return farClip_;
}

void VehicleCamera::SetFarClipPlane(float f) {
    farClip_ = f;
    if (auto* cam = GetComponent<Camera>()) cam->farClipPlane = f;
}

void VehicleCamera::Snap() { Place(0.0f, true); }

namespace {
constexpr float kCameraMargin = 0.5f;  // kept between the view and what it would go through
}  // namespace

void VehicleCamera::LateUpdate() {
    bool snap = cameraMode != lastMode_;
    if (snap)
        if (auto* cam = GetComponent<Camera>()) {
            if (cameraMode == 1 && cabinFieldOfView > 0) {
                savedFov_ = cam->fieldOfView;
                cam->fieldOfView = cabinFieldOfView;
            } else if (lastMode_ == 1 && savedFov_ > 0) {
                cam->fieldOfView = savedFov_;
                savedFov_ = 0;
            }
        }
    lastMode_ = cameraMode;
    Place(Time::deltaTime, snap);
}

void VehicleCamera::Place(float dt, bool snap) {
    VehicleController* v = target();
    if (!v) return;
    Transform* car = v->transform();
    Transform* me = transform();
    Vector3 p = car->position();
    Quaternion q = car->rotation();
    Vector3 fwd = q * Vector3(0, 0, 1);
    Vector3 flat = glm::length(Vector3(fwd.x, 0, fwd.z)) > 1e-3f ? glm::normalize(Vector3(fwd.x, 0, fwd.z)) : Vector3(0, 0, 1);

    switch (cameraMode) {
        case 1: {  // from the driver's seat
            if (Transform* eye = cabinPoint.empty() ? nullptr : car->Find(cabinPoint)) {
                me->SetPosition(eye->position());
                me->SetRotation(eye->rotation());
            } else {
                me->SetPosition(car->TransformPoint(cabinOffset));
                me->SetRotation(q);
            }
            break;
        }
        case 5: {  // straight down, the vehicle's front at the top of the screen
            me->SetPosition(p + Vector3(0, topHeight, 0));
            me->SetRotation(LookRotation(Vector3(0, -1, 0), flat));
            break;
        }
        default: {  // behind and above, trailing a little
            // Reversing keeps the camera behind the body rather than swinging round.
            Vector3 want = p - flat * distance + Vector3(0, height, 0);
            float k = snap || dt <= 0 ? 1.0f : 1.0f - std::exp(-followSharpness * dt);
            chasePos_ = snap ? want : glm::mix(chasePos_, want, k);
            // Never lag so far that the vehicle leaves the view.
            Vector3 off = chasePos_ - want;
            if (glm::length(off) > distance * 0.6f) chasePos_ = want + glm::normalize(off) * distance * 0.6f;
            // Pulled in along a cast from the vehicle, so the view never sits inside a building,
            // a post or a canopy. Only fixed scenery blocks it: moving cars pass.
            Vector3 from = p + Vector3(0, lookHeight, 0);
            Vector3 place = chasePos_;
            Vector3 ray = chasePos_ - from;
            float reach = glm::length(ray);
            if (reach > 1e-3f) {
                Vector3 dir = ray / reach;
                for (const RaycastHit& h : Physics::RaycastAll(from, dir, reach + kCameraMargin)) {
                    if (!h.collider || h.collider->attachedRigidbody()) continue;
                    place = from + dir * std::max(0.0f, h.distance - kCameraMargin);
                    break;
                }
            }
            me->SetPosition(place);
            Vector3 look = from - place;
            if (glm::length(look) > 1e-3f) me->SetRotation(LookRotation(glm::normalize(look)));
            break;
        }
    }
}

}  // namespace engine
