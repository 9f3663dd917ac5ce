#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace busway {

class TrafficLightStatus;

// One junction's lights taking turns: the approaches of a phase share green, then yellow, while
// all the others show red, phase after phase. A green lock (the bus seen at a light on green)
// holds that phase's green, and so the other approaches' red, for as long as it lasts, up to
// `maxHold` seconds; the cycle then goes on from where it stood. While a light of the junction
// is hidden the cycle waits at its start, so lights shown again start over together.
class JunctionLights : public engine::Component {
public:
    using Object = engine::Ref<engine::GameObject>;
    struct Approach {
        Object light;                 // the light's root
        Object red, yellow, green;    // its lamps
        Object zone;                  // its stop-line zone, with the TrafficLightStatus
        int phase = 0;
        // Hears each change after the lamps switched: the lamp now lit (0 red, 1 yellow,
        // 2 green) and the seconds until the next change.
        std::function<void(int lit, float secondsLeft)> onPhase;
        int lit = -1;
    };
    std::vector<Approach> approaches;
    int phases = 2;
    float green = 10.0f;
    float yellow = 3.0f;
    float maxHold = 60.0f;
    float clock = 0.0f;  // seconds into the cycle
    float held = 0.0f;   // seconds the current green has been held past its end

    void Update() override;
    // The lamp an approach shows at the clock: 0 red, 1 yellow, 2 green.
    int LitAt(const Approach& a) const;
    // Whether two approaches of different phases show green together (never).
    bool CrossingGreens() const;

private:
    float SecondsLeft(const Approach& a, int lit) const;
    void Apply(bool force);
};

}  // namespace busway
