#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace busway {

// One per level: seeds every light's red countdown and restarts all lights together.
class SignalTimeCount : public engine::Component {
public:
    using Object = engine::Ref<engine::GameObject>;

    static inline engine::Ref<SignalTimeCount> Instance;
    std::vector<Object> signalTimeCheck;  // objects carrying a TrafficLightStatus
    std::vector<Object> signals;          // lights restarted after the seeding
    std::vector<float> count;             // starting red time, by index of signalTimeCheck

    void OnEnable() override;
    void CheckSignalTime();
    void Delay();
};

}  // namespace busway
