/*
 * Turns the option dial towards a requested entry and applies button presses to the current bus's
 * cabin switches. CurrentOption starts the turn and makes the entry blink; the handlers for Ac and
 * Door later hide that icon and light the lamp. Lamps are set from the switches in myController at
 * the moment of a press, so they do not follow changes made there by other code.
 */
#include "game/level/WheelInputSystem.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Image.h"
#include "game/audio/SoundManager.h"
#include "game/level/GameHandler.h"
#include "game/level/myController.h"

namespace busway {

using namespace engine;

namespace {
const Color kOn(0, 1, 0, 1);
const Color kOff(1, 1, 1, 1);
constexpr float kArrived = 0.01f;  // degrees: close enough to count as on the entry

void Lamp(WheelItems& e, bool on) {
    if (e.Blinker) e.Blinker->color = on ? kOn : kOff;
}
void Blink(WheelItems& e, bool on) {
    if (!e.Item) return;
    if (auto* anim = e.Item->GetComponent<Animator>()) anim->SetEnabled(on);
}
void HideIcon(WheelItems& e) {
    Blink(e, false);
    // Zero alpha hides just this image; the object and its children stay active.
    if (e.Item)
        if (auto* img = e.Item->GetComponent<Image>()) img->color = Color(1, 1, 1, 0);
}
}  // namespace

void WheelInputSystem::Start() {
    if (!Instance) Instance = this;
}

float WheelInputSystem::DialAngle() const {
    if (!Wheel) return 0.0f;
    return Wheel->transform().localEulerAngles().z;
}

void WheelInputSystem::CurrentOption(wheeloption c) {
    // The dial turns for these two options alone; other requests leave a running turn undisturbed.
    if (c != wheeloption::Ac && c != wheeloption::Door) return;
    size_t i = size_t(c);
    if (i >= wheelOptions.size()) return;
    // A newer request takes the dial over from one still turning.
    if (rotating_) StopCoroutine(rotating_);
    rotating_ = StartCoroutine(rotate(wheelOptions[i].rotateValue));
    Blink(wheelOptions[i], true);
    // GetChild(1) needs at least two children, hence the count check.
    if (c == wheeloption::Door && wheelOptions[i].Item && wheelOptions[i].Item->transform().childCount() > 1)
        wheelOptions[i].Item->transform().GetChild(1)->gameObject()->SetActive(true);
}

Routine WheelInputSystem::rotate(float angle) {
    // The wheel is tested again after each wait, since it may be gone by the next frame.
    while (Wheel) {
        float current = DialAngle();
        // The difference is taken the short way round: from 350 to 10 is 20 degrees, not 340. At
        // 180 degrees per second a 0.02 s frame covers 3.6 of them.
        if (std::fabs(Mathf::DeltaAngle(current, angle)) <= kArrived) break;
        float next = Mathf::MoveTowardsAngle(current, angle, speed * Time::deltaTime);
        Transform& t = Wheel->transform();
        Vector3 e = t.localEulerAngles();
        t.localRotation = Euler(e.x, e.y, next);
        co_await NextFrame{};
    }
}

void WheelInputSystem::Active(wheeloption c) {
    if (c != wheeloption::Door || size_t(c) >= wheelOptions.size()) return;
    WheelItems& e = wheelOptions[size_t(c)];
    Lamp(e, true);
    HideIcon(e);
}

void WheelInputSystem::Diactivate(wheeloption c) {
    if (c != wheeloption::Door || size_t(c) >= wheelOptions.size()) return;
    Lamp(wheelOptions[size_t(c)], false);
}

void WheelInputSystem::PressWheelBtn(int i) {
    SoundManager* sound = SoundManager::Instance;
    if (sound) sound->PlayandGenerateSound(SoundType::ButtonPressed);
    myController* bus = GameHandler::Instance ? GameHandler::Instance->currentBusController.get() : nullptr;
    // The size check covers every entry lookup below, as the highest wheeloption is 11.
    if (!bus || wheelOptions.size() < 12) return;
    auto entry = [&](wheeloption o) -> WheelItems& { return wheelOptions[size_t(o)]; };
    // Switches that only ever go on; the lamp shows whether they were off before.
    auto onOnly = [&](bool& sw, wheeloption o) {
        // The lamp must be set before the switch, because it reads the old value: a first press
        // lights it, a second puts it out while the switch stays on.
        Lamp(entry(o), !sw);
        sw = true;
    };
    // Button numbers are not wheeloption values throughout: 9 works Music, which is entry 10, and
    // 10 works Wifi, which is entry 11. Numbers without a case, such as 6 and 8, only play the
    // click.
    switch (i) {
        case 0:
            if (bus->haveMeal) Lamp(entry(wheeloption::Meal), !bus->meal);
            break;
        case 1:
            bus->lights = !bus->lights;
            Lamp(entry(wheeloption::Light), bus->lights);
            break;
        case 2:
            bus->criuse = !bus->criuse;
            Lamp(entry(wheeloption::Cluster), bus->criuse);
            break;
        case 3:
            if (!bus->haveAc) break;
            if (bus->ac) {
                Lamp(entry(wheeloption::Ac), false);
            } else {
                Lamp(entry(wheeloption::Ac), true);
                bus->ac = true;
                HideIcon(entry(wheeloption::Ac));
                if (sound) sound->PlayandGenerateSound(SoundType::AC);
            }
            break;
        case 4: onOnly(bus->map, wheeloption::Map); break;
        case 5: onOnly(bus->mirror, wheeloption::Mirror); break;
        case 7:
            if (bus->haveScreens) onOnly(bus->screen, wheeloption::Screen);
            break;
        case 9:
            if (!bus->haveRadio) break;
            Lamp(entry(wheeloption::Music), !bus->radio);
            if (sound && sound->BgAudioSource) {
                // The clip is chosen before radio is set, so a press with radio still off picks
                // MainMenuMusic and later presses pick GamePlayMusic.
                sound->BgAudioSource->clip = bus->radio ? sound->GamePlayMusic : sound->MainMenuMusic;
                sound->BgAudioSource->Play();
            }
            bus->radio = true;
            break;
        case 10:
            if (bus->haveWifi) onOnly(bus->wifi, wheeloption::Wifi);
            break;
        default: break;
    }
}

}  // namespace busway
