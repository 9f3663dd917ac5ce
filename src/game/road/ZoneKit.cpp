/*
 * Gives zone scripts a common way to recognise vehicles, count them in and out, and hold or move
 * things. Occupants keeps one entry per collider and groups the entries by rigid body, so its
 * answers are about whole vehicles. The bus helpers build on each other: Bus finds the object,
 * BusBody its rigid body, and StopBus, SetBusKinematic and FreezeBus act on that body, doing
 * nothing to it when there is none.
 */
#include "game/road/ZoneKit.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleControls.h"
#include "game/level/GameHandler.h"

namespace busway::zones {

using namespace engine;

bool IsTagged(Collider& other, const char* tag) {
    if (other.CompareTag(tag)) return true;
    Rigidbody* rb = other.attachedRigidbody();
    return rb && rb->gameObject()->CompareTag(tag);
}

namespace {
// The pointer serves only as an identity to compare. A collider without a rigid body counts as a
// body of its own.
const void* BodyOf(Collider& c) {
    if (Rigidbody* rb = c.attachedRigidbody()) return rb;
    return &c;
}
}  // namespace

void Occupants::Prune() {
    // A collider that was destroyed or disabled inside the zone may never report an exit, so its
    // entry is dropped here, before it can keep a body counted as present.
    std::erase_if(inside_, [](const Entry& e) { return !e.collider || !e.collider->isActiveAndEnabled(); });
}

bool Occupants::Enter(Collider& other) {
    Prune();
    const void* body = BodyOf(other);
    // Tested before the new entry is added, or the body would always find itself. If the bus's
    // body collider enters and then its door, the first call returns true and the second false.
    bool first = std::none_of(inside_.begin(), inside_.end(), [body](const Entry& e) { return e.body == body; });
    bool known = std::any_of(inside_.begin(), inside_.end(), [&other](const Entry& e) { return e.collider.get() == &other; });
    if (!known) inside_.push_back({Ref<Collider>(&other), body});
    return first;
}

bool Occupants::Exit(Collider& other) {
    const void* body = BodyOf(other);
    // This collider's entry goes first, so the final test sees only the body's other colliders. A
    // body with no entries at all also yields true.
    std::erase_if(inside_, [&other](const Entry& e) { return e.collider.get() == &other; });
    Prune();
    return std::none_of(inside_.begin(), inside_.end(), [body](const Entry& e) { return e.body == body; });
}

GameObject* Bus() {
    if (GameHandler* gh = GameHandler::Instance.get())
        if (gh->currentBus) return gh->currentBus.get();
    if (VehicleController* v = VehicleController::activePlayerVehicle.get()) return v->gameObject();
    return nullptr;
}

Rigidbody* BusBody() {
    GameObject* bus = Bus();
    if (!bus) return nullptr;
    if (auto* rb = bus->GetComponent<Rigidbody>()) return rb;
    if (auto* v = bus->GetComponent<VehicleController>()) return v->rigid();
    return nullptr;
}

void StopBus() {
    if (Rigidbody* rb = BusBody()) {
        rb->SetVelocity(Vector3(0.0f));
        rb->SetAngularVelocity(Vector3(0.0f));
    }
}

void SetBusKinematic(bool k) {
    if (Rigidbody* rb = BusBody()) rb->SetKinematic(k);
}

void FreezeBus() {
    StopBus();
    if (GameHandler* gh = GameHandler::Instance.get())
        if (gh->GasBtn) gh->GasBtn->pressing = false;
    // The bus stays held until SetBusKinematic(false) is called.
    SetBusKinematic(true);
}

void SetActive(const Ref<GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

void ShowGameplayPanel(bool on) {
    if (GameHandler* gh = GameHandler::Instance.get()) SetActive(gh->GameplayPanel, on);
}

void StepToward(Transform& t, Vector3 target, float speed, float dt) {
    Vector3 from = t.position();
    Vector3 dir = target - from;
    t.SetPosition(MoveTowards(from, target, speed * dt));
    // A direction this short gives no usable heading, so the rotation is left as it was. The
    // position has already been set to the target or next to it.
    if (glm::length(dir) < 1e-5f) return;
    // At speed 2 and dt 0.02 the step is at most 0.04 units and the turn covers 0.08 of the
    // remaining angle.
    Quaternion turned = Slerp(t.rotation(), LookRotation(dir), 2.0f * speed * dt);
    t.SetRotation(Euler(0.0f, ToEuler(turned).y, 0.0f));
}

}  // namespace busway::zones
