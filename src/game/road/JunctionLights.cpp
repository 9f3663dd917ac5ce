/*
 * Drives a junction's lamps from a single clock that runs up to the cycle length and wraps. Update
 * moves the clock, or pins it just before the end of a held green, and Apply then turns it into
 * lamps through LitAt and reports changes through onPhase. The lock that holds a green lives in
 * the TrafficLightStatus of an approach's zone, and Update has it cleared once maxHold is passed.
 */
#include "game/road/JunctionLights.h"

#include <cmath>

#include "engine/core/Time.h"
#include "game/road/TrafficLightStatus.h"

namespace busway {

// With green 10, yellow 3 and two phases, clock 24 is 11 seconds into phase 1: its approaches show
// yellow, those of phase 0 red.
int JunctionLights::LitAt(const Approach& a) const {
    float len = green + yellow;
    int p = int(clock / len) % std::max(1, phases);
    if (a.phase != p) return 0;
    return clock - float(p) * len < green ? 2 : 1;
}

float JunctionLights::SecondsLeft(const Approach& a, int lit) const {
    float len = green + yellow, cycle = len * float(std::max(1, phases));
    float start = float(a.phase) * len;  // its green begins
    if (lit == 2) return start + green - clock;
    if (lit == 1) return start + len - clock;
    // Adding the cycle keeps the value from going negative: at clock 24 of 26, phase 0 gets 0 - 24
    // + 26 = 2 seconds.
    return std::fmod(start - clock + cycle, cycle);
}

// Looks at the lamp objects rather than the clock, so a lamp switched by other code counts too.
bool JunctionLights::CrossingGreens() const {
    for (size_t i = 0; i < approaches.size(); ++i)
        for (size_t j = i + 1; j < approaches.size(); ++j) {
            const Approach &a = approaches[i], &b = approaches[j];
            if (a.phase == b.phase || !a.green || !b.green) continue;
            if (a.green->activeSelf() && b.green->activeSelf()) return true;
        }
    return false;
}

void JunctionLights::Apply(bool force) {
    for (Approach& a : approaches) {
        int lit = LitAt(a);
        if (lit == a.lit && !force) continue;
        a.lit = lit;
        const Object* lamps[3] = {&a.red, &a.yellow, &a.green};
        for (int i = 0; i < 3; ++i)
            if (*lamps[i]) (*lamps[i])->SetActive(i == lit);
        if (a.onPhase) a.onPhase(lit, SecondsLeft(a, lit));
    }
}

void JunctionLights::Update() {
    // A light hidden (the level restarting all lights): wait at the start of the cycle.
    for (const Approach& a : approaches)
        if (a.light && !a.light->activeInHierarchy()) {
            clock = 0.0f;
            held = 0.0f;
            // -1 marks the lamps as unknown, so the first Update with the lights shown sets them
            // all again before the clock moves.
            for (Approach& b : approaches) b.lit = -1;
            return;
        }
    bool first = false;
    for (const Approach& a : approaches) first = first || a.lit < 0;
    if (first) return Apply(true);

    float dt = engine::Time::deltaTime;
    float len = green + yellow, cycle = len * float(std::max(1, phases));
    int p = int(clock / len) % std::max(1, phases);
    float intoPhase = clock - float(p) * len;
    // The bus holds this phase's green.
    Approach* holder = nullptr;
    TrafficLightStatus* lock = nullptr;
    for (Approach& a : approaches) {
        auto* status = a.zone ? a.zone->GetComponent<TrafficLightStatus>() : nullptr;
        if (a.phase == p && status && status->oneTime && intoPhase < green) {
            holder = &a;
            lock = status;
        }
    }
    if (holder && intoPhase + dt >= green) {
        held += dt;
        if (held <= maxHold) {
            // A thousandth short of the end keeps LitAt on green: phase 1 of 10 + 3 seconds is
            // pinned at 22.999.
            clock = float(p) * len + green - 1e-3f;
            return Apply(false);
        }
        // Held too long: the lock gives way and the cycle goes on.
        lock->StartCoroutine(lock->wait(0));
    }
    if (!holder) held = 0.0f;
    clock = std::fmod(clock + dt, cycle);
    Apply(false);
}

}  // namespace busway
