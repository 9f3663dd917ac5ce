/*
 * Sets up three independent pieces of a driving scene: the countdown shared by the traffic lights,
 * the bus check list and the fuel station panel. WireRoadRules makes the countdown only when there
 * is a level handler, and the two panels only when there is a HUD. Panel parts are found by name,
 * and a HUD without one of the panels simply goes without its component.
 */
#include <string>
#include <vector>

#include "content/props/Props.h"
#include "content/props/TrafficLight.h"
#include "content/wiring/Wiring.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/road/FuelStationSystem.h"
#include "game/road/SignalTimeCount.h"
#include "game/road/VehcileInspectionCheckList.h"

namespace busway::content {

using engine::GameObject;
using engine::Transform;

namespace {

// One countdown for all the scene's lights, filled while hidden: it seeds and restarts the
// lights when it is shown.
void WireSignalCount(GameObject* handler, const PlacedProps* props) {
    GameObject* holder = engine::GameObject::Create("SignalTimeCount", &handler->transform());
    holder->SetActive(false);
    auto* counter = holder->AddComponent<SignalTimeCount>();
    if (props)
        for (auto [socket, light] : props->OfKind<TrafficLightParts>("trafficLight")) {
            // The three lists run in parallel: index i is the same light in each, so they must
            // grow together.
            counter->signalTimeCheck.push_back(light->zone);
            counter->count.push_back(0.0f);  // each red phase of the cycle starts the countdown afresh
            counter->signals.push_back(light->root);
        }
    holder->SetActive(true);
}

void WireBusCheck(GameObject* hud) {
    GameObject* panel = FindDeep(hud, "BusCheckPanel");
    if (!panel) return;
    auto* check = panel->AddComponent<VehcileInspectionCheckList>();
    // Rows are numbered from 0 and end at the first missing icon: with Icons0 to Icons3 and
    // Icons5, four rows are made. A missing name or checkmark is still pushed, as null, to keep
    // the lists aligned.
    for (int i = 0;; ++i) {
        std::string n = std::to_string(i);
        auto* icon = Part<engine::Image>(panel, "Icons" + n);
        if (!icon) break;
        check->Icons.push_back(icon);
        check->IconName.push_back(Part<engine::Text>(panel, "IconName" + n));
        check->Checkmark.push_back(FindDeep(panel, "Checkmark" + n));
    }
    // Searched from the whole HUD, so it need not lie under BusCheckPanel.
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
        // Turns a member function into a button callback that tests the Ref before each call.
        auto call = [f](void (FuelStationSystem::*m)()) {
            return [f, m] {
                if (f) (f.get()->*m)();
            };
        };
        // Bound from the HUD root, so buttons outside the panel that carry these operations are
        // reached too.
        Bind(hud, "FuelStationSystem.BuyFuelWithCoin", call(&FuelStationSystem::BuyFuelWithCoin));
        Bind(hud, "FuelStationSystem.BuyFuelVideo", call(&FuelStationSystem::BuyFuelVideo));
        Bind(hud, "FuelStationSystem.BuyFuel", call(&FuelStationSystem::BuyFuel));
        Bind(hud, "FuelStationSystem.ClosePanel", call(&FuelStationSystem::ClosePanel));
    }
}

}  // namespace

void WireRoadRules(const LevelParts& parts) {
    if (parts.handler) WireSignalCount(parts.handler, parts.props);
    if (parts.canvas) {
        WireBusCheck(parts.canvas);
        WireFuel(parts.canvas);
    }
}

}  // namespace busway::content
