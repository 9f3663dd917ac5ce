#include "content/hud/HudParts.h"

#include <array>
#include <cmath>
#include <string>

#include "content/hud/HudDisplay.h"
#include "engine/anim/Animator.h"
#include "engine/ui/RectTransform.h"

namespace busway::content::hud {
using namespace engine;

// The option wheel: twelve round keys on a dial that turns an entry up to the pointer.
const std::array<const char*, 12> kWheelNames = {"Meal", "Light", "Cluster", "Ac", "Map", "Mirror",
                                                 "Door", "Screen", "Wipper", "Toe", "Music", "Wifi"};
// The cluster key is the cabin's cluster switch: the cruise control is the CRUISE key beside the
// pedals, and is not named twice.
const std::array<const char*, 12> kWheelGlyphs = {"MEAL", "LIGHT", "CLUSTER", "AC", "MAP", "MIRROR",
                                                  "DOOR", "SCREEN", "WIPER", "TOW", "RADIO", "WI-FI"};
// The cabin switch each key works (the music and wi-fi keys sit one number below their entry;
// the tow key has no switch).
const std::array<int, 12> kWheelPress = {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 9, 10};

constexpr float kWheelRadius = 215.0f;
constexpr float kWheelKey = 112.0f;

// Docked at the left edge between the top keys and the steering, clear of the bus and the lane
// ahead in every camera; closed, it slides off the edge and leaves only its handle.
void BuildOptionWheel(Transform* hud) {
    const Vector2 centre{310, 560};  // from the bottom-left corner
    GameObject* group = UIRect("WheelInput", hud, {0, 0}, {600, 600}, centre);
    RT(group)->pivot = {0.5f, 0.5f};
    RectTransform* grt = RT(group);
    const float handleX = 335.0f;  // the handle's centre, right of the dial
    const Vector3 shown(centre, 0), hidden(55.0f - handleX, centre.y, 0);
    auto* anim = group->AddComponent<Animator>();
    anim->controller = SlidePanelController([grt](Vector3 p) { grt->anchoredPosition = Vector2(p); }, hidden, shown, 0.35f);
    anim->controller->defaultState = "Shown";
    anim->controller->defaultNormalizedTime = 1.0f;
    Button* handle = MakeButton("WheelHandle", &group->transform(), "DIAL", {0.5f, 0.5f}, {120, 150}, {handleX, 0},
                                "GameHandler.Wheel", {}, Color{0.1f, 0.12f, 0.17f, 0.85f});
    handle->transform()->Find("Text")->gameObject()->GetComponent<Text>()->fontSize = 30;

    GameObject* dial = UIRect("Wheel", &group->transform(), {0.5f, 0.5f}, {560, 560}, {0, 0});
    auto* di = dial->AddComponent<Image>(Color{0.08f, 0.1f, 0.15f, 0.55f});
    di->sprite = CircleSprite();
    di->raycastTarget = false;
    Disc("Hub", &dial->transform(), {0.5f, 0.5f}, 200, {0, 0}, Color{0.1f, 0.12f, 0.17f, 0.8f});

    for (int i = 0; i < 12; ++i) {
        float a = glm::radians(90.0f - 30.0f * float(i));
        Vector2 at(kWheelRadius * std::cos(a), kWheelRadius * std::sin(a));
        std::string op = "WheelInputSystem.PressWheelBtn(" + std::to_string(kWheelPress[size_t(i)]) + ")";
        GameObject* key = UIRect(kWheelNames[size_t(i)], &dial->transform(), {0.5f, 0.5f}, {kWheelKey, kWheelKey}, at);
        auto* ki = key->AddComponent<Image>(Color{0.16f, 0.2f, 0.28f, 0.95f});
        ki->sprite = CircleSprite();
        auto* button = key->AddComponent<Button>();
        button->onClick.AddListener(Operation{op, {}});
        // The door key works the door too: at a stop it is the one door control on screen.
        if (std::string(kWheelNames[size_t(i)]) == "Door") button->onClick.AddListener(Operation{"GameHandler.Door", {}});

        // The icon: blinks when the entry is asked for; child 1 is the hint.
        GameObject* item = UIObject("Item", &key->transform());
        RT(item)->Stretch(Vector4(8.0f));
        auto* ii = item->AddComponent<Image>(kWhite);
        ii->sprite = CircleSprite();
        ii->raycastTarget = false;
        Label("Glyph", &item->transform(), kWheelGlyphs[size_t(i)], std::string(kWheelGlyphs[size_t(i)]).size() > 4 ? 20.0f : 28.0f,
              TextAnchor::MiddleCenter, palette::textDark, true);
        GameObject* hint = Panel("Hint", &item->transform(), {0.5f, 1}, {110, 48}, {0, 46}, palette::gold);
        hint->GetComponent<Image>()->raycastTarget = false;
        Label("Text", &hint->transform(), "TAP", 30, TextAnchor::MiddleCenter, palette::textDark, true);
        hint->SetActive(false);
        auto* blink = item->AddComponent<Animator>();
        blink->controller = LoopController(
            BlinkColorClip([ii](Color c) { ii->color = c; }, palette::gold, kWhite, 0.6f));
        blink->SetEnabled(false);

        Disc("LampRim", &key->transform(), {0.5f, 0}, 34, {0, -22}, Color{0.08f, 0.1f, 0.14f, 1});
        Disc("Blinker", &key->transform(), {0.5f, 0}, 24, {0, -17}, kWhite);
    }
    dial->AddComponent<UprightKeys>();
    // The pointer over the top of the dial.
    GameObject* pointer = Panel("WheelPointer", &group->transform(), {0.5f, 0.5f}, {44, 44}, {0, kWheelRadius + 78},
                                palette::gold);
    pointer->transform().localRotation = Euler(0, 0, 45);
    pointer->GetComponent<Image>()->raycastTarget = false;
    group->SetActive(false);
}

}  // namespace busway::content::hud

namespace busway::content {
using namespace engine;

float HudWheelAngle(int entry) { return 30.0f * float(entry); }

}  // namespace busway::content
