#include <cstdlib>
#include <functional>
#include <string>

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

void CollectNamed(GameObject* root, const std::string& name, std::vector<GameObject*>& out) {
    if (root->name == name) out.push_back(root);
    for (Transform* ch : root->transform().children()) CollectNamed(ch->gameObject(), name, out);
}

#define BUSWAY_SLOT(m, ...) Slot(#m, &GameHandler::m __VA_OPT__(,) __VA_ARGS__)
// The level controller's HUD members, each filled from the object of its own name.
const std::vector<RefSlot<GameHandler>>& HudRefs() {
    static const std::vector<RefSlot<GameHandler>> table = {
        BUSWAY_SLOT(GameplayPanel), BUSWAY_SLOT(WheelInput), BUSWAY_SLOT(EngineBtn), BUSWAY_SLOT(InstructionPanel),
        BUSWAY_SLOT(InstructionText), BUSWAY_SLOT(Singal), BUSWAY_SLOT(PassengerListPanel),
        BUSWAY_SLOT(wheelAnim, "WheelInput"), BUSWAY_SLOT(PassengerInfoAnim, "PassengerInfo"),
        BUSWAY_SLOT(CLusterControl), BUSWAY_SLOT(ClusterControlGreenIcon), BUSWAY_SLOT(CLustrolCOntrolSpeedText),
        BUSWAY_SLOT(GasBtn), BUSWAY_SLOT(BreakBtn), BUSWAY_SLOT(FuelArea), BUSWAY_SLOT(EngineArea),
        BUSWAY_SLOT(FuelAmmount), BUSWAY_SLOT(LevelPassPanel), BUSWAY_SLOT(PausePanel), BUSWAY_SLOT(FuelStationPanel),
        BUSWAY_SLOT(FuelEndPanel), BUSWAY_SLOT(LoadingScrenPanel), BUSWAY_SLOT(LevelFailedPanel),
        BUSWAY_SLOT(ActivityPanel), BUSWAY_SLOT(speedLimitUi), BUSWAY_SLOT(SpeedLimitTxt), BUSWAY_SLOT(SteerControlImg),
        BUSWAY_SLOT(ButtonControlImg), BUSWAY_SLOT(TiltControlImg), BUSWAY_SLOT(LeftIndicatorUi),
        BUSWAY_SLOT(RightIndicatorUi), BUSWAY_SLOT(LevelRewardTxt), BUSWAY_SLOT(LevelTimeTxt),
        BUSWAY_SLOT(TotalLevelBonusTxt), BUSWAY_SLOT(Gear), BUSWAY_SLOT(BusCheckPanel), BUSWAY_SLOT(RoutePanel),
        BUSWAY_SLOT(signalTime), BUSWAY_SLOT(SteerControlGp), BUSWAY_SLOT(ArrowControlGp), BUSWAY_SLOT(TiltControlGp),
        BUSWAY_SLOT(camChangeBtn),
    };
    return table;
}
// The signal indicator's three lamps, under "Singal".
const std::vector<RefSlot<GameHandler>>& SignalLampRefs() {
    static const std::vector<RefSlot<GameHandler>> table = {BUSWAY_SLOT(Red), BUSWAY_SLOT(Green), BUSWAY_SLOT(Yellow)};
    return table;
}
#undef BUSWAY_SLOT

}  // namespace

void WireLevel(const LevelParts& parts) {
    if (!parts.handler) return;
    GameObject* hud = parts.canvas;
    auto* gh = parts.handler->GetComponent<GameHandler>();
    if (!gh) gh = parts.handler->AddComponent<GameHandler>();
    gh->CourtesyMode = parts.courtesy;
    // The bus chosen in the garage is the one driven (the career set-up chooses it again).
    if (int b = SaveData::Instance->currentBus; b > 0 && b < int(parts.buses.size()) && parts.buses[size_t(b)])
        for (size_t i = 0; i < parts.buses.size(); ++i)
            if (GameObject* bus = parts.buses[i]) {
                bus->SetActive(int(i) == b);
                if (auto* v = bus->GetComponent<engine::VehicleController>()) v->isPlayer = int(i) == b;
            }
    for (GameObject* bus : parts.buses)
        if (bus && bus->activeSelf()) {
            gh->currentBus = bus;
            break;
        }

    WireRefs("GameHandler", *gh, hud, HudRefs());
    WireRefs("GameHandler", *gh, gh->Singal.get(), SignalLampRefs());
    gh->ClusterControlBtns.clear();
    for (int i = 0;; ++i) {
        GameObject* b = FindDeep(hud, "ClusterControlBtns" + std::to_string(i));
        if (!b) break;
        gh->ClusterControlBtns.push_back(b);
    }
    if (!gh->Leaves) gh->Leaves = engine::GameObject::Find("Leaves");

    engine::Ref<GameHandler> g(gh);
    auto call = [g](void (GameHandler::*m)()) {
        return [g, m] {
            if (g) (g.get()->*m)();
        };
    };
    struct Op {
        const char* name;
        void (GameHandler::*m)();
    };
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
                    int v = std::atoi(l.name.c_str() + step.size());
                    l.fn = [g, v] {
                        if (g) g->ChangeClusterControlSpeed(v);
                    };
                }

    // Every station terminal's arrival zone is a final stop; the route set-up shows the one it needs.
    std::vector<GameObject*> zones;
    for (GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) CollectNamed(root, "Active", zones);
    for (GameObject* z : zones) {
        auto* a = z->GetComponent<Active>();
        if (!a) a = z->AddComponent<Active>();
        a->disableObj = true;
        a->LevelPassed = true;
        a->obj = FindDeep(z, "obj");
    }
}

}  // namespace busway::content
