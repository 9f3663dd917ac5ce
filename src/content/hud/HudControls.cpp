// Driving controls: steering, pedals, the engine key, the dashboard, the cabin keys and the top bar.
#include "content/hud/HudParts.h"

#include "content/hud/HudDisplay.h"
#include "engine/ui/PointerArea.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIAnimation.h"
#include "engine/vehicle/VehicleControls.h"

namespace busway::content::hud {
using namespace engine;

// Builds three alternative steering groups under the same parent: arrow keys, wheel and tilt. The
// wheel and tilt groups are switched off at the end of their sections, so the HUD starts with the
// arrows; whatever changes the control type has to show one group and hide the others.
void BuildSteering(Transform* hud) {
    // Arrow keys.
    GameObject* arrows = UIObject("ArrowControlGp", hud);
    RT(arrows)->Stretch();
    for (int side = 0; side < 2; ++side) {
        GameObject* key = PressArea(side ? "SteerRight" : "SteerLeft", &arrows->transform(), side ? ">" : "<", {0, 0},
                                    {200, 200}, {side ? 270.0f : 40.0f, 50}, kKey);
        // With the pivot in the lower left corner, the offset is where the key's own corner lies:
        // the left key spans 40 to 240 and the right one 270 to 470, leaving a gap of 30.
        RT(key)->pivot = {0, 0};
        auto* b = key->AddComponent<VehicleSteerButton>();
        b->side = side ? VehicleSteerButton::Side::Right : VehicleSteerButton::Side::Left;
        // PressArea has to have put a PointerArea on the key already; the result is used without a
        // check.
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
    // The spokes and the top mark ignore touches, so a drag that starts on them still reaches the
    // wheel underneath.
    MakeImage("SpokeH", &wheel->transform(), {0.5f, 0.5f}, {330, 46}, {0, 0}, Color{0.13f, 0.15f, 0.2f, 0.95f})->raycastTarget = false;
    MakeImage("SpokeV", &wheel->transform(), {0.5f, 0.5f}, {46, 170}, {0, -80}, Color{0.13f, 0.15f, 0.2f, 0.95f})->raycastTarget = false;
    Disc("Hub", &wheel->transform(), {0.5f, 0.5f}, 120, {0, 0}, palette::busBody);
    MakeImage("TopMark", &wheel->transform(), {0.5f, 1}, {40, 60}, {0, -4}, palette::busStripe)->raycastTarget = false;
    auto* sw = wheel->AddComponent<VehicleSteeringWheel>();
    auto* warea = wheel->AddComponent<PointerArea>();
    RectTransform* wrt = RT(wheel);
    // The centre is read again at each touch, since the wheel's place on the screen can change
    // with the layout. It must be set before PointerDown, which is handed just the touch point and
    // needs a centre to measure the angle from.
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

// Lays the pedals and the gear lever out from the lower right corner. Measured from the right
// edge, gas takes 40 to 220, brake 240 to 540 and the gear starts at 560, so neighbours stay 20
// apart; widening one means moving those to its left.
void BuildPedals(Transform* hud) {
    Pedal("GasBtn", hud, "GAS", {180, 360}, {-40, 40}, VehiclePedal::Kind::Gas, Color{0.2f, 0.62f, 0.34f, 0.9f});
    Pedal("BreakBtn", hud, "BRAKE", {300, 190}, {-240, 40}, VehiclePedal::Kind::Brake, Color{0.78f, 0.24f, 0.2f, 0.9f});

    // The gear lever: D at the top, R at the bottom; the handle follows the lever's value.
    GameObject* gear = Panel("Gear", hud, {1, 0}, {130, 300}, {-560, 40}, kKey);
    // The operation has a name but an empty function, so the behaviour has to be attached by that
    // name; renaming it here breaks the link.
    gear->AddComponent<Button>()->onClick.AddListener(Operation{"GearSystem.Gear", {}});
    SizedLabel("D", &gear->transform(), "D", 48, {0.5f, 1}, {120, 60}, {0, -8}, TextAnchor::MiddleCenter, palette::good, true);
    SizedLabel("R", &gear->transform(), "R", 48, {0.5f, 0}, {120, 60}, {0, 8}, TextAnchor::MiddleCenter, palette::bad, true);
    MakeImage("Slot", &gear->transform(), {0.5f, 0.5f}, {18, 150}, {0, 0}, Color{0, 0, 0, 0.5f})->raycastTarget = false;
    GameObject* handle = Panel("Handle", &gear->transform(), {0.5f, 0.5f}, {100, 56}, {0, 50}, palette::metal);
    // Slot and handle let touches pass, so a press anywhere on the lever lands on the gear panel.
    handle->GetComponent<Image>()->raycastTarget = false;
    auto* lever = gear->AddComponent<DashboardGearButton>();
    RectTransform* hrt = RT(handle);
    // Maps the lever value to the handle's height: 0 gives 50, beside D, 0.5 gives 0 and 1 gives
    // -50, beside R. The handle is created at 50, so it matches value 0 before the first change
    // arrives.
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
    // Base draws nothing here, but it must be created before Face: it takes child index 0, which
    // makes Face child 1, where the engine animation looks.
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

// Builds the gauges, the engine key and the speed limit sign, then hands the two fill rings and
// the speed text to display, which must not be null. The dials overlay a coloured ring on a faint
// full one, so the unfilled part remains visible.
void BuildDashboard(Transform* hud, HudDisplay* display) {
    // Indicators flank the gauges.
    Button* li = RoundButton("LeftIndicatorUi", hud, "<<", {0, 0}, 120, {500, 50}, "GameHandler.Indicator(Left)", kWhite);
    Button* ri = RoundButton("RightIndicatorUi", hud, ">>", {0, 0}, 120, {1080, 50}, "GameHandler.Indicator(Right)", kWhite);
    // These keys are white, so their text is darkened to stay readable.
    for (Button* b : {li, ri}) b->transform()->Find("Text")->gameObject()->GetComponent<Text>()->color = palette::textDark;

    // The speed and fuel dials, under one object the cabin view hides (its dashboard shows them).
    GameObject* gauges = UIObject("DashboardGauges", hud);
    RT(gauges)->Stretch(Vector4(0.0f));
    GameObject* speedo = UIRect("Speedometer", &gauges->transform(), {0, 0}, {200, 200}, {640, 30});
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

    GameObject* fuelArea = UIRect("FuelArea", &gauges->transform(), {0, 0}, {200, 200}, {860, 30});
    Disc("Face", &fuelArea->transform(), {0.5f, 0.5f}, 200, {0, 0}, Color{0.1f, 0.12f, 0.17f, 0.88f});
    Ring("FuelTrack", &fuelArea->transform(), 6, Color{1, 1, 1, 0.12f}, 1.0f);
    Image* fuelFill = Ring("FuelGauge", &fuelArea->transform(), 6, palette::gold, 1.0f);
    SizedLabel("FuelAmmount", &fuelArea->transform(), "100", 60, {0.5f, 0.5f}, {180, 80}, {0, 12}, TextAnchor::MiddleCenter,
               kWhite, true);
    SizedLabel("Unit", &fuelArea->transform(), "FUEL", 28, {0.5f, 0.5f}, {180, 40}, {0, -46}, TextAnchor::MiddleCenter,
               Color{1, 1, 1, 0.7f});
    // Hidden at first, because the engine key occupies this spot while the bus stands.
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
    // Keys are 120 wide and placed 140 apart, both across and between the rows at 420 and 560,
    // which leaves gaps of 20.
    RoundButton("HornBtn", hud, "HORN", {1, 0}, 120, {-40, 420}, "GameHandler.Horn");
    RoundButton("Horn2Btn", hud, "HORN 2", {1, 0}, 120, {-180, 420}, "GameHandler.Horn2");
    RoundButton("DoorBtn", hud, "DOOR", {1, 0}, 120, {-320, 420}, "GameHandler.Door", Color{0.2f, 0.45f, 0.75f, 0.9f});

    RoundButton("CLusterControl", hud, "CRUISE", {1, 0}, 120, {-180, 560}, "GameHandler.EnableClusterCOntrol");
    // Same place and size as the cruise key and created after it, so the number is drawn on top of
    // that key; the outline keeps it legible there.
    Text* speed = SizedLabel("CLustrolCOntrolSpeedText", hud, "80", 56, {1, 0}, {120, 120}, {-180, 560},
                             TextAnchor::MiddleCenter, palette::good, true);
    speed->outline.enabled = true;
    speed->gameObject()->SetActive(false);
    // Lies in the upper right corner of the cruise key, which spans 560 to 680 in height.
    Image* lamp = Disc("ClusterControlGreenIcon", hud, {1, 0}, 40, {-180, 640}, kGreen);
    lamp->gameObject()->SetActive(false);
    GameObject* btns = UIObject("ClusterControlBtns", hud);
    RT(btns)->Stretch();
    Button* up = RoundButton("ClusterControlBtns0", &btns->transform(), "+10", {1, 0}, 120, {-40, 560},
                             "GameHandler.ChangeClusterControlSpeed(10)", palette::good);
    Button* down = RoundButton("ClusterControlBtns1", &btns->transform(), "-10", {1, 0}, 120, {-320, 560},
                               "GameHandler.ChangeClusterControlSpeed(-10)", palette::bad);
    // The two buttons are hidden one by one while their parent group stays active, so activating
    // the group alone does not reveal them; each has to be switched on itself.
    up->gameObject()->SetActive(false);
    down->gameObject()->SetActive(false);
}

// Places five keys from the upper left corner, hence the negative y. Each is 130 wide with a step
// of 145, so gaps are 15: the first starts at 30 and the fifth at 30 + 4 * 145 = 610, ending at
// 740.
void BuildTopBar(Transform* hud) {
    const float y = -30, step = 145;
    RoundButton("PauseBtn", hud, "II", {0, 1}, 130, {30, y}, "GameHandler.PauseGame");
    RoundButton("camChangeBtn", hud, "CAM", {0, 1}, 130, {30 + step, y}, "GameHandler.CamSwitch");
    RoundButton("ControlTypeBtn", hud, "CTRL", {0, 1}, 130, {30 + 2 * step, y}, "GameHandler.ChangeControlGp");
    RoundButton("WheelBtn", hud, "DIAL", {0, 1}, 130, {30 + 3 * step, y}, "GameHandler.Wheel");
    RoundButton("PassengerInfoBtn", hud, "SEATS", {0, 1}, 130, {30 + 4 * step, y}, "GameHandler.PasengerInfo");
}

}  // namespace busway::content::hud
