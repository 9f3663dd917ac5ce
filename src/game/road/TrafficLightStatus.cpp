/*
 * Follows the bus through one light's stop-line zone. While a bus collider stays inside, the lit
 * lamp is copied to the HUD objects of GameHandler, and a green sets oneTime, which from then on
 * forces the lamps to green until the bus leaves or wait releases it. JunctionLights reads the
 * same flag to hold its phase, so a change to its meaning affects both. Leaving on a lit red is
 * reported unless doNotCheck is set.
 */
#include "game/road/TrafficLightStatus.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/level/GameHandler.h"
#include "game/road/BusTag.h"

namespace busway {

namespace {

bool Lit(const engine::Ref<engine::GameObject>& lamp) { return lamp && lamp->activeSelf(); }

void Set(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

void Hud(GameHandler& gh, bool red, bool yellow, bool green) {
    Set(gh.Red, red);
    Set(gh.Yellow, yellow);
    Set(gh.Green, green);
}

// Whole seconds, two digits at least; a red phase that outlasts its count shows "-03".
std::string Seconds00(float t) {
    // Rounds to the nearest second, so 9.6 shows as 10 and 4.4 as 04.
    long r = std::lround(t);
    char buf[24];
    if (r < 0) std::snprintf(buf, sizeof buf, "-%02ld", -r);
    else std::snprintf(buf, sizeof buf, "%02ld", r);
    return buf;
}

}  // namespace

void TrafficLightStatus::Glow(bool on) {
    // GetChild(0) needs a child, so a lamp without a glow is passed over.
    for (auto* lamp : {&Red, &Yellow, &Green})
        if (*lamp && (*lamp)->transform().childCount() > 0) (*lamp)->transform().GetChild(0)->gameObject()->SetActive(on);
}

void TrafficLightStatus::ForceGreen() {
    Set(Green, true);
    Set(Yellow, false);
    Set(Red, false);
}

void TrafficLightStatus::Start() { Glow(false); }

void TrafficLightStatus::Update() {
    // The count stands still while red is unlit.
    if (Lit(Red)) time -= engine::Time::deltaTime;
}

void TrafficLightStatus::OnTriggerStay(engine::Collider& other) {
    GameHandler* gh = GameHandler::Instance.get();
    if (!gh) return;
    if (road::IsBusBody(other)) {
        Set(gh->Singal, true);
        if (Lit(Red)) {
            Hud(*gh, true, false, false);
            if (gh->signalTime) gh->signalTime->text = Seconds00(time);
        } else if (Lit(Yellow)) {
            Hud(*gh, false, true, false);
        } else if (Lit(Green)) {
            Hud(*gh, false, false, true);
            oneTime = true;
        }
        // Placed after the lamp checks, so a lock taken earlier wins over a lamp that has since
        // turned yellow or red.
        if (oneTime) {
            ForceGreen();
            Hud(*gh, false, false, true);
        }
        Glow(true);
    }
    // Comes last, so it overrides whatever the steps above showed.
    if (alwaysGreen) {
        Hud(*gh, false, false, true);
        ForceGreen();
    }
}

void TrafficLightStatus::OnTriggerExit(engine::Collider& other) {
    if (!road::IsBusBody(other)) return;
    GameHandler* gh = GameHandler::Instance.get();
    if (gh) Set(gh->Singal, false);
    if (Lit(Red) && !doNotCheck) {
        if (gh) gh->GiveInstruction("YOU HAVE BROKEN THE SIGNEL!!!", true);
        if (SoundManager::Instance) SoundManager::Instance->PlaySingleSFX(SoundType::CurrencyItemPurchase);
    }
    Glow(false);
    oneTime = false;
}

engine::Routine TrafficLightStatus::wait(int i) {
    float t = float(i);
    // wait(0) never enters the loop: it releases the lock without waiting a frame and leaves time
    // alone.
    while (t > 0.0f) {
        t -= engine::Time::deltaTime;
        time = t;
        co_await engine::NextFrame{};
    }
    oneTime = false;
}

}  // namespace busway
