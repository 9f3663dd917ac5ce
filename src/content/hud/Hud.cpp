#include "content/hud/Hud.h"

#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/common/Kit.h"
#include "content/hud/HudDisplay.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerArea.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIAnimation.h"
#include "engine/vehicle/VehicleControls.h"
#include "game/modes/CareerMap.h"

namespace busway::content {

using namespace engine;

namespace {

const Color kWhite{1, 1, 1, 1};
const Color kGreen{0, 1, 0, 1};
const Color kRed{1, 0, 0, 1};
const Color kDim{0.05f, 0.07f, 0.11f, 0.72f};
const Color kKey{0.16f, 0.20f, 0.28f, 0.86f};  // driving keys: dark glass so the road shows

RectTransform* RT(GameObject* go) { return go->GetComponent<RectTransform>(); }

// A round HUD key; the label sits in a child named "Text" as with every kit button.
Button* RoundButton(const std::string& name, Transform* parent, const std::string& label, Vector2 anchor, float size,
                    Vector2 offset, const std::string& op, Color c = kKey) {
    Button* b = MakeButton(name, parent, label, anchor, {size, size}, offset, op, {}, c);
    auto* img = b->gameObject()->GetComponent<Image>();
    img->sprite = CircleSprite();
    img->type = Image::Type::Simple;
    if (Transform* t = b->transform()->Find("Text")) t->gameObject()->GetComponent<Text>()->fontSize = size * 0.26f;
    return b;
}

Text* SizedLabel(const std::string& name, Transform* parent, const std::string& s, float fontSize, Vector2 anchor,
                 Vector2 size, Vector2 offset, TextAnchor a = TextAnchor::MiddleCenter, Color c = kWhite,
                 bool bold = false) {
    Text* t = Label(name, parent, s, fontSize, a, c, bold);
    RT(t->gameObject())->Anchor(anchor, size, offset);
    return t;
}

Image* Disc(const std::string& name, Transform* parent, Vector2 anchor, float size, Vector2 offset, Color c) {
    Image* img = MakeImage(name, parent, anchor, {size, size}, offset, c);
    img->sprite = CircleSprite();
    img->raycastTarget = false;
    return img;
}

Image* RadialFill(const std::string& name, Transform* parent, float inset, Color c, float amount) {
    GameObject* go = UIObject(name, parent);
    RT(go)->Stretch(Vector4(inset));
    auto* img = go->AddComponent<Image>(c);
    img->sprite = HudRingSprite();
    img->type = Image::Type::Filled;
    img->fillMethod = Image::FillMethod::Radial360;
    img->fillOrigin = Image::Origin360Bottom;
    img->fillAmount = amount;
    img->raycastTarget = false;
    return img;
}

// A radial gauge band over the whole parent.
Image* Ring(const std::string& name, Transform* parent, float inset, Color c, float amount) {
    Image* fill = RadialFill(name, parent, inset, c, amount);
    fill->sprite = HudRingSprite();
    return fill;
}

// A press area for a pedal or a steering key, drawn as a rounded key.
GameObject* PressArea(const std::string& name, Transform* parent, const std::string& label, Vector2 anchor, Vector2 size,
                      Vector2 offset, Color c) {
    GameObject* go = Panel(name, parent, anchor, size, offset, c);
    go->AddComponent<PointerArea>();
    if (!label.empty()) Label("Text", &go->transform(), label, std::min(size.x, size.y) * 0.24f, TextAnchor::MiddleCenter, kWhite, true);
    return go;
}

GameObject* Pedal(const std::string& name, Transform* parent, const std::string& label, Vector2 size, Vector2 offset,
                  VehiclePedal::Kind kind, Color c) {
    GameObject* go = PressArea(name, parent, label, {1, 0}, size, offset, c);
    auto* pedal = go->AddComponent<VehiclePedal>();
    pedal->kind = kind;
    auto* area = go->GetComponent<PointerArea>();
    area->onPointerDown = [pedal](Vector2) { pedal->PointerDown(); };
    area->onPointerUp = [pedal] { pedal->PointerUp(); };
    // Tread lines so the pedal reads as a pedal.
    for (int i = 0; i < 3; ++i) {
        bool tall = size.y > size.x;
        Vector2 s = tall ? Vector2(size.x * 0.55f, 10) : Vector2(10, size.y * 0.5f);
        Vector2 o = tall ? Vector2(0, size.y * (0.22f + 0.08f * float(i)) - size.y * 0.5f) : Vector2(size.x * (0.16f + 0.06f * float(i)) - size.x * 0.5f, 0);
        MakeImage("Tread", &go->transform(), {0.5f, 0.5f}, s, o, Color{1, 1, 1, 0.35f})->raycastTarget = false;
    }
    return go;
}

// Gold keys carry dark writing; white on gold does not read.
void DarkLabel(Button* b) {
    if (Transform* t = b->transform()->Find("Text")) t->gameObject()->GetComponent<Text>()->color = palette::textDark;
}

// A full-screen dimmer named after its member with a centred card; returns the card.
GameObject* Modal(const std::string& name, Transform* parent, Vector2 cardSize, const std::string& title,
                  GameObject** root = nullptr, Color titleColor = palette::gold) {
    GameObject* dim = FullPanel(name, parent, kDim);
    GameObject* card = Panel("Card", &dim->transform(), {0.5f, 0.5f}, cardSize, {0, 0}, palette::panel);
    SizedLabel("Title", &card->transform(), title, 72, {0.5f, 1}, {cardSize.x - 60, 110}, {0, -24}, TextAnchor::MiddleCenter,
               titleColor, true);
    if (root) *root = dim;
    return card;
}

// "LABEL ....... value" row of a result card; the value text carries the member name.
Text* ResultRow(Transform* card, const std::string& caption, const std::string& member, const std::string& value, float y,
                float width) {
    SizedLabel(member + "Caption", card, caption, 46, {0.5f, 1}, {width, 70}, {0, y}, TextAnchor::MiddleLeft,
               Color{1, 1, 1, 0.8f});
    return SizedLabel(member, card, value, 52, {0.5f, 1}, {width, 70}, {0, y}, TextAnchor::MiddleRight, palette::gold, true);
}

// ---------------------------------------------------------------------------------------------
// Driving controls

void BuildSteering(Transform* hud) {
    // Arrow keys.
    GameObject* arrows = UIObject("ArrowControlGp", hud);
    RT(arrows)->Stretch();
    for (int side = 0; side < 2; ++side) {
        GameObject* key = PressArea(side ? "SteerRight" : "SteerLeft", &arrows->transform(), side ? ">" : "<", {0, 0},
                                    {200, 200}, {side ? 270.0f : 40.0f, 50}, kKey);
        RT(key)->pivot = {0, 0};
        auto* b = key->AddComponent<VehicleSteerButton>();
        b->side = side ? VehicleSteerButton::Side::Right : VehicleSteerButton::Side::Left;
        auto* area = key->GetComponent<PointerArea>();
        area->onPointerDown = [b](Vector2) { b->PointerDown(); };
        area->onPointerUp = [b] { b->PointerUp(); };
        key->transform().Find("Text")->gameObject()->GetComponent<Text>()->fontSize = 110;
    }

    // Steering wheel: the thumb drags around the wheel's centre.
    GameObject* steer = UIObject("SteerControlGp", hud);
    RT(steer)->Stretch();
    GameObject* wheel = UIRect("SteeringWheel", &steer->transform(), {0, 0}, {420, 420}, {50, 40});
    auto* rim = wheel->AddComponent<Image>(Color{0.13f, 0.15f, 0.2f, 0.92f});
    rim->sprite = CircleSprite();
    Disc("Inner", &wheel->transform(), {0.5f, 0.5f}, 300, {0, 0}, Color{0.55f, 0.6f, 0.68f, 0.35f});
    MakeImage("SpokeH", &wheel->transform(), {0.5f, 0.5f}, {330, 46}, {0, 0}, Color{0.13f, 0.15f, 0.2f, 0.95f})->raycastTarget = false;
    MakeImage("SpokeV", &wheel->transform(), {0.5f, 0.5f}, {46, 170}, {0, -80}, Color{0.13f, 0.15f, 0.2f, 0.95f})->raycastTarget = false;
    Disc("Hub", &wheel->transform(), {0.5f, 0.5f}, 120, {0, 0}, palette::busBody);
    MakeImage("TopMark", &wheel->transform(), {0.5f, 1}, {40, 60}, {0, -4}, palette::busStripe)->raycastTarget = false;
    auto* sw = wheel->AddComponent<VehicleSteeringWheel>();
    auto* warea = wheel->AddComponent<PointerArea>();
    RectTransform* wrt = RT(wheel);
    warea->onPointerDown = [sw, wrt](Vector2 p) {
        sw->center = wrt->ScreenCenter();
        sw->PointerDown(p);
    };
    warea->onDrag = [sw](Vector2 p) { sw->PointerDrag(p); };
    warea->onPointerUp = [sw] { sw->PointerUp(); };
    steer->SetActive(false);

    // Tilt: nothing to touch, a phone icon tells the player to tilt.
    GameObject* tilt = UIObject("TiltControlGp", hud);
    RT(tilt)->Stretch();
    GameObject* icon = Panel("TiltIcon", &tilt->transform(), {0, 0}, {300, 200}, {100, 110}, Color{0.16f, 0.2f, 0.28f, 0.6f});
    icon->transform().localRotation = Euler(0, 0, 12);
    Panel("Screen", &icon->transform(), {0.5f, 0.5f}, {240, 140}, {0, 0}, palette::glass);
    Label("Text", &icon->transform(), "TILT", 64, TextAnchor::MiddleCenter, kWhite, true);
    SizedLabel("TiltHint", &tilt->transform(), "TILT TO STEER", 38, {0, 0}, {420, 60}, {40, 40}, TextAnchor::MiddleCenter,
               Color{1, 1, 1, 0.85f}, true);
    tilt->SetActive(false);
}

void BuildPedals(Transform* hud) {
    Pedal("GasBtn", hud, "GAS", {180, 360}, {-40, 40}, VehiclePedal::Kind::Gas, Color{0.2f, 0.62f, 0.34f, 0.9f});
    Pedal("BreakBtn", hud, "BRAKE", {300, 190}, {-240, 40}, VehiclePedal::Kind::Brake, Color{0.78f, 0.24f, 0.2f, 0.9f});

    // The gear lever: D at the top, R at the bottom; the handle follows the lever's value.
    GameObject* gear = Panel("Gear", hud, {1, 0}, {130, 300}, {-560, 40}, kKey);
    gear->AddComponent<Button>()->onClick.AddListener(Operation{"GearSystem.Gear", {}});
    SizedLabel("D", &gear->transform(), "D", 48, {0.5f, 1}, {120, 60}, {0, -8}, TextAnchor::MiddleCenter, palette::good, true);
    SizedLabel("R", &gear->transform(), "R", 48, {0.5f, 0}, {120, 60}, {0, 8}, TextAnchor::MiddleCenter, palette::bad, true);
    MakeImage("Slot", &gear->transform(), {0.5f, 0.5f}, {18, 150}, {0, 0}, Color{0, 0, 0, 0.5f})->raycastTarget = false;
    GameObject* handle = Panel("Handle", &gear->transform(), {0.5f, 0.5f}, {100, 56}, {0, 50}, palette::metal);
    handle->GetComponent<Image>()->raycastTarget = false;
    auto* lever = gear->AddComponent<DashboardGearButton>();
    RectTransform* hrt = RT(handle);
    lever->onValueChanged = [hrt](float v) { hrt->anchoredPosition.y = 50.0f - 100.0f * v; };
}

// The engine key: child 1 holds the lamp, the ring and the label, which the engine animation
// colours.
void BuildEngineButton(Transform* area) {
    GameObject* btn = UIRect("EngineBtn", area, {0.5f, 0.5f}, {200, 200}, {0, 0});
    auto* bg = btn->AddComponent<Image>(Color{0.1f, 0.12f, 0.17f, 0.9f});
    bg->sprite = CircleSprite();
    btn->AddComponent<Button>()->onClick.AddListener(Operation{"GameHandler.StartEngine", {}});
    btn->AddComponent<UIAnimation>();
    GameObject* base = UIObject("Base", &btn->transform());
    RT(base)->Stretch(Vector4(10.0f));
    GameObject* face = UIObject("Face", &btn->transform());
    RT(face)->Stretch(Vector4(0.0f));
    // The level's bus stands with its engine off until the bus check starts it.
    Image* lamp = Disc("Lamp", &face->transform(), {0.5f, 0.5f}, 36, {0, 40}, kGreen);
    (void)lamp;
    Image* ring = Ring("Ring", &face->transform(), 6, kRed, 1.0f);
    Text* label = Label("Label", &face->transform(), "Start", 40, TextAnchor::MiddleCenter, kGreen, true);
    RT(label->gameObject())->Stretch({20, 40, 20, 70});
    // Children of Face in the order the engine animation expects: lamp, ring, label.
    ring->transform()->SetSiblingIndex(1);
    (void)base;
}

void BuildDashboard(Transform* hud, HudDisplay* display) {
    // Indicators flank the gauges.
    Button* li = RoundButton("LeftIndicatorUi", hud, "<<", {0, 0}, 120, {500, 50}, "GameHandler.Indicator(Left)", kWhite);
    Button* ri = RoundButton("RightIndicatorUi", hud, ">>", {0, 0}, 120, {1080, 50}, "GameHandler.Indicator(Right)", kWhite);
    for (Button* b : {li, ri}) b->transform()->Find("Text")->gameObject()->GetComponent<Text>()->color = palette::textDark;

    GameObject* speedo = UIRect("Speedometer", hud, {0, 0}, {200, 200}, {640, 30});
    Disc("Face", &speedo->transform(), {0.5f, 0.5f}, 200, {0, 0}, Color{0.1f, 0.12f, 0.17f, 0.88f});
    Ring("SpeedTrack", &speedo->transform(), 6, Color{1, 1, 1, 0.12f}, 1.0f);
    Image* speedFill = Ring("SpeedFill", &speedo->transform(), 6, palette::accent, 0.0f);
    Text* speedText = SizedLabel("SpeedText", &speedo->transform(), "0", 64, {0.5f, 0.5f}, {180, 80}, {0, 12},
                                 TextAnchor::MiddleCenter, kWhite, true);
    SizedLabel("Unit", &speedo->transform(), "km/h", 28, {0.5f, 0.5f}, {180, 40}, {0, -46}, TextAnchor::MiddleCenter,
               Color{1, 1, 1, 0.7f});
    speedo->AddComponent<Image>(Color{0, 0, 0, 0})->raycastTarget = false;

    // Standing still the engine key shows; moving, the fuel gauge takes its place.
    GameObject* engineArea = UIRect("EngineArea", hud, {0, 0}, {200, 200}, {860, 30});
    BuildEngineButton(&engineArea->transform());

    GameObject* fuelArea = UIRect("FuelArea", hud, {0, 0}, {200, 200}, {860, 30});
    Disc("Face", &fuelArea->transform(), {0.5f, 0.5f}, 200, {0, 0}, Color{0.1f, 0.12f, 0.17f, 0.88f});
    Ring("FuelTrack", &fuelArea->transform(), 6, Color{1, 1, 1, 0.12f}, 1.0f);
    Image* fuelFill = Ring("FuelGauge", &fuelArea->transform(), 6, palette::gold, 1.0f);
    SizedLabel("FuelAmmount", &fuelArea->transform(), "100", 60, {0.5f, 0.5f}, {180, 80}, {0, 12}, TextAnchor::MiddleCenter,
               kWhite, true);
    SizedLabel("Unit", &fuelArea->transform(), "FUEL", 28, {0.5f, 0.5f}, {180, 40}, {0, -46}, TextAnchor::MiddleCenter,
               Color{1, 1, 1, 0.7f});
    fuelArea->SetActive(false);

    // Speed limit sign, over the speedometer.
    GameObject* sign = UIRect("speedLimitUi", hud, {0, 0}, {140, 140}, {670, 250});
    auto* si = sign->AddComponent<Image>(palette::bad);
    si->sprite = CircleSprite();
    si->raycastTarget = false;
    Disc("Plate", &sign->transform(), {0.5f, 0.5f}, 104, {0, 0}, kWhite);
    SizedLabel("SpeedLimitTxt", &sign->transform(), "60", 54, {0.5f, 0.5f}, {110, 70}, {0, 0}, TextAnchor::MiddleCenter,
               palette::textDark, true);
    sign->SetActive(false);

    display->speedFill = speedFill;
    display->speedText = speedText;
    display->fuelFill = fuelFill;
}

// Horns, door and cruise control, in two rows above the pedals.
void BuildCabinKeys(Transform* hud) {
    RoundButton("HornBtn", hud, "HORN", {1, 0}, 120, {-40, 420}, "GameHandler.Horn");
    RoundButton("Horn2Btn", hud, "HORN 2", {1, 0}, 120, {-180, 420}, "GameHandler.Horn2");
    RoundButton("DoorBtn", hud, "DOOR", {1, 0}, 120, {-320, 420}, "GameHandler.Door", Color{0.2f, 0.45f, 0.75f, 0.9f});

    RoundButton("CLusterControl", hud, "CRUISE", {1, 0}, 120, {-180, 560}, "GameHandler.EnableClusterCOntrol");
    Text* speed = SizedLabel("CLustrolCOntrolSpeedText", hud, "80", 56, {1, 0}, {120, 120}, {-180, 560},
                             TextAnchor::MiddleCenter, palette::good, true);
    speed->outline.enabled = true;
    speed->gameObject()->SetActive(false);
    Image* lamp = Disc("ClusterControlGreenIcon", hud, {1, 0}, 40, {-180, 640}, kGreen);
    lamp->gameObject()->SetActive(false);
    GameObject* btns = UIObject("ClusterControlBtns", hud);
    RT(btns)->Stretch();
    Button* up = RoundButton("ClusterControlBtns0", &btns->transform(), "+10", {1, 0}, 120, {-40, 560},
                             "GameHandler.ChangeClusterControlSpeed(10)", palette::good);
    Button* down = RoundButton("ClusterControlBtns1", &btns->transform(), "-10", {1, 0}, 120, {-320, 560},
                               "GameHandler.ChangeClusterControlSpeed(-10)", palette::bad);
    up->gameObject()->SetActive(false);
    down->gameObject()->SetActive(false);
}

void BuildTopBar(Transform* hud) {
    const float y = -30, step = 145;
    RoundButton("PauseBtn", hud, "II", {0, 1}, 130, {30, y}, "GameHandler.PauseGame");
    RoundButton("camChangeBtn", hud, "CAM", {0, 1}, 130, {30 + step, y}, "GameHandler.CamSwitch");
    RoundButton("ControlTypeBtn", hud, "CTRL", {0, 1}, 130, {30 + 2 * step, y}, "GameHandler.ChangeControlGp");
    RoundButton("WheelBtn", hud, "DIAL", {0, 1}, 130, {30 + 3 * step, y}, "GameHandler.Wheel");
    RoundButton("PassengerInfoBtn", hud, "SEATS", {0, 1}, 130, {30 + 4 * step, y}, "GameHandler.PasengerInfo");
}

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

void BuildMiniMap(Transform* hud, bool courtesy) {
    GameObject* frame = Panel("MiniMapFrame", hud, {1, 1}, {330, 330}, {-30, -30}, Color{0.1f, 0.12f, 0.17f, 0.9f});
    frame->GetComponent<Image>()->raycastTarget = false;
    GameObject* map = UIObject("MiniMap", &frame->transform());
    RT(map)->Stretch(Vector4(10.0f));
    auto* img = map->AddComponent<Image>(kWhite);
    img->sprite = Sprite::Create(std::make_shared<RenderTexture>(512, 512));
    img->raycastTarget = false;
    Disc("PlayerMark", &frame->transform(), {0.5f, 0.5f}, 26, {0, 0}, palette::busBody);

    GameObject* strip = UIRect("MiniMapStrip", &frame->transform(), {0.5f, 0}, {310, 70}, {0, 10});
    if (courtesy) {
        auto* si = strip->AddComponent<Image>(palette::panel);
        si->sprite = RoundedSprite();
        si->type = Image::Type::Sliced;
        si->raycastTarget = false;
        SizedLabel("timeText", &strip->transform(), "00:00", 44, {0, 0.5f}, {150, 70}, {14, 0}, TextAnchor::MiddleLeft,
                   kWhite, true);
        SizedLabel("passengerCount", &strip->transform(), "0/0", 44, {1, 0.5f}, {160, 70}, {-14, 0},
                   TextAnchor::MiddleRight, palette::gold, true);
    } else {
        // One tag per route, in route order: "DUBAI > ABU DHABI".
        const CareerMap& map = TheCareerMap();
        auto upper = [](std::string s) {
            for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
            return s;
        };
        for (int i = 0; i < map.RouteCount(); ++i) {
            const CareerRoute& r = map.routes[size_t(i)];
            GameObject* tag = Panel("PathInstruction" + std::to_string(i), &strip->transform(), {0.5f, 0.5f}, {310, 70},
                                    {0, 0}, palette::panel);
            tag->GetComponent<Image>()->raycastTarget = false;
            Label("Text", &tag->transform(),
                  upper(map.stations[size_t(r.from)].displayName) + " > " + upper(map.stations[size_t(r.to)].displayName), 32,
                  TextAnchor::MiddleCenter, kWhite, true);
            tag->SetActive(false);
        }
    }
}

void BuildSignalMirror(Transform* hud) {
    GameObject* singal = Panel("Singal", hud, {0, 1}, {130, 400}, {30, -175}, Color{0.08f, 0.09f, 0.12f, 0.9f});
    singal->GetComponent<Image>()->raycastTarget = false;
    const Color off{0.25f, 0.25f, 0.28f, 1};
    Disc("Red", &singal->transform(), {0.5f, 1}, 96, {0, -14}, palette::lampRed);
    Disc("Yellow", &singal->transform(), {0.5f, 1}, 96, {0, -118}, palette::lampYellow)->gameObject()->SetActive(false);
    Disc("Green", &singal->transform(), {0.5f, 1}, 96, {0, -222}, palette::lampGreen)->gameObject()->SetActive(false);
    for (const char* slot : {"RedOff", "YellowOff", "GreenOff"}) (void)slot;
    // Unlit housings behind the lamps.
    int k = 0;
    for (float y : {-14.0f, -118.0f, -222.0f}) {
        Image* h = Disc(k == 0 ? "RedOff" : k == 1 ? "YellowOff" : "GreenOff", &singal->transform(), {0.5f, 1}, 96, {0, y}, off);
        h->transform()->SetSiblingIndex(k);
        ++k;
    }
    SizedLabel("signalTime", &singal->transform(), "", 52, {0.5f, 0}, {120, 70}, {0, 10}, TextAnchor::MiddleCenter,
               palette::lampRed, true);
    singal->SetActive(false);
}

void BuildInstruction(Transform* hud) {
    GameObject* panel = Panel("InstructionPanel", hud, {0.5f, 1}, {700, 130}, {190, -30}, Color{0.1f, 0.14f, 0.2f, 0.9f});
    panel->GetComponent<Image>()->raycastTarget = false;
    MakeImage("Accent", &panel->transform(), {0, 0.5f}, {14, 110}, {10, 0}, palette::gold)->raycastTarget = false;
    Text* t = Label("InstructionText", &panel->transform(), "", 38, TextAnchor::MiddleCenter, kWhite, true);
    RT(t->gameObject())->Stretch({36, 8, 16, 8});
    panel->SetActive(false);
}

// Requests and replies of the seated passengers.
// Beside the option wheel's top, at the top of the screen, so neither covers the other.
constexpr float kTalkShift = 440.0f;

void BuildPassengerTalk(Transform* hud) {
    GameObject* bg = Panel("bg", hud, {0, 1}, {600, 320}, {190 + kTalkShift, -175}, Color{0.96f, 0.96f, 0.98f, 0.94f});
    bg->GetComponent<Image>()->raycastTarget = false;
    bg->SetActive(false);

    Text* demand = SizedLabel("PassengerDemand", hud, "", 38, {0, 1}, {560, 160}, {210 + kTalkShift, -185}, TextAnchor::MiddleCenter,
                              palette::textDark, true);
    demand->gameObject()->SetActive(false);
    Button* yes = MakeButton("PositiveResponseBtn", hud, "", {0, 1}, {270, 120}, {205 + kTalkShift, -360},
                             "PassengerRandom.PosResponse", {}, palette::good);
    Label("PositiveResponse", yes->transform(), "YES", 36, TextAnchor::MiddleCenter, kWhite, true);
    Button* no = MakeButton("NegativeResponseBtn", hud, "", {0, 1}, {270, 120}, {505 + kTalkShift, -360},
                            "PassengerRandom.NegResponse", {}, palette::bad);
    Label("NegativeResponse", no->transform(), "NO", 36, TextAnchor::MiddleCenter, kWhite, true);
    yes->gameObject()->SetActive(false);
    no->gameObject()->SetActive(false);

    // The reply: the passenger's words beside a happy or sad face.
    GameObject* reply = Panel("PassengerCommentObject", hud, {0, 1}, {600, 180}, {190 + kTalkShift, -175},
                              Color{0.96f, 0.96f, 0.98f, 0.94f});
    reply->GetComponent<Image>()->raycastTarget = false;
    Image* mood = MakeImage("passengerMood", &reply->transform(), {0, 0.5f}, {130, 130}, {24, 0}, kWhite);
    mood->raycastTarget = false;
    Text* comment = SizedLabel("PassengerComment", &reply->transform(), "", 36, {1, 0.5f}, {420, 160}, {-20, 0},
                               TextAnchor::MiddleLeft, palette::textDark, true);
    (void)comment;
    // The two faces, kept as hidden pictures the reply takes its sprite from.
    GameObject* faces = UIObject("MoodPictures", &reply->transform());
    RT(faces)->Stretch();
    Image* happy = MakeImage("Happy", &faces->transform(), {0, 0.5f}, {130, 130}, {24, 0}, kWhite);
    happy->sprite = HudFaceSprite(true);
    Image* sad = MakeImage("Sad", &faces->transform(), {0, 0.5f}, {130, 130}, {24, 0}, kWhite);
    sad->sprite = HudFaceSprite(false);
    happy->gameObject()->SetActive(false);
    sad->gameObject()->SetActive(false);
    mood->sprite = happy->sprite;
    reply->SetActive(false);
}

void BuildPassengerInfo(Transform* hud) {
    GameObject* info = Panel("PassengerInfo", hud, {0, 0.5f}, {420, 420}, {-460, 60}, palette::panel);
    info->GetComponent<Image>()->raycastTarget = false;
    SizedLabel("Title", &info->transform(), "ON BOARD", 44, {0.5f, 1}, {380, 70}, {0, -16}, TextAnchor::MiddleCenter,
               palette::gold, true);
    // Seat map: two columns of seats.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float x = -135.0f + 75.0f * float(c) + (c >= 2 ? 40.0f : 0.0f);
            MakeImage("Seat", &info->transform(), {0.5f, 0.5f}, {56, 56}, {x, 60.0f - 70.0f * float(r)},
                      Color{1, 1, 1, 0.25f})->raycastTarget = false;
        }
    RectTransform* irt = RT(info);
    auto* anim = info->AddComponent<Animator>();
    anim->controller = SlidePanelController([irt](Vector3 p) { irt->anchoredPosition = Vector2(p); }, Vector3(-460, 60, 0),
                                            Vector3(190, 60, 0), 0.35f);
}

// ---------------------------------------------------------------------------------------------
// Panels

void BuildRoutePanel(Transform* hud) {
    GameObject* root = nullptr;
    GameObject* card = Modal("RoutePanel", hud, {1860, 860}, "CHOOSE A JOB", &root);
    const float w = 250, gap = 14;
    for (int i = 0; i < 7; ++i) {
        float x = (float(i) - 3.0f) * (w + gap);
        GameObject* r = Panel("route" + std::to_string(i), &card->transform(), {0.5f, 0.5f}, {w, 660}, {x, -50},
                              palette::panelLight);
        r->GetComponent<Image>()->raycastTarget = false;
        Transform* t = &r->transform();
        SizedLabel("station1", t, "DUBAI", 30, {0.5f, 1}, {w - 20, 50}, {0, -16}, TextAnchor::MiddleCenter,
                   Color{0.3f, 0.35f, 0.45f, 1}, true);
        SizedLabel("Arrow", t, "to", 26, {0.5f, 1}, {w - 20, 36}, {0, -62}, TextAnchor::MiddleCenter, Color{0.3f, 0.35f, 0.45f, 1});
        SizedLabel("station2", t, "London", 40, {0.5f, 1}, {w - 20, 60}, {0, -96}, TextAnchor::MiddleCenter,
                   palette::textDark, true);
        SizedLabel("distance", t, "139 KM", 36, {0.5f, 1}, {w - 20, 56}, {0, -166}, TextAnchor::MiddleCenter, palette::accent,
                   true);
        SizedLabel("PassengerCaption", t, "PASSENGERS", 24, {0.5f, 1}, {w - 20, 36}, {0, -236}, TextAnchor::MiddleCenter,
                   Color{0.3f, 0.35f, 0.45f, 1});
        SizedLabel("PassengerCount", t, "24", 44, {0.5f, 1}, {w - 20, 56}, {0, -270}, TextAnchor::MiddleCenter,
                   palette::textDark, true);
        SizedLabel("PayCaption", t, "PAY", 24, {0.5f, 1}, {w - 20, 36}, {0, -334}, TextAnchor::MiddleCenter,
                   Color{0.3f, 0.35f, 0.45f, 1});
        SizedLabel("price", t, "1080", 48, {0.5f, 1}, {w - 20, 60}, {0, -368}, TextAnchor::MiddleCenter,
                   Color{0.85f, 0.6f, 0.05f, 1}, true);
        SizedLabel("companyName", t, "BUSWAY CO.", 26, {0.5f, 1}, {w - 20, 44}, {0, -440}, TextAnchor::MiddleCenter,
                   Color{0.3f, 0.35f, 0.45f, 1});
        Button* take = MakeButton("TakeJob", t, "TAKE JOB", {0.5f, 0}, {w - 30, 120}, {0, 16}, "TakeJob.ButtonClicked", {},
                                  palette::good);
        take->transform()->Find("Text")->gameObject()->GetComponent<Text>()->fontSize = 38;
    }
    root->SetActive(false);
}

void BuildLevelPassPanel(Transform* hud) {
    GameObject* root = nullptr;
    GameObject* card = Modal("LevelPassPanel", hud, {1000, 820}, "LEVEL COMPLETE", &root, palette::good);
    Transform* t = &card->transform();
    ResultRow(t, "TIME", "LevelTimeTxt", "00:00:00", -170, 760);
    ResultRow(t, "REWARD", "LevelRewardTxt", "0", -260, 760);
    ResultRow(t, "TOTAL", "TotalLevelBonusTxt", "0", -350, 760);
    DarkLabel(MakeButton("DoubleRewardBtn", t, "x2 REWARD  (VIDEO)", {0.5f, 0}, {700, 130}, {0, 200},
               "GameHandler.WatchVideoForDoubleReward", {}, palette::gold));
    MakeButton("HomeBtn", t, "HOME", {0.5f, 0}, {260, 130}, {-300, 40}, "GameHandler.Home", {}, kKey);
    MakeButton("RestartBtn", t, "RETRY", {0.5f, 0}, {260, 130}, {0, 40}, "GameHandler.Restart", {}, kKey);
    MakeButton("NextBtn", t, "NEXT", {0.5f, 0}, {260, 130}, {300, 40}, "GameHandler.Next", {}, palette::good);
    root->SetActive(false);
}

void BuildLevelFailedPanel(Transform* hud) {
    GameObject* root = nullptr;
    GameObject* card = Modal("LevelFailedPanel", hud, {900, 560}, "LEVEL FAILED", &root, palette::bad);
    Transform* t = &card->transform();
    SizedLabel("Message", t, "BETTER LUCK NEXT TIME", 44, {0.5f, 1}, {800, 80}, {0, -160}, TextAnchor::MiddleCenter, kWhite);
    MakeButton("HomeBtn", t, "HOME", {0.5f, 0}, {300, 130}, {-180, 50}, "GameHandler.Home", {}, kKey);
    MakeButton("RestartBtn", t, "RETRY", {0.5f, 0}, {300, 130}, {180, 50}, "GameHandler.Restart", {}, palette::good);
    root->SetActive(false);
}

void BuildPausePanel(Transform* hud) {
    GameObject* root = nullptr;
    GameObject* card = Modal("PausePanel", hud, {1000, 760}, "PAUSED", &root);
    Transform* t = &card->transform();
    SizedLabel("ControlsCaption", t, "STEERING", 40, {0.5f, 1}, {800, 60}, {0, -150}, TextAnchor::MiddleCenter,
               Color{1, 1, 1, 0.8f});
    struct Choice {
        const char* name;
        const char* label;
        const char* type;
    };
    const Choice choices[] = {{"ButtonControlImg", "ARROWS", "ButtonControl"},
                              {"SteerControlImg", "WHEEL", "SteeringControl"},
                              {"TiltControlImg", "TILT", "Gyro"}};
    for (int i = 0; i < 3; ++i) {
        Button* b = MakeButton(choices[i].name, t, choices[i].label, {0.5f, 1}, {260, 150}, {(float(i) - 1) * 290, -230},
                               std::string("GameHandler.ChangeControlType(") + choices[i].type + ")", {},
                               i == 0 ? kGreen : kWhite);
        b->transform()->Find("Text")->gameObject()->GetComponent<Text>()->color = palette::textDark;
    }
    MakeButton("ResumeBtn", t, "RESUME", {0.5f, 0}, {560, 130}, {0, 200}, "GameHandler.ResumeGame", {}, palette::good);
    MakeButton("HomeBtn", t, "HOME", {0.5f, 0}, {270, 130}, {-145, 40}, "GameHandler.Home", {}, kKey);
    MakeButton("RestartBtn", t, "RETRY", {0.5f, 0}, {270, 130}, {145, 40}, "GameHandler.Restart", {}, kKey);
    root->SetActive(false);
}

void BuildLoadingPanel(Transform* hud) {
    GameObject* panel = FullPanel("LoadingScrenPanel", hud, Color{0.11f, 0.15f, 0.22f, 1});
    Transform* t = &panel->transform();
    SizedLabel("Title", t, "BUSWAY", 120, {0.5f, 0.5f}, {1200, 160}, {0, 120}, TextAnchor::MiddleCenter, palette::busBody, true);
    SizedLabel("Loading", t, "LOADING...", 48, {0.5f, 0.5f}, {800, 80}, {0, -40}, TextAnchor::MiddleCenter, kWhite, true);
    Panel("Track", t, {0.5f, 0.5f}, {800, 30}, {0, -120}, Color{1, 1, 1, 0.15f});
    GameObject* bar = UIRect("Bar", t, {0.5f, 0.5f}, {800, 30}, {0, -120});
    auto* bi = bar->AddComponent<Image>(palette::busBody);
    bi->type = Image::Type::Filled;
    bi->fillMethod = Image::FillMethod::Horizontal;
    bi->fillAmount = 0.0f;
    panel->AddComponent<LoadingBar>()->bar = bi;
}

void BuildFuelEndPanel(Transform* hud) {
    GameObject* root = nullptr;
    GameObject* card = Modal("FuelEndPanel", hud, {900, 560}, "OUT OF FUEL", &root, palette::bad);
    Transform* t = &card->transform();
    SizedLabel("Message", t, "THE TANK IS EMPTY", 44, {0.5f, 1}, {800, 70}, {0, -150}, TextAnchor::MiddleCenter, kWhite);
    GameObject* ring = UIRect("CountDownRing", t, {0.5f, 0}, {220, 220}, {0, 50});
    auto* ri = ring->AddComponent<Image>(palette::bad);
    ri->sprite = CircleSprite();
    ri->raycastTarget = false;
    SizedLabel("LevelFailCountDown", &ring->transform(), "7", 110, {0.5f, 0.5f}, {200, 160}, {0, 0},
               TextAnchor::MiddleCenter, kWhite, true);
    root->SetActive(false);
}

void BuildActivityPanel(Transform* hud) {
    GameObject* root = nullptr;
    GameObject* card = Modal("ActivityPanel", hud, {1000, 760}, "STOP SERVED", &root, palette::good);
    Transform* t = &card->transform();
    ResultRow(t, "BONUS", "activityReward", "0", -170, 760);
    ResultRow(t, "TIME", "timetxt", "00:00", -260, 760);
    ResultRow(t, "TOTAL", "total", "0", -350, 760);
    DarkLabel(MakeButton("VideoBtn", t, "x2 BONUS  (VIDEO)", {0.5f, 0}, {620, 130}, {0, 200},
               "ActivaityCompleted.WatchVideoForDoubleReward", {}, palette::gold));
    MakeButton("ContinueBtn", t, "CONTINUE", {0.5f, 0}, {560, 130}, {0, 40}, "GameHandler.ActiveAgain", {}, palette::good);
    root->SetActive(false);
}

void BuildFuelStationPanel(Transform* hud) {
    GameObject* root = nullptr;
    GameObject* card = Modal("FuelStationPanel", hud, {1200, 840}, "FUEL STATION", &root);
    card->GetComponent<Image>()->color.a = 1.0f;  // opaque: it opens over whatever the HUD shows
    Transform* t = &card->transform();

    GameObject* gauge = UIRect("Gauge", t, {0, 1}, {300, 300}, {70, -160});
    Disc("Face", &gauge->transform(), {0.5f, 0.5f}, 300, {0, 0}, Color{0.1f, 0.12f, 0.17f, 1});
    Ring("FuelTrack", &gauge->transform(), 10, Color{1, 1, 1, 0.12f}, 1.0f);
    Ring("FuelIndicator", &gauge->transform(), 10, Color{0.02f, 0, 0, 1}, 0.0f);
    SizedLabel("Pump", &gauge->transform(), "FUEL", 40, {0.5f, 0.5f}, {180, 60}, {0, 0}, TextAnchor::MiddleCenter, kWhite, true);

    SizedLabel("AmountCaption", t, "AMOUNT", 34, {1, 1}, {640, 50}, {-70, -160}, TextAnchor::MiddleLeft, Color{1, 1, 1, 0.7f});
    SizedLabel("FuelAmount", t, "0.00 LITTER", 56, {1, 1}, {640, 70}, {-70, -210}, TextAnchor::MiddleLeft, kWhite, true);
    SizedLabel("CostCaption", t, "PRICE", 34, {1, 1}, {640, 50}, {-70, -300}, TextAnchor::MiddleLeft, Color{1, 1, 1, 0.7f});
    SizedLabel("FuelCost", t, "0.0", 56, {1, 1}, {640, 70}, {-70, -350}, TextAnchor::MiddleLeft, palette::gold, true);

    // The slider: how much of the missing fuel to buy.
    GameObject* sliderGo = UIRect("FuelSlider", t, {0.5f, 1}, {1000, 120}, {0, -500});
    sliderGo->AddComponent<Image>(Color{0, 0, 0, 0});
    GameObject* track = Panel("Track", &sliderGo->transform(), {0.5f, 0.5f}, {1000, 34}, {0, 0}, Color{1, 1, 1, 0.18f});
    track->GetComponent<Image>()->raycastTarget = false;
    GameObject* fillArea = UIObject("Fill Area", &sliderGo->transform());
    RT(fillArea)->Stretch({0, 43, 0, 43});
    GameObject* fill = UIObject("Fill", &fillArea->transform());
    RectTransform* frt = RT(fill);
    frt->anchorMin = {0, 0};
    frt->anchorMax = {0.5f, 1};
    frt->sizeDelta = {0, 0};
    auto* fi = fill->AddComponent<Image>(palette::gold);
    fi->sprite = RoundedSprite();
    fi->type = Image::Type::Sliced;
    fi->raycastTarget = false;
    GameObject* handleArea = UIObject("Handle Slide Area", &sliderGo->transform());
    RT(handleArea)->Stretch({0, 0, 0, 0});
    GameObject* handle = UIObject("Handle", &handleArea->transform());
    RectTransform* hrt = RT(handle);
    hrt->sizeDelta = {110, 110};
    auto* hi = handle->AddComponent<Image>(kWhite);
    hi->sprite = CircleSprite();
    hi->raycastTarget = false;
    auto* slider = sliderGo->AddComponent<Slider>();
    slider->fillRect = frt;
    slider->handleRect = hrt;
    slider->SetValueWithoutNotify(0.5f);

    Button* buy = MakeButton("BuyBtn", t, "", {0.5f, 0}, {340, 140}, {-370, 50}, "FuelStationSystem.BuyFuelWithCoin", {},
                             palette::good);
    SizedLabel("BuyCaption", buy->transform(), "BUY", 28, {0.5f, 1}, {320, 40}, {0, -10}, TextAnchor::MiddleCenter, kWhite, true);
    SizedLabel("BuyBtnText", buy->transform(), "0.0", 50, {0.5f, 0}, {320, 70}, {0, 16}, TextAnchor::MiddleCenter, kWhite, true);
    DarkLabel(MakeButton("VideoBtn", t, "FREE (VIDEO)", {0.5f, 0}, {340, 140}, {0, 50}, "FuelStationSystem.BuyFuelVideo", {},
               palette::gold));
    MakeButton("FullTankBtn", t, "FULL TANK 400", {0.5f, 0}, {340, 140}, {370, 50}, "FuelStationSystem.BuyFuel", {},
               palette::accent);
    // Leaving without buying, so a player short of coins is not stuck at the pumps.
    MakeButton("CloseBtn", t, "X", {1, 1}, {120, 120}, {-30, -30}, "FuelStationSystem.ClosePanel", {}, palette::bad);
    root->SetActive(false);
}

void BuildPassengerListPanel(Transform* hud) {
    GameObject* root = nullptr;
    GameObject* card = Modal("PassengerListPanel", hud, {1000, 760}, "PASSENGERS ON BOARD", &root);
    Transform* t = &card->transform();
    for (int i = 0; i < 4; ++i) {
        GameObject* row = Panel("Passenger" + std::to_string(i), t, {0.5f, 1}, {820, 84}, {0, -150.0f - 96.0f * float(i)},
                                Color{1, 1, 1, 0.08f});
        row->GetComponent<Image>()->raycastTarget = false;
        Disc("Face", &row->transform(), {0, 0.5f}, 64, {16, 0}, palette::busBody);
        SizedLabel("Name", &row->transform(), "PASSENGER " + std::to_string(i + 1), 36, {0, 0.5f}, {500, 70}, {100, 0},
                   TextAnchor::MiddleLeft, kWhite, true);
        SizedLabel("Ticket", &row->transform(), "TICKET OK", 32, {1, 0.5f}, {240, 70}, {-20, 0}, TextAnchor::MiddleRight,
                   palette::good, true);
    }
    // A bar that runs out while the list accepts itself.
    GameObject* bar = UIRect("AcceptBar", t, {0.5f, 0}, {560, 16}, {0, 186});
    auto* bi = bar->AddComponent<Image>(palette::gold);
    bi->type = Image::Type::Filled;
    bi->fillMethod = Image::FillMethod::Horizontal;
    bi->raycastTarget = false;
    MakeButton("AcceptBtn", t, "ACCEPT", {0.5f, 0}, {560, 130}, {0, 40}, "GameHandler.ClosePassengerList", {}, palette::good);
    auto clip = std::make_shared<AnimationClip>("Accept", 1.0f);
    clip->AddFloat([bi](float v) { bi->fillAmount = v; }, {{0.0f, 1.0f}, {1.0f, 0.0f}});
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddState("Accept", clip);
    auto* anim = root->AddComponent<Animator>();
    anim->controller = ctrl;
    anim->SetEnabled(false);  // switched on by the auto-accept
    root->SetActive(false);
}

void BuildBusCheckPanel(Transform* hud) {
    GameObject* root = nullptr;
    GameObject* card = Modal("BusCheckPanel", hud, {1100, 820}, "BUS CHECK", &root);
    GameObject* list = UIObject("VehcileInspectionCheckList", &card->transform());
    RT(list)->Stretch();
    const char* items[] = {"TYRES", "LIGHTS", "BRAKES", "MIRRORS", "DOORS", "FUEL"};
    const char* glyphs[] = {"T", "L", "B", "M", "D", "F"};
    for (int i = 0; i < 6; ++i) {
        int col = i % 2, row = i / 2;
        Vector2 at(-250.0f + 500.0f * float(col), -190.0f - 180.0f * float(row));
        std::string n = std::to_string(i);
        Image* icon = MakeImage("Icons" + n, &list->transform(), {0.5f, 1}, {120, 120}, at - Vector2(150, 0), kWhite);
        icon->sprite = CircleSprite();
        icon->raycastTarget = false;
        Label("Glyph", icon->transform(), glyphs[i], 56, TextAnchor::MiddleCenter, palette::textDark, true);
        SizedLabel("IconName" + n, &list->transform(), items[i], 44, {0.5f, 1}, {260, 80}, at + Vector2(50, -20),
                   TextAnchor::MiddleLeft, kWhite, true);
        GameObject* mark = UIRect("Checkmark" + n, &list->transform(), {0.5f, 1}, {70, 70}, at + Vector2(210, -25));
        auto* mi = mark->AddComponent<Image>(palette::good);
        mi->sprite = CircleSprite();
        mi->raycastTarget = false;
        Label("Tick", &mark->transform(), "OK", 30, TextAnchor::MiddleCenter, kWhite, true);
        mark->SetActive(false);
    }
    root->SetActive(false);
}

void BuildTutorialPanel(Transform* hud) {
    GameObject* panel = Panel("tutorailPanel", hud, {0.5f, 0.5f}, {1100, 300}, {0, 120}, Color{0.1f, 0.14f, 0.2f, 0.92f});
    panel->GetComponent<Image>()->raycastTarget = false;
    SizedLabel("Title", &panel->transform(), "READY TO DRIVE", 60, {0.5f, 1}, {1000, 90}, {0, -20}, TextAnchor::MiddleCenter,
               palette::gold, true);
    SizedLabel("Hint", &panel->transform(), "STEER ON THE LEFT, GAS AND BRAKE ON THE RIGHT. PRESS GAS TO MOVE OFF.", 38,
               {0.5f, 0}, {1000, 150}, {0, 30}, TextAnchor::MiddleCenter, kWhite, true);
    panel->SetActive(false);
}

// What a preview shows over the plain driving HUD.
struct PreviewState {
    const char* scene;
    bool courtesy;
    std::vector<const char*> show;
    std::vector<const char*> hide;
};

const std::vector<PreviewState>& PreviewStates() {
    static const std::vector<PreviewState> states = {
        {"HudPreview", false, {}, {}},
        {"HudPreviewSteering", false, {"SteerControlGp", "WheelInput", "speedLimitUi", "InstructionPanel", "PathInstruction4",
                                       "FuelArea"}, {"ArrowControlGp", "EngineArea"}},
        {"HudPreviewTilt", true, {"TiltControlGp", "Singal", "bg", "PassengerDemand", "PositiveResponseBtn",
                                  "NegativeResponseBtn", "ClusterControlBtns0", "ClusterControlBtns1",
                                  "CLustrolCOntrolSpeedText", "ClusterControlGreenIcon"},
         {"ArrowControlGp", "CLusterControl"}},
        {"HudPreviewRoute", false, {"RoutePanel"}, {}},
        {"HudPreviewPass", false, {"LevelPassPanel"}, {}},
        {"HudPreviewPanels", false, {"FuelStationPanel"}, {}},
        {"HudPreviewCheck", false, {"BusCheckPanel", "Checkmark0", "Checkmark1"}, {}},
        {"HudPreviewPause", false, {"PausePanel"}, {}},
        {"HudPreviewList", true, {"PassengerListPanel", "PassengerInfo"}, {}},
        {"HudPreviewReply", true, {"PassengerCommentObject", "FuelEndPanel"}, {}},
    };
    return states;
}

void BuildPreview(const PreviewState& state) {
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    auto* cam = camGo->AddComponent<Camera>();
    cam->fieldOfView = 55;
    camGo->transform().localPosition = {0, 4, -12};
    camGo->transform().LookAt({0, 1.5f, 10});
    Solid("Ground", Mesh::Plane({400, 400}, 2, {40, 40}), palette::grass, {0, 0, 0});
    Solid("Road", Mesh::Plane({10, 400}, 1, {1, 40}), palette::asphalt, {0, 0.02f, 0});
    GameObject* canvas = BuildDrivingHud(state.courtesy);
    // The map view has no camera here: show a flat map instead of an empty target.
    if (Transform* m = canvas->transform().Find("HUD/MiniMapFrame/MiniMap")) {
        auto* img = m->gameObject()->GetComponent<Image>();
        img->sprite = Sprite::Create(Texture2D::Checker(64, 4, palette::grass, palette::grassDark));
    }
    canvas->transform().Find("LoadingScrenPanel")->gameObject()->SetActive(state.scene == std::string("HudPreviewLoading"));
    auto find = [canvas](const char* n) -> GameObject* {
        GameObject* hit = nullptr;
        std::function<void(Transform*)> walk = [&](Transform* t) {
            if (hit) return;
            if (t->gameObject()->name == n) hit = t->gameObject();
            for (Transform* c : t->children()) walk(c);
        };
        walk(&canvas->transform());
        return hit;
    };
    for (const char* n : state.show)
        if (GameObject* g = find(n)) g->SetActive(true);
    for (const char* n : state.hide)
        if (GameObject* g = find(n)) g->SetActive(false);
    if (GameObject* t = find("InstructionText")) t->GetComponent<Text>()->text = "PLEASE OPEN THE DOOR FOR PASSENGERS";
    if (GameObject* t = find("PassengerDemand")) t->GetComponent<Text>()->text = "IT IS SO HOT IN HERE. CAN YOU TURN ON THE AC?";
    if (GameObject* t = find("PassengerComment")) t->GetComponent<Text>()->text = "THANK YOU, THAT IS MUCH BETTER!";
    if (GameObject* t = find("signalTime")) t->GetComponent<Text>()->text = "12";
}

}  // namespace

