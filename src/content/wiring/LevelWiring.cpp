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

    auto obj = [hud](const char* n) { return engine::Ref<GameObject>(FindDeep(hud, n)); };
    gh->GameplayPanel = obj("GameplayPanel");
    gh->WheelInput = obj("WheelInput");
    gh->EngineBtn = obj("EngineBtn");
    gh->InstructionPanel = obj("InstructionPanel");
    gh->InstructionText = Part<engine::Text>(hud, "InstructionText");
    gh->Singal = obj("Singal");
    gh->Red = FindDeep(gh->Singal.get(), "Red");
    gh->Green = FindDeep(gh->Singal.get(), "Green");
    gh->Yellow = FindDeep(gh->Singal.get(), "Yellow");
    gh->PassengerListPanel = obj("PassengerListPanel");
    gh->wheelAnim = Part<engine::Animator>(hud, "WheelInput");
    gh->PassengerInfoAnim = Part<engine::Animator>(hud, "PassengerInfo");
    gh->CLusterControl = obj("CLusterControl");
    gh->ClusterControlGreenIcon = obj("ClusterControlGreenIcon");
    gh->CLustrolCOntrolSpeedText = Part<engine::Text>(hud, "CLustrolCOntrolSpeedText");
    gh->ClusterControlBtns.clear();
    for (int i = 0;; ++i) {
        GameObject* b = FindDeep(hud, "ClusterControlBtns" + std::to_string(i));
        if (!b) break;
        gh->ClusterControlBtns.push_back(b);
    }
    gh->GasBtn = Part<engine::VehiclePedal>(hud, "GasBtn");
    gh->BreakBtn = Part<engine::VehiclePedal>(hud, "BreakBtn");
    gh->FuelArea = obj("FuelArea");
    gh->EngineArea = obj("EngineArea");
    gh->FuelAmmount = Part<engine::Text>(hud, "FuelAmmount");
    gh->LevelPassPanel = obj("LevelPassPanel");
    gh->PausePanel = obj("PausePanel");
    gh->FuelStationPanel = obj("FuelStationPanel");
    gh->FuelEndPanel = obj("FuelEndPanel");
    gh->LoadingScrenPanel = obj("LoadingScrenPanel");
    gh->LevelFailedPanel = obj("LevelFailedPanel");
    gh->ActivityPanel = obj("ActivityPanel");
    gh->speedLimitUi = obj("speedLimitUi");
    gh->SpeedLimitTxt = Part<engine::Text>(hud, "SpeedLimitTxt");
    gh->SteerControlImg = Part<engine::Image>(hud, "SteerControlImg");
    gh->ButtonControlImg = Part<engine::Image>(hud, "ButtonControlImg");
    gh->TiltControlImg = Part<engine::Image>(hud, "TiltControlImg");
    gh->LeftIndicatorUi = Part<engine::Image>(hud, "LeftIndicatorUi");
    gh->RightIndicatorUi = Part<engine::Image>(hud, "RightIndicatorUi");
    gh->LevelRewardTxt = Part<engine::Text>(hud, "LevelRewardTxt");
    gh->LevelTimeTxt = Part<engine::Text>(hud, "LevelTimeTxt");
    gh->TotalLevelBonusTxt = Part<engine::Text>(hud, "TotalLevelBonusTxt");
    gh->Gear = Part<engine::DashboardGearButton>(hud, "Gear");
    gh->BusCheckPanel = obj("BusCheckPanel");
    gh->RoutePanel = obj("RoutePanel");
    gh->signalTime = Part<engine::Text>(hud, "signalTime");
    gh->SteerControlGp = obj("SteerControlGp");
    gh->ArrowControlGp = obj("ArrowControlGp");
    gh->TiltControlGp = obj("TiltControlGp");
    gh->camChangeBtn = obj("camChangeBtn");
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
        {"GameHandler.AutomaticDoorClose", &GameHandler::AutomaticDoorClose},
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
