/*
 * Holds the settings of a label's outline or shadow; each of the two full constructors fills
 * either padding or distance and leaves the other at zero.
 */
#pragma once
#include "engine/math/Math.h"

namespace busway {

// How a text label is outlined or shadowed.
struct LabelEffect {
    bool enabled = false;
    engine::Color color{0, 0, 0, 0};
    engine::Vector2 distance{0.0f, 0.0f};
    int padding = 0;

    LabelEffect() = default;
    LabelEffect(bool enabled, engine::Color color, int padding) : enabled(enabled), color(color), padding(padding) {}
    LabelEffect(bool enabled, engine::Color color, engine::Vector2 distance)
        : enabled(enabled), color(color), distance(distance) {}
};

}  // namespace busway