float HudWheelAngle(int entry) { return 30.0f * float(entry); }

std::shared_ptr<RenderTexture> HudMiniMapTexture(GameObject* canvas) {
    Transform* m = canvas->transform().Find("HUD/MiniMapFrame/MiniMap");
    if (!m) return nullptr;
    auto* img = m->gameObject()->GetComponent<Image>();
    if (!img || !img->sprite) return nullptr;
    return std::dynamic_pointer_cast<RenderTexture>(img->sprite->texture);
}

GameObject* BuildDrivingHud(bool courtesy) {
    GameObject* canvas = MakeCanvas("Canvas");
    Transform* root = &canvas->transform();

    // The look-around pad lies under every control, so any control wins a touch.
    GameObject* pad = UIObject("Touchpad", root);
    RT(pad)->Stretch();
    pad->AddComponent<PointerArea>();

    GameObject* hud = UIObject("GameplayPanel", root);
    RT(hud)->Stretch();
    Transform* h = &hud->transform();
    auto* display = canvas->AddComponent<HudDisplay>();

    BuildSteering(h);
    BuildPedals(h);
    BuildDashboard(h, display);
    BuildCabinKeys(h);
    BuildTopBar(h);

    // Overlays that live outside the driving panel, so they stay when it is hidden at a stop.
    GameObject* overlay = UIObject("HUD", root);
    RT(overlay)->Stretch();
    Transform* o = &overlay->transform();
    BuildMiniMap(o, courtesy);
    BuildSignalMirror(o);
    BuildOptionWheel(o);
    BuildPassengerInfo(o);
    BuildPassengerTalk(o);
    BuildInstruction(o);
    BuildTutorialPanel(o);

    // The driving controls appear when the bus check has started the engine.
    hud->SetActive(false);

    BuildRoutePanel(root);
    BuildBusCheckPanel(root);
    BuildPassengerListPanel(root);
    BuildFuelStationPanel(root);
    BuildActivityPanel(root);
    BuildFuelEndPanel(root);
    BuildLevelFailedPanel(root);
    BuildLevelPassPanel(root);
    BuildPausePanel(root);
    BuildLoadingPanel(root);

    display->steeringWheel = hud->transform().Find("SteerControlGp/SteeringWheel")->gameObject();
    display->doorKey = hud->transform().Find("DoorBtn")->gameObject();
    display->wheelGroup = overlay->transform().Find("WheelInput")->gameObject();
    display->driveHint = overlay->transform().Find("tutorailPanel/Hint")->gameObject()->GetComponent<Text>();
    return canvas;
}

void RegisterHudPreviewScene() {
    for (const PreviewState& st : PreviewStates()) SceneManager::Register(st.scene, [&st] { BuildPreview(st); });
}

}  // namespace busway::content
