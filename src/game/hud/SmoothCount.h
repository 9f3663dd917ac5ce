#pragma once
#include "engine/core/Component.h"

namespace busway {

// Counts the text on its own object up from 0 to a number.
class SmoothCount : public engine::Component {
public:
    float desiredCount = 0.0f;

    // Counts to value in about t seconds (the step assumes 30 frames a second) after d seconds.
    void StartSmoothCount(float t, float value, float d);

private:
    engine::Routine Counting(float t, float d);
};

}  // namespace busway
