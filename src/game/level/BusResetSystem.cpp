#include "game/level/BusResetSystem.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/traffic/TrafficSystem.h"
#include "engine/vehicle/VehicleController.h"
#include "game/level/GameHandler.h"
#include "game/road/BusTag.h"

namespace busway {

using engine::GameObject;
using engine::Vector3;

void BusResetSystem::Start() { player = GameObject::FindWithTag("Player"); }

GameObject* BusResetSystem::resetPoint() const {
    if (!player) return nullptr;
    Vector3 from = player->transform().position();
    GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (auto& p : points) {
        if (!p) continue;
        float d = glm::length(p->transform().position() - from);
        if (d < bestDistance) {
            bestDistance = d;
            best = p.get();
        }
    }
    return best;
}

void BusResetSystem::resetPointRotation() {
    if (!player) return;
    Vector3 from = player->transform().position();
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < points.size(); ++i) {
        if (!points[i]) continue;
        float d = glm::length(points[i]->transform().position() - from);
        if (d < bestDistance) {
            bestDistance = d;
            if (i + 1 < points.size()) NextPoint = points[i + 1];
        }
    }
}

void BusResetSystem::ResetBus() {
    GameObject* at = resetPoint();
    auto* gh = GameHandler::Instance.get();
    // Without a route point there is nowhere to put the bus: it stays where it is.
    if (!at || !gh || !gh->currentBus) return;
    resetPointRotation();
    engine::Transform& bus = gh->currentBus->transform();
    Vector3 landing = at->transform().position() + Vector3(0, 2, 0);
    if (auto* traffic = engine::TrafficSystem::Instance.get()) {
        traffic->ClearTrafficInRadius(bus.position(), 5.0f);
        // And where it lands, so it never comes down on a car.
        traffic->ClearTrafficInRadius(landing, 5.0f);
    }
    auto* v = engine::VehicleController::activePlayerVehicle.get();
    engine::Rigidbody* rb = v ? v->rigid() : nullptr;
    if (rb) rb->SetKinematic(true);
    bus.SetPosition(landing);
    if (NextPoint) {
        // A next point straight below (the nearest was the last point) gives no heading: keep ours
        // rather than stand the bus on its nose.
        Vector3 to = NextPoint->transform().position() - landing;
        if (to.x * to.x + to.z * to.z > 1e-4f) bus.LookAt(NextPoint->transform().position());
    }
    if (rb) rb->SetKinematic(false);
}

void autoReset::OnTriggerEnter(engine::Collider& other) {
    if (!road::IsBus(other) || !GameHandler::Instance) return;
    if (auto* reset = GameHandler::Instance->GetComponent<BusResetSystem>()) reset->ResetBus();
}

}  // namespace busway
