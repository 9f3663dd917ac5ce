/*
 * Seeds the red countdown of the listed lights, then hides the lights and shows them again half a
 * second later so that they start over together.
 */
#include "game/road/SignalTimeCount.h"

#include "game/road/TrafficLightStatus.h"

namespace busway {

void SignalTimeCount::OnEnable() { CheckSignalTime(); }

void SignalTimeCount::CheckSignalTime() {
    Instance = this;
    for (size_t i = 0; i < signalTimeCheck.size(); ++i) {
        // A light without an entry in count keeps its time.
        if (!signalTimeCheck[i] || i >= count.size()) continue;
        if (auto* s = signalTimeCheck[i]->GetComponent<TrafficLightStatus>()) s->time = count[i];
    }
    for (auto& s : signals)
        if (s) s->SetActive(false);
    Invoke(&SignalTimeCount::Delay, 0.5f);
}

void SignalTimeCount::Delay() {
    for (auto& s : signals)
        if (s) s->SetActive(true);
}

}  // namespace busway
