/*
 * Switches the box colliders of a group of light zones off, and back on after a delay.
 */
#include "game/road/TrafficLightHolder.h"

#include "engine/physics/Collider.h"

namespace busway {

void TrafficLightHolder::Zones(bool on) {
    for (auto& s : signals)
        if (s)
            if (auto* box = s->GetComponent<engine::BoxCollider>()) box->SetEnabled(on);
}

void TrafficLightHolder::SignalOFF() { Zones(false); }

// Does not disable the zones itself: SignalOFF does that, and this call brings them back 7 seconds
// later. isCheck keeps a repeated call within 2 seconds from scheduling CloseNotifaction again.
void TrafficLightHolder::SignalsOFF_fun() {
    if (!isCheck) {
        isCheck = true;
        if ((red && red->activeSelf()) || (green && green->activeSelf()))
            Invoke(&TrafficLightHolder::CloseNotifaction, 2.0f);
    }
    Invoke(&TrafficLightHolder::signalCheck_fun, 2.0f);
    StartCoroutine(SignalsON_fun());
}

engine::Routine TrafficLightHolder::SignalsON_fun() {
    co_await engine::Seconds{7.0f};
    Zones(true);
}

void TrafficLightHolder::signalCheck_fun() { isCheck = false; }

}  // namespace busway
