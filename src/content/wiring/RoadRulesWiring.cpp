#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/wiring/Wiring.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/road/ActiveFuelStation.h"
#include "game/road/FuelStationSystem.h"
#include "game/road/OverspeedingFine.h"
#include "game/road/SignalTimeCount.h"
#include "game/road/StartCheckingSppedLimit.h"
#include "game/road/TrafficLightStatus.h"
#include "game/road/VehcileInspectionCheckList.h"

namespace busway::content {

using engine::GameObject;
using engine::Transform;

namespace {

// Every checkpost fines this much, so the fixed fine message stays true.
constexpr int kCheckpostFine = 200;


GameObject* Parent(GameObject* g) {
    Transform* p = g->transform().parent();
    return p ? p->gameObject() : nullptr;
}

// A traffic light's three lamps.
const RefTable<TrafficLightStatus>& TrafficLightStatusRefs() {
    using Wired = TrafficLightStatus;
    static const RefTable<Wired> table = {
        BUSWAY_REF(Red), BUSWAY_REF(Yellow), BUSWAY_REF(Green),
    };
    return table;
}

void WireTrafficLights(GameObject* handler) {
    // Filled while hidden: it seeds and restarts the lights when it is shown.
    GameObject* holder = engine::GameObject::Create("SignalTimeCount", &handler->transform());
    holder->SetActive(false);
    auto* counter = holder->AddComponent<SignalTimeCount>();
    for (GameObject* zone : AllNamed("SignalZone")) {
        GameObject* light = Parent(zone);
        if (!light) continue;
        auto* status = zone->AddComponent<TrafficLightStatus>();
        WireRefs("TrafficLightStatus", *status, light, TrafficLightStatusRefs());
        counter->signalTimeCheck.push_back(zone);
        counter->count.push_back(0.0f);  // each red phase of the cycle starts the countdown afresh
        counter->signals.push_back(light);
    }
    holder->SetActive(true);
}

// A speed zone "SpeedLimit_speedLimit_<kmh>_<road>" arms the checkpost "Checkpost_checkpost_<road>".
void WireSpeedChecks() {
    for (GameObject* post : AllNamed("OverspeedingFine")) {
        GameObject* root = Parent(post);
        auto* fine = post->AddComponent<OverspeedingFine>();
        fine->fine = kCheckpostFine;
        if (root) fine->ClosingBarrier = FindDeep(root, "ClosingBarrier");
    }
    const std::string zoneStem = "SpeedLimit_speedLimit_";
    for (GameObject* zone : AllNamed("StartCheckingSppedLimit")) {
        GameObject* root = Parent(zone);
        auto* arm = zone->AddComponent<StartCheckingSppedLimit>();
        if (!root || root->name.rfind(zoneStem, 0) != 0) continue;
        std::string rest = root->name.substr(zoneStem.size());
        arm->speedLimit = std::atoi(rest.c_str());
        size_t cut = rest.find('_');
        if (cut == std::string::npos) continue;
        for (GameObject* post : AllNamed("Checkpost_checkpost_" + rest.substr(cut + 1))) {
            arm->currentPoliceStop = post;
            post->SetActive(false);  // shown once its limit is armed
        }
    }
}

void WireBusCheck(GameObject* hud) {
    GameObject* panel = FindDeep(hud, "BusCheckPanel");
    if (!panel) return;
    auto* check = panel->AddComponent<VehcileInspectionCheckList>();
    for (int i = 0;; ++i) {
        std::string n = std::to_string(i);
        auto* icon = Part<engine::Image>(panel, "Icons" + n);
        if (!icon) break;
        check->Icons.push_back(icon);
        check->IconName.push_back(Part<engine::Text>(panel, "IconName" + n));
        check->Checkmark.push_back(FindDeep(panel, "Checkmark" + n));
    }
    check->tutorailPanel = FindDeep(hud, "tutorailPanel");
}

// The fuel station panel.
const RefTable<FuelStationSystem>& FuelStationSystemRefs() {
    using Wired = FuelStationSystem;
    static const RefTable<Wired> table = {
        BUSWAY_REF(FuelIndicator), BUSWAY_REF(FuelAmount), BUSWAY_REF(FuelCost), BUSWAY_REF(BuyBtnText),
        BUSWAY_REF(FuelSlider),
    };
    return table;
}

void WireFuel(GameObject* hud) {
    GameObject* panel = FindDeep(hud, "FuelStationPanel");
    if (panel) {
        auto* fuel = panel->AddComponent<FuelStationSystem>();
        WireRefs("FuelStationSystem", *fuel, panel, FuelStationSystemRefs());
        engine::Ref<FuelStationSystem> f(fuel);
        auto call = [f](void (FuelStationSystem::*m)()) {
            return [f, m] {
                if (f) (f.get()->*m)();
            };
        };
        Bind(hud, "FuelStationSystem.BuyFuelWithCoin", call(&FuelStationSystem::BuyFuelWithCoin));
        Bind(hud, "FuelStationSystem.BuyFuelVideo", call(&FuelStationSystem::BuyFuelVideo));
        Bind(hud, "FuelStationSystem.BuyFuel", call(&FuelStationSystem::BuyFuel));
        Bind(hud, "FuelStationSystem.ClosePanel", call(&FuelStationSystem::ClosePanel));
    }
    for (GameObject* zone : AllNamed("ActiveFuelStation")) {
        auto* station = zone->AddComponent<ActiveFuelStation>();
        if (GameObject* root = Parent(zone)) station->FuelStationIcon = FindDeep(root, "FuelStationIcon");
    }
}

}  // namespace

void WireRoadRules(const LevelParts& parts) {
    if (parts.handler) WireTrafficLights(parts.handler);
    WireSpeedChecks();
    if (parts.canvas) {
        WireBusCheck(parts.canvas);
        WireFuel(parts.canvas);
    }
}

}  // namespace busway::content
