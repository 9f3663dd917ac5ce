/*
 * Builds the driving HUD with BuildDrivingHud and checks the object tree that comes back: names,
 * components, starting visibility, the operations bound to buttons, layout, and the answers to
 * fingers and time. The fixture gives each test a new canvas and runs one frame on it. Objects are
 * looked up through Walk, Deep and Get, which reach hidden ones too, since much of the HUD starts
 * hidden. RefRect takes screen boxes back to canvas units, so size limits hold at any canvas
 * scale, while pointer events use raw screen positions. Animated parts are checked after moving
 * time on with Advance.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "../../support/SceneFixture.h"
#include "content/hud/Hud.h"
#include "engine/anim/Animator.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerArea.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIAnimation.h"
#include "engine/vehicle/VehicleControls.h"

using namespace engine;
using busway::content::BuildDrivingHud;

namespace {

// Visits a parent before its children and siblings in child order, without asking whether an
// object is active. Deep relies on this order for what counts as first.
void Walk(Transform* t, const std::function<void(GameObject*)>& f) {
    f(t->gameObject());
    for (Transform* c : t->children()) Walk(c, f);
}

// First object of that name anywhere below root, hidden ones included.
GameObject* Deep(GameObject* root, const std::string& name) {
    // The walk does not stop at a match; the test on found keeps later objects of the same name
    // from replacing it. The result is null when nothing matches, and root itself can match.
    GameObject* found = nullptr;
    Walk(&root->transform(), [&](GameObject* g) {
        if (!found && g->name == name) found = g;
    });
    return found;
}

// A name, or a path ("RoutePanel/Card/route3/TakeJob") when the name repeats.
GameObject* Get(GameObject* root, const std::string& key) {
    // Only the first part of a path is searched for at any depth; the rest must match child by
    // child. For "RoutePanel/Card/route3/TakeJob", Deep finds RoutePanel and Find then follows
    // "Card/route3/TakeJob" from there.
    if (key.find('/') == std::string::npos) return Deep(root, key);
    std::string first = key.substr(0, key.find('/'));
    GameObject* base = Deep(root, first);
    if (!base) return nullptr;
    Transform* t = base->transform().Find(key.substr(key.find('/') + 1));
    return t ? t->gameObject() : nullptr;
}

// The name of the first listener, or an empty string when there is no button or nothing is bound.
// Comparing it with a name that is not empty therefore proves that the button exists as well.
std::string OpOf(GameObject* go) {
    auto* b = go->GetComponent<Button>();
    return b && !b->onClick.listeners.empty() ? b->onClick.listeners[0].name : "";
}

// Divides the canvas scale out of the screen box: at a scale of 0.5, a button 55 pixels wide
// counts as 110. The object needs a RectTransform under a canvas.
Rect RefRect(GameObject* go) {
    auto* rt = go->GetComponent<RectTransform>();
    Rect r = rt->ScreenRect();
    float s = rt->canvas()->scaleFactor();
    return Rect{r.x / s, r.y / s, r.width / s, r.height / s};
}

// Boxes that only share an edge do not overlap: one from 0 to 10 and one from 10 to 20 fail the
// strict 10 < 10.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The component a table row asks for. Object asks only that the object exists and starts in the
// right state.
enum class Has { Object, Text, Image, Button, Area, Animator, Slider };

struct Expect {
    // A plain name must be unique in the whole canvas; a name that repeats has to be given as a
    // path.
    const char* key;
    Has has;
    // A row may say true although the object cannot be seen, because a panel above it is hidden:
    // LevelTimeTxt is on inside the hidden LevelPassPanel.
    bool shown;        // active in itself when built
    const char* op;    // bound operation for buttons
};

class DrivingHud : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The plain variant, with path instructions and without the time text. The courtesy
        // variant is built only in the test that compares the two.
        canvas = BuildDrivingHud(false);
        Frame();
    }
    GameObject* canvas = nullptr;
};

TEST_F(DrivingHud, EveryAuthoredObjectExistsWithItsComponentAndStartingState) {
    const std::vector<Expect> table = {
        // Level controller: panels.
        {"GameplayPanel", Has::Object, false, ""},  // until the bus check ends
        {"LoadingScrenPanel", Has::Image, true, ""},
        {"LevelPassPanel", Has::Image, false, ""},
        {"LevelFailedPanel", Has::Image, false, ""},
        {"PausePanel", Has::Image, false, ""},
        {"FuelStationPanel", Has::Image, false, ""},
        {"FuelEndPanel", Has::Image, false, ""},
        {"ActivityPanel", Has::Image, false, ""},
        {"RoutePanel", Has::Image, false, ""},
        {"BusCheckPanel", Has::Image, false, ""},
        {"PassengerListPanel", Has::Animator, false, ""},
        {"InstructionPanel", Has::Image, false, ""},
        {"InstructionText", Has::Text, true, ""},
        {"tutorailPanel", Has::Image, false, ""},
        // Pass and pause panels.
        {"LevelTimeTxt", Has::Text, true, ""},
        {"LevelRewardTxt", Has::Text, true, ""},
        {"TotalLevelBonusTxt", Has::Text, true, ""},
        {"LevelPassPanel/Card/DoubleRewardBtn", Has::Button, true, "GameHandler.WatchVideoForDoubleReward"},
        {"LevelPassPanel/Card/NextBtn", Has::Button, true, "GameHandler.Next"},
        {"LevelPassPanel/Card/HomeBtn", Has::Button, true, "GameHandler.Home"},
        {"LevelFailedPanel/Card/RestartBtn", Has::Button, true, "GameHandler.Restart"},
        {"PausePanel/Card/ResumeBtn", Has::Button, true, "GameHandler.ResumeGame"},
        {"PauseBtn", Has::Button, true, "GameHandler.PauseGame"},
        {"ButtonControlImg", Has::Button, true, "GameHandler.ChangeControlType(ButtonControl)"},
        {"SteerControlImg", Has::Button, true, "GameHandler.ChangeControlType(SteeringControl)"},
        {"TiltControlImg", Has::Button, true, "GameHandler.ChangeControlType(Gyro)"},
        // Driving controls.
        {"ArrowControlGp", Has::Object, true, ""},
        {"SteerControlGp", Has::Object, false, ""},
        {"TiltControlGp", Has::Object, false, ""},
        {"SteerLeft", Has::Area, true, ""},
        {"SteerRight", Has::Area, true, ""},
        {"SteeringWheel", Has::Area, true, ""},
        {"GasBtn", Has::Area, true, ""},
        {"BreakBtn", Has::Area, true, ""},
        {"Gear", Has::Button, true, "GearSystem.Gear"},
        {"EngineBtn", Has::Button, true, "GameHandler.StartEngine"},
        {"EngineArea", Has::Object, true, ""},
        {"FuelArea", Has::Object, false, ""},
        {"FuelAmmount", Has::Text, true, ""},
        {"camChangeBtn", Has::Button, true, "GameHandler.CamSwitch"},
        {"ControlTypeBtn", Has::Button, true, "GameHandler.ChangeControlGp"},
        {"WheelBtn", Has::Button, true, "GameHandler.Wheel"},
        {"PassengerInfoBtn", Has::Button, true, "GameHandler.PasengerInfo"},
        {"PassengerInfo", Has::Animator, true, ""},
        {"HornBtn", Has::Button, true, "GameHandler.Horn"},
        {"Horn2Btn", Has::Button, true, "GameHandler.Horn2"},
        {"DoorBtn", Has::Button, true, "GameHandler.Door"},
        {"LeftIndicatorUi", Has::Button, true, "GameHandler.Indicator(Left)"},
        {"RightIndicatorUi", Has::Button, true, "GameHandler.Indicator(Right)"},
        {"CLusterControl", Has::Button, true, "GameHandler.EnableClusterCOntrol"},
        {"ClusterControlGreenIcon", Has::Image, false, ""},
        {"CLustrolCOntrolSpeedText", Has::Text, false, ""},
        {"ClusterControlBtns0", Has::Button, false, "GameHandler.ChangeClusterControlSpeed(10)"},
        {"ClusterControlBtns1", Has::Button, false, "GameHandler.ChangeClusterControlSpeed(-10)"},
        {"Touchpad", Has::Area, true, ""},
        // Option wheel.
        {"WheelInput", Has::Animator, false, ""},
        {"Wheel", Has::Image, true, ""},
        // Signal mirror and speed sign.
        {"Singal", Has::Image, false, ""},
        {"Singal/Red", Has::Image, true, ""},
        {"Singal/Yellow", Has::Image, false, ""},
        {"Singal/Green", Has::Image, false, ""},
        {"signalTime", Has::Text, true, ""},
        {"speedLimitUi", Has::Image, false, ""},
        {"SpeedLimitTxt", Has::Text, true, ""},
        // Passenger talk.
        {"bg", Has::Image, false, ""},
        {"PassengerDemand", Has::Text, false, ""},
        {"PositiveResponse", Has::Text, true, ""},
        {"NegativeResponse", Has::Text, true, ""},
        {"PassengerCommentObject", Has::Image, false, ""},
        {"PassengerCommentObject/PassengerComment", Has::Text, true, ""},
        {"passengerMood", Has::Image, true, ""},
        {"Happy", Has::Image, false, ""},
        {"Sad", Has::Image, false, ""},
        {"PassengerListPanel/Card/AcceptBtn", Has::Button, true, "GameHandler.ClosePassengerList"},
        // Activity, fuel, checklist.
        {"activityReward", Has::Text, true, ""},
        {"timetxt", Has::Text, true, ""},
        {"total", Has::Text, true, ""},
        {"ActivityPanel/Card/VideoBtn", Has::Button, true, "ActivaityCompleted.WatchVideoForDoubleReward"},
        {"ActivityPanel/Card/ContinueBtn", Has::Button, true, "GameHandler.ActiveAgain"},
        {"FuelIndicator", Has::Image, true, ""},
        {"FuelAmount", Has::Text, true, ""},
        {"FuelCost", Has::Text, true, ""},
        {"BuyBtnText", Has::Text, true, ""},
        {"FuelSlider", Has::Slider, true, ""},
        {"FuelStationPanel/Card/BuyBtn", Has::Button, true, "FuelStationSystem.BuyFuelWithCoin"},
        {"FuelStationPanel/Card/VideoBtn", Has::Button, true, "FuelStationSystem.BuyFuelVideo"},
        {"FuelStationPanel/Card/FullTankBtn", Has::Button, true, "FuelStationSystem.BuyFuel"},
        {"LevelFailCountDown", Has::Text, true, ""},
        {"VehcileInspectionCheckList", Has::Object, true, ""},
        {"Icons0", Has::Image, true, ""},
        {"IconName0", Has::Text, true, ""},
        {"Checkmark0", Has::Image, false, ""},
        {"Icons5", Has::Image, true, ""},
        {"IconName5", Has::Text, true, ""},
        {"Checkmark5", Has::Image, false, ""},
        {"MiniMap", Has::Image, true, ""},
    };
    // Counts hidden objects too, so a second object of the same name is caught even in a panel
    // that starts off.
    std::map<std::string, int> names;
    Walk(&canvas->transform(), [&](GameObject* g) { ++names[g->name]; });
    for (const Expect& e : table) {
        SCOPED_TRACE(e.key);
        GameObject* go = Get(canvas, e.key);
        ASSERT_NE(go, nullptr);
        // A member's object is found by its name alone.
        if (std::string(e.key).find('/') == std::string::npos) { EXPECT_EQ(names[e.key], 1); }
        // Looks at the object's own switch, not at whether its parents let it show.
        EXPECT_EQ(go->activeSelf(), e.shown);
        switch (e.has) {
            case Has::Object: break;
            case Has::Text: EXPECT_NE(go->GetComponent<Text>(), nullptr); break;
            case Has::Image: EXPECT_NE(go->GetComponent<Image>(), nullptr); break;
            // Button rows have an operation that is not empty, so this fails for a missing button
            // as well as for a wrong binding.
            case Has::Button: EXPECT_EQ(OpOf(go), e.op); break;
            case Has::Area: EXPECT_NE(go->GetComponent<PointerArea>(), nullptr); break;
            case Has::Animator: EXPECT_NE(go->GetComponent<Animator>(), nullptr); break;
            case Has::Slider: EXPECT_NE(go->GetComponent<Slider>(), nullptr); break;
        }
    }
    // The answer buttons are the parents of their labels.
    EXPECT_EQ(OpOf(Deep(canvas, "PositiveResponse")->transform().parent()->gameObject()), "PassengerRandom.PosResponse");
    EXPECT_EQ(OpOf(Deep(canvas, "NegativeResponse")->transform().parent()->gameObject()), "PassengerRandom.NegResponse");
    // The pedals and the lever are the vehicle's own widgets.
    EXPECT_EQ(Deep(canvas, "GasBtn")->GetComponent<VehiclePedal>()->kind, VehiclePedal::Kind::Gas);
    EXPECT_EQ(Deep(canvas, "BreakBtn")->GetComponent<VehiclePedal>()->kind, VehiclePedal::Kind::Brake);
    EXPECT_NE(Deep(canvas, "Gear")->GetComponent<DashboardGearButton>(), nullptr);
    // The auto-accept animator waits to be switched on.
    EXPECT_FALSE(Deep(canvas, "PassengerListPanel")->GetComponent<Animator>()->enabled());
}

// Member names such as price repeat on all seven cards, so they are reached by path. The numbered
// names are a contract: cards run from route0 to route6 and instructions from PathInstruction0 to
// PathInstruction11, the latter all hidden at first.
TEST_F(DrivingHud, RouteCardsAndInstructionsPerMode) {
    for (int i = 0; i < 7; ++i) {
        std::string card = "RoutePanel/Card/route" + std::to_string(i);
        SCOPED_TRACE(card);
        for (const char* member : {"distance", "station1", "station2", "price", "PassengerCount", "companyName"}) {
            GameObject* go = Get(canvas, card + "/" + member);
            ASSERT_NE(go, nullptr) << member;
            EXPECT_NE(go->GetComponent<Text>(), nullptr) << member;
        }
        EXPECT_EQ(OpOf(Get(canvas, card + "/TakeJob")), "TakeJob.ButtonClicked");
    }
    for (int i = 0; i < 12; ++i) {
        GameObject* p = Deep(canvas, "PathInstruction" + std::to_string(i));
        ASSERT_NE(p, nullptr) << i;
        EXPECT_FALSE(p->activeSelf()) << i;
    }
    EXPECT_EQ(Deep(canvas, "timeText"), nullptr);

    Engine::Get().ResetAll("Test");
    // canvas still points to the HUD built before the reset, so the checks from here on go through
    // courtesy.
    GameObject* courtesy = BuildDrivingHud(true);
    EXPECT_NE(Deep(courtesy, "timeText")->GetComponent<Text>(), nullptr);
    EXPECT_NE(Deep(courtesy, "passengerCount")->GetComponent<Text>(), nullptr);
    // The two variants exclude each other's parts: time text and passenger count here, path
    // instructions in the plain one.
    EXPECT_EQ(Deep(courtesy, "PathInstruction0"), nullptr);
}

TEST_F(DrivingHud, ButtonsNameAnOperationOfTheLevelClasses) {
    // A class, a dot, a method and at most one pair of parentheses with none nested inside.
    // "GameHandler.ChangeClusterControlSpeed(-10)" gives GameHandler as the first group, which is
    // then looked up in classes.
    const std::regex form(R"(^(\w+)\.(\w+)(\([^()]*\))?$)");
    const std::set<std::string> classes = {"GameHandler", "WheelInputSystem", "GearSystem", "TakeJob",
                                           "PassengerRandom", "FuelStationSystem", "ActivaityCompleted"};
    int buttons = 0;
    Walk(&canvas->transform(), [&](GameObject* g) {
        auto* b = g->GetComponent<Button>();
        if (!b) return;
        ++buttons;
        // An ASSERT inside the lambda leaves only this visit; the walk goes on with the next
        // object.
        ASSERT_FALSE(b->onClick.listeners.empty()) << g->name;
        for (auto& l : b->onClick.listeners) {
            std::smatch m;
            ASSERT_TRUE(std::regex_match(l.name, m, form)) << g->name << ": " << l.name;
            EXPECT_TRUE(classes.count(m[1])) << l.name;
            // The built HUD carries names only. A listener that already had a function would mean
            // the builder had bound behaviour itself.
            EXPECT_FALSE(l.fn) << l.name << " has behaviour already";
        }
    });
    // Without this, a canvas with no buttons at all would pass, as the checks above would never
    // run.
    EXPECT_GT(buttons, 0);
}

// The parts are reached by position and not by name, so the order of children is part of the
// contract: the face is child 1 of the button, and under it lie lamp 0, ring 1 and label 2.
// Putting another child in front of these would shift them all.
TEST_F(DrivingHud, EngineButtonHoldsLampRingAndLabelUnderItsSecondChild) {
    GameObject* btn = Deep(canvas, "EngineBtn");
    EXPECT_NE(btn->GetComponent<UIAnimation>(), nullptr);
    Transform* face = btn->transform().GetChild(1);
    // Must hold before the fixed positions below are read.
    ASSERT_GE(face->childCount(), 3);
    EXPECT_NE(face->GetChild(0)->gameObject()->GetComponent<Image>(), nullptr);
    auto* ring = face->GetChild(1)->gameObject()->GetComponent<Image>();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->type, Image::Type::Filled);
    auto* label = face->GetChild(2)->gameObject()->GetComponent<Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "Start") << "the bus stands with its engine off";
}

TEST_F(DrivingHud, WheelEntriesCarryIconHintLampAndTheirButtonIndex) {
    // In dial order: entry i is child i + 1, since the hub takes place 0.
    const char* names[] = {"Meal", "Light", "Cluster", "Ac", "Map", "Mirror",
                           "Door", "Screen", "Wipper", "Toe", "Music", "Wifi"};
    Transform* dial = &Deep(canvas, "Wheel")->transform();
    ASSERT_EQ(dial->childCount() - 1, 12);  // the hub, then the entries in option order
    std::set<std::string> presses;
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(names[i]);
        Transform* key = dial->GetChild(i + 1);
        EXPECT_EQ(key->gameObject()->name, names[i]);
        presses.insert(OpOf(key->gameObject()));
        GameObject* item = key->Find("Item")->gameObject();
        EXPECT_NE(item->GetComponent<Image>(), nullptr);
        auto* blink = item->GetComponent<Animator>();
        ASSERT_NE(blink, nullptr);
        // The entry's animator starts switched off, so nothing blinks until something enables it.
        EXPECT_FALSE(blink->enabled());
        ASSERT_GE(item->transform().childCount(), 2);
        EXPECT_FALSE(item->transform().GetChild(1)->gameObject()->activeSelf());  // the hint
        auto* lamp = key->Find("Blinker")->gameObject()->GetComponent<Image>();
        ASSERT_NE(lamp, nullptr);
        EXPECT_EQ(lamp->color, Color(1, 1, 1, 1));
    }
    // The cabin switches behind the keys: air conditioning is 3, music 9, wi-fi 10.
    EXPECT_EQ(OpOf(dial->Find("Ac")->gameObject()), "WheelInputSystem.PressWheelBtn(3)");
    // The number passed on is not the place on the dial. Music and Wifi stand at 10 and 11 in
    // names but press 9 and 10, so an index must not be worked out from the child order.
    EXPECT_EQ(OpOf(dial->Find("Music")->gameObject()), "WheelInputSystem.PressWheelBtn(9)");
    EXPECT_EQ(OpOf(dial->Find("Wifi")->gameObject()), "WheelInputSystem.PressWheelBtn(10)");
    // Twelve different operations: no two entries press the same button, and none is left without
    // a binding beside another.
    EXPECT_EQ(presses.size(), 12u);
}

TEST_F(DrivingHud, TurningTheDialByAnEntrysAngleBringsItUnderThePointer) {
    Deep(canvas, "WheelInput")->SetActive(true);
    Transform* dial = &Deep(canvas, "Wheel")->transform();
    // Read once, before the dial is turned, as the fixed point that every angle is measured
    // against.
    Vector2 pointer = Deep(canvas, "WheelPointer")->GetComponent<RectTransform>()->ScreenCenter();
    for (int i : {0, 3, 6, 10}) {
        SCOPED_TRACE(i);
        // Sets the rotation outright instead of adding to it, so each entry is tried from the same
        // zero and errors do not pile up.
        dial->localRotation = Euler(0, 0, busway::content::HudWheelAngle(i));
        Vector2 key = dial->GetChild(i + 1)->gameObject()->GetComponent<RectTransform>()->ScreenCenter();
        EXPECT_NEAR(key.x, pointer.x, 2.0f);
        EXPECT_GT(key.y, pointer.y);  // screen y grows downwards: the key sits right under it
        // Every other key is further from the pointer.
        for (int j = 0; j < 12; ++j) {
            if (j == i) continue;
            Vector2 other = dial->GetChild(j + 1)->gameObject()->GetComponent<RectTransform>()->ScreenCenter();
            // Being close is not enough: the chosen key must be nearer than each of the other
            // eleven, or the pointer would seem to pick a neighbour.
            EXPECT_GT(glm::length(other - pointer), glm::length(key - pointer));
        }
    }
}

TEST_F(DrivingHud, OptionWheelSlidesAwayAndBack) {
    GameObject* group = Deep(canvas, "WheelInput");
    group->SetActive(true);
    auto* anim = group->GetComponent<Animator>();
    auto* rt = group->GetComponent<RectTransform>();
    // Gives the animator time to enter its first state before that state and the resting position
    // are read.
    Advance(0.1f);
    EXPECT_EQ(anim->currentState(), "Shown");
    // Kept as the reference for both moves: closing must carry the group more than 500 units to
    // the left, and opening must bring it back to within one unit.
    Vector2 shown = rt->anchoredPosition;
    anim->SetTrigger("Close");
    Advance(1.0f);
    EXPECT_EQ(anim->currentState(), "Hidden");
    EXPECT_LT(rt->anchoredPosition.x, shown.x - 500);
    // Off the left edge but for its handle, which opens it again.
    Rect dial = RefRect(Deep(canvas, "Wheel")), handle = RefRect(Deep(canvas, "WheelHandle"));
    EXPECT_LE(dial.x + dial.width, 0.0f);
    // Between 60 and 160 canvas units of the handle stay to the right of the screen's left edge:
    // enough to touch, without the dial itself showing.
    EXPECT_GE(handle.x + handle.width, 60.0f);
    EXPECT_LE(handle.x + handle.width, 160.0f);
    anim->SetTrigger("Open");
    Advance(1.0f);
    EXPECT_NEAR(rt->anchoredPosition.x, shown.x, 1.0f);
}

TEST_F(DrivingHud, TwoThumbLayout) {
    // Show every steering group: only one is on screen at a time, but none may reach the pedals.
    for (const char* g : {"SteerControlGp", "TiltControlGp"}) Deep(canvas, g)->SetActive(true);
    // Runs a frame after the groups are switched on, before their boxes are read.
    Frame();
    std::vector<GameObject*> steering, pedals;
    for (const char* n : {"SteerLeft", "SteerRight", "SteeringWheel", "TiltIcon"}) steering.push_back(Deep(canvas, n));
    for (const char* n : {"GasBtn", "BreakBtn", "Gear"}) pedals.push_back(Deep(canvas, n));
    for (GameObject* s : steering)
        for (GameObject* p : pedals) EXPECT_FALSE(Overlap(RefRect(s), RefRect(p))) << s->name << " / " << p->name;
    // The line between the two thumbs is at 960 canvas units: steering must end to the left of it
    // and pedals begin to the right.
    for (GameObject* s : steering) EXPECT_LT(RefRect(s).x + RefRect(s).width, 960) << s->name << " leaves the left half";
    for (GameObject* p : pedals) EXPECT_GT(RefRect(p).x, 960) << p->name << " leaves the right half";

    // Thumb-sized: every control, in every panel.
    Walk(&canvas->transform(), [&](GameObject* g) {
        // Touchpad is a PointerArea too, so without this exit it would be measured as a control.
        if (g->name == "Touchpad") return;
        if (!g->GetComponent<Button>() && !g->GetComponent<PointerArea>() && !g->GetComponent<Slider>()) return;
        // There is no test for being active, so controls in hidden panels are measured as well.
        // The shorter side counts: a button of 300 by 100 fails.
        Rect r = RefRect(g);
        EXPECT_GE(std::min(r.width, r.height), 110.0f) << g->name;
    });
}

TEST_F(DrivingHud, PedalsAndArrowsAnswerFingersThroughTheTouchpad) {
    Deep(canvas, "LoadingScrenPanel")->SetActive(false);  // it takes every touch while it shows
    Deep(canvas, "GameplayPanel")->SetActive(true);       // as the bus check leaves it
    auto* gas = Deep(canvas, "GasBtn")->GetComponent<VehiclePedal>();
    auto* left = Deep(canvas, "SteerLeft")->GetComponent<VehicleSteerButton>();
    // Pointer events take screen positions, so these centres are not put through RefRect.
    Vector2 g = Deep(canvas, "GasBtn")->GetComponent<RectTransform>()->ScreenCenter();
    Vector2 l = Deep(canvas, "SteerLeft")->GetComponent<RectTransform>()->ScreenCenter();
    // Each finger has its own id. Pressing with 1 and 2 and lifting them one at a time shows that
    // releasing the pedal does not let go of the steering.
    UISystem::Get().PointerDown(1, g);
    UISystem::Get().PointerDown(2, l);
    EXPECT_TRUE(gas->pressing);
    EXPECT_TRUE(left->pressing);
    UISystem::Get().PointerUp(1, g);
    EXPECT_FALSE(gas->pressing);
    EXPECT_TRUE(left->pressing);
    UISystem::Get().PointerUp(2, l);
    EXPECT_FALSE(left->pressing);
}

TEST_F(DrivingHud, MiniMapShowsARenderTarget) {
    // Finds the map's texture from the canvas; the null check has to come before its width is
    // read.
    auto tex = busway::content::HudMiniMapTexture(canvas);
    ASSERT_NE(tex, nullptr);
    EXPECT_GE(tex->width, 256);
}

}  // namespace

namespace {

// The level's loading bar shows how far the wait it stands for has come, not a fixed fill.
TEST_F(DrivingHud, LoadingBarFillsWithTheLevelsStartWait) {
    GameObject* panel = Deep(canvas, "LoadingScrenPanel");
    auto* bar = Deep(canvas, "LoadingScrenPanel")->transform().Find("Bar")->gameObject()->GetComponent<Image>();
    // The panel is on from the start and the fixture has already run a frame. Switching it off and
    // on again starts the bar from zero, so the times below count from here.
    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.0f);
    Advance(1.1f);
    // Half full after 1.1 seconds means a wait of about 2.2 seconds. The tolerance allows waits
    // from roughly 2.1 to 2.3, so a change to the level's start wait has to be matched here.
    EXPECT_NEAR(bar->fillAmount, 0.5f, 0.03f);
    Advance(1.2f);
    // By now 2.3 seconds have passed, a little more than the wait; the fill must stop at exactly 1
    // and not run on to about 1.05.
    EXPECT_FLOAT_EQ(bar->fillAmount, 1.0f);
}

}  // namespace
