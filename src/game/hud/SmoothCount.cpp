#include "game/hud/SmoothCount.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/ui/Text.h"

namespace busway {

namespace {

// A whole number, halves away from zero.
std::string WholeNumber(float v) {
    char buf[64];
    if (!std::isfinite(v)) std::snprintf(buf, sizeof buf, "%s", std::isnan(v) ? "NaN" : (v > 0 ? "Infinity" : "-Infinity"));
    else std::snprintf(buf, sizeof buf, "%.0f", std::round(double(v)));
    return std::string(buf) == "-0" ? "0" : buf;
}

}  // namespace

void SmoothCount::StartSmoothCount(float t, float value, float d) {
    StopAllCoroutines();
    desiredCount = value;
    StartCoroutine(Counting(t, d));
}

engine::Routine SmoothCount::Counting(float t, float d) {
    co_await engine::Seconds{d};
    float c = 0.0f;
    float step = desiredCount / (t * 30.0f);
    auto* text = GetComponent<engine::Text>();
    while (c < desiredCount) {
        c += step;
        // Float steps can fall just short of the target and take one step more (990 shown as
        // 993); the count ends on the target instead.
        if (c >= desiredCount || desiredCount - c < step * 0.01f) c = desiredCount;
        if (text) text->text = WholeNumber(c);
        co_await engine::NextFrame{};
    }
}

}  // namespace busway
