#pragma once
// A traffic light at a junction approach (socket kind "trafficLight").
#include <functional>

#include "content/props/PropKit.h"
#include "engine/anim/Animator.h"

namespace busway::content {

// Root "TrafficLight": "Pole", "Head" with lamps "Red", "Yellow", "Green" (only "Green" shown;
// each lamp's first child "Glow" carries a LensFlare), "StopLine", and the trigger
// "SignalZone" over the right half of the road just before the line.
struct TrafficLightParts {
    engine::GameObject* root = nullptr;
    engine::GameObject* red = nullptr;
    engine::GameObject* yellow = nullptr;
    engine::GameObject* green = nullptr;
    engine::GameObject* zone = nullptr;  // "SignalZone"
};
TrafficLightParts MakeTrafficLight(engine::Transform* parent, const Placement& at);

// Phase lengths of a light's cycle in seconds: green, then yellow, then red, then again.
// `offset` is where in that cycle the light starts, so the lights of a junction take turns.
struct LightTimes {
    float green = 10.0f;
    float yellow = 3.0f;
    float red = 12.0f;
    float offset = 0.0f;
};
// Optional: drives a light's lamps with a looping legacy Animation clip "Cycle" on its root,
// playing while the light is shown (showing the light again starts it over). Lamps are switched
// only at each change of phase, so a lamp forced on meanwhile stays until the next change.
// onPhase, when given, hears each change after the lamps switched: the lamp now lit (0 red,
// 1 yellow, 2 green) and the seconds until the next change. Returns the clip.
engine::AnimationClipRef AddLightCycle(const TrafficLightParts& light, const LightTimes& times = {},
                                       std::function<void(int lit, float secondsLeft)> onPhase = {});

}  // namespace busway::content
