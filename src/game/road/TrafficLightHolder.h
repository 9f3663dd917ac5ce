#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace busway {

// Hooks for a light cycle's events: switch the zones of a group of lights off and back on.
class TrafficLightHolder : public engine::Component {
public:
    using Object = engine::Ref<engine::GameObject>;

    Object red, yellow, green;
    std::vector<Object> signals;  // zone objects, each with a box collider
    bool isCheck = false;
    std::vector<Object> signalTimeCheck;
    float timeRemaining = 0.0f;
    Object timeText;
    bool doNotCheck = false;

    void SignalOFF();
    void SignalsOFF_fun();
    engine::Routine SignalsON_fun();
    void signalCheck_fun();
    void CloseNotifaction() {}

private:
    void Zones(bool on);
};

}  // namespace busway
