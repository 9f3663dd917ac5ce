/*
 * Prepares a playable level around its GameHandler. WireLevel makes sure the handler exists,
 * activates the saved bus, records the active one as current, and fills the HUD references. It
 * then binds the HUD buttons, tells the pause and end panels what they cover, and turns the
 * arrival zones into level ends. The order matters: the current bus is read after the saved choice
 * is applied, and the signal lamps and panels are reached through references filled just before.
 */
#include <cstdlib>
#include <functional>
#include <string>

#include "content/hud/CoverBelow.h"
#include "content/wiring/Wiring.h"
#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleControls.h"
#include "game/level/GameHandler.h"
#include "game/road/Active.h"
#include "game/state/SaveData.h"

namespace busway::content {

using engine::GameObject;
using engine::Transform;

namespace {


// The level controller's HUD members, each filled from the object of its own name.
const RefTable<GameHandler>& HudRefs() {
    using Wired = GameHandler;
    // An entry with one argument looks for an object of the member's own name; a second argument
    // gives a different name. The object WheelInput therefore serves two members, WheelInput and
    // wheelAnim.
    static const RefTable<Wired> table = {
        BUSWAY_REF(GameplayPanel), BUSWAY_REF(WheelInput), BUSWAY_REF(EngineBtn), BUSWAY_REF(InstructionPanel),
        BUSWAY_REF(InstructionText), BUSWAY_REF(Singal), BUSWAY_REF(PassengerListPanel),
        BUSWAY_REF(wheelAnim, "WheelInput"), BUSWAY_REF(PassengerInfoAnim, "PassengerInfo"),
        BUSWAY_REF(CLusterControl), BUSWAY_REF(ClusterControlGreenIcon), BUSWAY_REF(CLustrolCOntrolSpeedText),
        BUSWAY_REF(GasBtn), BUSWAY_REF(BreakBtn), BUSWAY_REF(FuelArea), BUSWAY_REF(EngineArea),
        BUSWAY_REF(FuelAmmount), BUSWAY_REF(LevelPassPanel), BUSWAY_REF(PausePanel), BUSWAY_REF(FuelStationPanel),
        BUSWAY_REF(FuelEndPanel), BUSWAY_REF(LoadingScrenPanel), BUSWAY_REF(LevelFailedPanel),
        BUSWAY_REF(ActivityPanel), BUSWAY_REF(speedLimitUi), BUSWAY_REF(SpeedLimitTxt), BUSWAY_REF(SteerControlImg),
        BUSWAY_REF(ButtonControlImg), BUSWAY_REF(TiltControlImg), BUSWAY_REF(LeftIndicatorUi),
        BUSWAY_REF(RightIndicatorUi), BUSWAY_REF(LevelRewardTxt), BUSWAY_REF(LevelTimeTxt),
        BUSWAY_REF(TotalLevelBonusTxt), BUSWAY_REF(Gear), BUSWAY_REF(BusCheckPanel), BUSWAY_REF(RoutePanel),
        BUSWAY_REF(signalTime), BUSWAY_REF(SteerControlGp), BUSWAY_REF(ArrowControlGp), BUSWAY_REF(TiltControlGp),
        BUSWAY_REF(camChangeBtn),
    };
    return table;
}
// The signal indicator's three lamps, under "Singal".
const RefTable<GameHandler>& SignalLampRefs() {
    using Wired = GameHandler;
    // Kept apart from the HUD table because these short names are searched for under the signal
    // indicator and not across the whole HUD.
    static const RefTable<Wired> table = {BUSWAY_REF(Red), BUSWAY_REF(Green), BUSWAY_REF(Yellow)};
    return table;
}

}  // namespace

// Does nothing without a handler object. The canvas may be null, which is why the direct use of
// hud further down is guarded.
void WireLevel(const LevelParts& parts) {
    if (!parts.handler) return;
    GameObject* hud = parts.canvas;
    // A GameHandler already on the object is kept and completed, so there is one per level.
    auto* gh = parts.handler->GetComponent<GameHandler>();
    if (!gh) gh = parts.handler->AddComponent<GameHandler>();
    gh->CourtesyMode = parts.courtesy;
    // The bus chosen in the garage is the one driven (the career set-up chooses it again).
    if (int b = SaveData::Instance->currentBus; b > 0 && b < int(parts.buses.size()) && parts.buses[size_t(b)])
        for (size_t i = 0; i < parts.buses.size(); ++i)
            if (GameObject* bus = parts.buses[i]) {
                bus->SetActive(int(i) == b);
                // The player flag moves together with the active state, so the bus that was driven
                // before gives up control.
                if (auto* v = bus->GetComponent<engine::VehicleController>()) v->isPlayer = int(i) == b;
            }
    // Takes the first active bus, so it has to follow the selection above. If none is active,
    // currentBus is left as it was.
    for (GameObject* bus : parts.buses)
        if (bus && bus->activeSelf()) {
            gh->currentBus = bus;
            break;
        }

    WireRefs("GameHandler", *gh, hud, HudRefs());
    // Searches under Singal, a reference the previous line has just filled, so these two calls
    // cannot be swapped.
    WireRefs("GameHandler", *gh, gh->Singal.get(), SignalLampRefs());
    // Emptied first so that wiring the same handler again does not list the buttons twice.
    gh->ClusterControlBtns.clear();
    // Counts up from 0 and stops at the first number not found. Buttons 0, 1 and 3 would give a
    // list of two, so the numbering must have no gaps.
    for (int i = 0;; ++i) {
        GameObject* b = FindDeep(hud, "ClusterControlBtns" + std::to_string(i));
        if (!b) break;
        gh->ClusterControlBtns.push_back(b);
    }
    // Searched for by name in the scene, and only when the member has not been set already.
    if (!gh->Leaves) gh->Leaves = engine::GameObject::Find("Leaves");

    engine::Ref<GameHandler> g(gh);
    // Makes a button handler from a method pointer. The handler carries its own copy of the
    // reference and tests it at each press.
    auto call = [g](void (GameHandler::*m)()) {
        return [g, m] {
            if (g) (g.get()->*m)();
        };
    };
    struct Op {
        const char* name;
        void (GameHandler::*m)();
    };
    // Operations without arguments pair a button's operation name with a method. A new one needs
    // just a row here; those with an argument are bound separately below.
    static const Op ops[] = {
        {"GameHandler.StartEngine", &GameHandler::StartEngine},
        {"GameHandler.Door", &GameHandler::Door},
        {"GameHandler.ClosePassengerList", &GameHandler::ClosePassengerList},
        {"GameHandler.Horn", &GameHandler::Horn},
        {"GameHandler.Horn2", &GameHandler::Horn2},
        {"GameHandler.Wheel", &GameHandler::Wheel},
        {"GameHandler.PasengerInfo", &GameHandler::PasengerInfo},
        {"GameHandler.EnableClusterCOntrol", &GameHandler::EnableClusterCOntrol},
        {"GameHandler.ChangeControlGp", &GameHandler::ChangeControlGp},
        {"GameHandler.CamSwitch", &GameHandler::CamSwitch},
        {"GameHandler.ActiveAgain", &GameHandler::ActiveAgain},
        {"GameHandler.WatchVideoForDoubleReward", &GameHandler::WatchVideoForDoubleReward},
        {"GameHandler.PauseGame", &GameHandler::PauseGame},
        {"GameHandler.ResumeGame", &GameHandler::ResumeGame},
        {"GameHandler.Home", &GameHandler::Home},
        {"GameHandler.Next", &GameHandler::Next},
        {"GameHandler.Restart", &GameHandler::Restart},
    };
    for (const Op& op : ops) Bind(hud, op.name, call(op.m));
    BindIfPresent(hud, "GameHandler.AutomaticDoorClose", call(&GameHandler::AutomaticDoorClose));  // no HUD button yet
    // The side is copied into a string held by the handler, since the same text is both part of
    // the operation name and the argument.
    for (const char* side : {"Left", "Right"})
        Bind(hud, std::string("GameHandler.Indicator(") + side + ")", [g, s = std::string(side)] {
            if (g) g->Indicator(s);
        });
    for (const char* type : {"ButtonControl", "SteeringControl", "Gyro"})
        Bind(hud, std::string("GameHandler.ChangeControlType(") + type + ")", [g, t = std::string(type)] {
            if (g) g->ChangeControlType(t);
        });
    // Speed steps are authored on the buttons, in the operation name.
    const std::string step = "GameHandler.ChangeClusterControlSpeed(";
    if (hud)
        for (auto* b : hud->GetComponentsInChildren<engine::Button>(true))
            for (auto& l : b->onClick.listeners)
                if (l.name.rfind(step, 0) == 0 && l.name.back() == ')') {
                    // Parsing starts after the opening bracket and stops at the closing one:
                    // "GameHandler.ChangeClusterControlSpeed(40)" gives 40. Text that does not
                    // begin with a number gives 0.
                    int v = std::atoi(l.name.c_str() + step.size());
                    // Sets the function on the listener itself, because the speeds are not known
                    // in advance and so cannot be bound from a list of names.
                    l.fn = [g, v] {
                        if (g) g->ChangeClusterControlSpeed(v);
                    };
                }

    // The pause and end panels cover the HUD. A pause keeps the fuel-end countdown (hiding it
    // would start it again); the end panels take it away for good.
    auto cover = [hud](engine::Ref<engine::GameObject>& panel, std::initializer_list<const char*> names) {
        if (!panel) return;
        auto* c = panel->AddComponent<CoverBelow>();
        for (const char* n : names)
            if (GameObject* o = FindDeep(hud, n)) c->below.emplace_back(o);
    };
    cover(gh->PausePanel, {"HUD", "GameplayPanel"});
    // The loop goes over the addresses of the members, so cover works on the handler's own
    // references.
    for (auto* end : {&gh->LevelPassPanel, &gh->LevelFailedPanel})
        cover(*end, {"HUD", "GameplayPanel", "FuelEndPanel", "FuelStationPanel", "ActivityPanel", "PassengerListPanel"});

    // Every station terminal's arrival zone is a final stop; the route set-up shows the one it needs.
    for (GameObject* z : AllNamed("Active")) {
        auto* a = z->GetComponent<Active>();
        // Zones that already have the component are reused, and their settings are overwritten
        // with those below.
        if (!a) a = z->AddComponent<Active>();
        a->disableObj = true;
        a->LevelPassed = true;
        // Looked up inside the zone itself, so each zone refers to its own obj.
        a->obj = FindDeep(z, "obj");
    }
}

}  // namespace busway::content
