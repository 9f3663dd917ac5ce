#pragma once
// On-screen controls for the player's vehicle. Content puts them on UI objects and wires the
// pointer calls from a PointerArea; the player's vehicle reads them every frame.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class VehiclePedal : public Component {
public:
    enum class Kind { Gas, Brake, Handbrake };
    Kind kind = Kind::Gas;
    // Held down. Code may clear it to release the pedal.
    bool pressing = false;
    float sensitivity = 5.0f;  // how fast the input follows the finger, per second
    float input = 0.0f;        // 0..1

    void PointerDown() { pressing = true; }
    void PointerUp() { pressing = false; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    static const std::vector<VehiclePedal*>& all();
    // Strongest input among the shown pedals of a kind.
    static float Value(Kind k);
};

class VehicleSteerButton : public Component {
public:
    enum class Side { Left, Right };
    Side side = Side::Left;
    bool pressing = false;
    float sensitivity = 3.0f;
    float input = 0.0f;  // 0..1

    void PointerDown() { pressing = true; }
    void PointerUp() { pressing = false; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    static const std::vector<VehicleSteerButton*>& all();
    // Right minus left, -1..1.
    static float Value();
};

// A wheel the thumb turns: dragging around its centre turns it up to maximumSteeringAngle either
// way; let go and it springs back to the middle.
class VehicleSteeringWheel : public Component {
public:
    Vector2 center{300.0f, 780.0f};   // screen pixels (top-left origin), set by content from the layout
    float maximumSteeringAngle = 270.0f;  // degrees of wheel rotation for a full turn
    float resetBackSpeed = 400.0f;        // degrees per second while springing back
    bool pressing = false;
    float angle = 0.0f;   // degrees, positive clockwise (right)
    float input = 0.0f;   // -1..1

    void PointerDown(Vector2 screenPos);
    void PointerDrag(Vector2 screenPos);
    void PointerUp();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    static const std::vector<VehicleSteeringWheel*>& all();
    static float Value();

private:
    float lastPointerAngle_ = 0.0f;
};

// The gear lever on the dashboard: a scrollbar (0 forward, 1 reverse) and the chosen direction
// (0 forward, 2 reverse). The game's gear lever writes both; onValueChanged lets content keep a
// drawn scrollbar in step.
class DashboardGearButton : public Component {
public:
    float value = 0.0f;
    int gearDirection = 0;
    std::function<void(float)> onValueChanged;
    void SetValue(float v) {
        value = v;
        if (onValueChanged) onValueChanged(v);
    }
};

}  // namespace engine
