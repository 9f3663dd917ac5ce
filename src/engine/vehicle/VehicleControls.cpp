/*
 * Turns presses and drags on the on-screen controls into inputs for the player's vehicle. Pedal
 * and button pointer calls only set a flag that Update eases input towards, while a drag on the
 * wheel sets its angle and input directly. The static Value functions then reduce the enabled
 * controls of one type to a single number. Controls join a per-type list of raw pointers in
 * OnEnable and must leave it in OnDisable, or Value would read a dead object.
 */
#include "engine/vehicle/VehicleControls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace engine {

namespace {
template <class T> std::vector<T*>& Registry() {
    static std::vector<T*> list;
    return list;
}
template <class T> void Join(T* t) {
    auto& l = Registry<T>();
    if (std::find(l.begin(), l.end(), t) == l.end()) l.push_back(t);
}
template <class T> void Leave(T* t) { std::erase(Registry<T>(), t); }

// Pointer angle around a centre in degrees, clockwise on screen (y grows downwards).
float PointerAngle(Vector2 c, Vector2 p) { return std::atan2(p.x - c.x, c.y - p.y) * Mathf::Rad2Deg; }
}  // namespace

void VehiclePedal::OnEnable() { Join(this); }
void VehiclePedal::OnDisable() {
    Leave(this);
    pressing = false;
    input = 0;
}
void VehiclePedal::Update() {
    // Unscaled time keeps the pedal moving while the game clock is slowed or stopped. At
    // sensitivity 5 a full press takes 0.2 s.
    input = Mathf::MoveTowards(input, pressing ? 1.0f : 0.0f, sensitivity * Time::unscaledDeltaTime);
}
const std::vector<VehiclePedal*>& VehiclePedal::all() { return Registry<VehiclePedal>(); }
float VehiclePedal::Value(Kind k) {
    float v = 0;
    for (auto* p : all())
        if (p->kind == k && p->isActiveAndEnabled()) v = std::max(v, p->input);
    return v;
}

void VehicleSteerButton::OnEnable() { Join(this); }
void VehicleSteerButton::OnDisable() {
    Leave(this);
    pressing = false;
    input = 0;
}
void VehicleSteerButton::Update() {
    input = Mathf::MoveTowards(input, pressing ? 1.0f : 0.0f, sensitivity * Time::unscaledDeltaTime);
}
const std::vector<VehicleSteerButton*>& VehicleSteerButton::all() { return Registry<VehicleSteerButton>(); }
float VehicleSteerButton::Value() {
    float l = 0, r = 0;
    for (auto* b : all()) {
        if (!b->isActiveAndEnabled()) continue;
        (b->side == Side::Left ? l : r) = std::max(b->side == Side::Left ? l : r, b->input);
    }
    // Opposite buttons cancel: left 1.0 and right 0.4 give -0.6.
    return Mathf::Clamp(r - l, -1.0f, 1.0f);
}

void VehicleSteeringWheel::PointerDown(Vector2 pos) {
    pressing = true;
    lastPointerAngle_ = PointerAngle(center, pos);
}
void VehicleSteeringWheel::PointerDrag(Vector2 pos) {
    if (!pressing) return;
    float a = PointerAngle(center, pos);
    // DeltaAngle takes the short way round, so a drag from 170 to -170 degrees adds 20 instead of
    // removing 340. Only the change counts, so grabbing the rim anywhere does not make the wheel
    // jump.
    angle = Mathf::Clamp(angle + Mathf::DeltaAngle(lastPointerAngle_, a), -maximumSteeringAngle, maximumSteeringAngle);
    lastPointerAngle_ = a;
    input = angle / maximumSteeringAngle;
}
void VehicleSteeringWheel::PointerUp() { pressing = false; }
void VehicleSteeringWheel::OnEnable() { Join(this); }
void VehicleSteeringWheel::OnDisable() {
    Leave(this);
    pressing = false;
    angle = input = 0;
}
void VehicleSteeringWheel::Update() {
    if (!pressing) angle = Mathf::MoveTowards(angle, 0.0f, resetBackSpeed * Time::unscaledDeltaTime);
    input = maximumSteeringAngle > 0 ? angle / maximumSteeringAngle : 0.0f;
    transform()->localRotation = Euler(0, 0, -angle);  // the drawn wheel turns with the thumb
}
const std::vector<VehicleSteeringWheel*>& VehicleSteeringWheel::all() { return Registry<VehicleSteeringWheel>(); }
float VehicleSteeringWheel::Value() {
    // The first enabled wheel in joining order decides; inputs are not combined.
    for (auto* w : all())
        if (w->isActiveAndEnabled()) return w->input;
    return 0.0f;
}

}  // namespace engine
