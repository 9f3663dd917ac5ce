#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace busway {

// The stop-line zone of one traffic light: mirrors the lamps on the HUD while the bus is inside,
// holds green for a bus that arrived on green, counts the red time down and reports a bus that
// drives out on red.
class TrafficLightStatus : public engine::Component {
public:
    using Object = engine::Ref<engine::GameObject>;

    Object Red, Yellow, Green;  // the lamps; each lamp's first child is its glow
    std::vector<Object> otherLights;
    int times = 0;
    bool oneTime = false;  // green lock
    float time = 0.0f;     // red seconds left
    bool doNotCheck = false;
    bool alwaysGreen = false;

    void Start() override;
    void Update() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // Counts `time` down from i to 0, then releases the green lock.
    engine::Routine wait(int i);
    void DisplayTime(float) {}

private:
    void Glow(bool on);
    void ForceGreen();
};

}  // namespace busway
