/*
 * Connects the career mode's scripts to the scene, in two separate entry points. WireCareer serves
 * the driving scene: it fills the set-up component with stations, route instructions, buses and
 * job cards, and hooks up the refuelling and other activities. WireCareerMenu serves the map in
 * the main menu, where a trip is chosen. Both take their station ids from TheCareerMap, and much
 * of the data is matched by index, so lists have to keep the map's order.
 */
#include <string>
#include <vector>

#include "content/menus/Menus.h"
#include "content/props/ActivityStation.h"
#include "content/props/FuelStation.h"
#include "content/props/Props.h"
#include "content/scenes/CareerRoutes.h"
#include "content/wiring/Wiring.h"
#include "content/world/World.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleController.h"
#include "game/level/GameHandler.h"
#include "game/modes/ActivaityCompleted.h"
#include "game/modes/CarrerModeActivity.h"
#include "game/modes/CarrerModeManager.h"
#include "game/modes/GameplayCarrerMode.h"
#include "game/modes/TakeJob.h"
#include "game/road/RoadZones.h"

namespace busway::content {

using engine::GameObject;
using engine::Transform;

namespace {

std::vector<engine::Ref<GameObject>> Children(GameObject* parent) {
    std::vector<engine::Ref<GameObject>> out;
    if (parent)
        for (Transform* c : parent->transform().children()) out.emplace_back(c->gameObject());
    return out;
}

// Adds one entry per station of the map even when the scene has no object for it, so that an index
// into Station is also the map's station index. Skipping a missing one would shift those after it.
void WireStations(GameplayCarrerMode& setUp, GameObject* stations) {
    const CareerMap& map = TheCareerMap();
    for (int i = 0; i < map.StationCount(); ++i) {
        GameObject* st = FindDeep(stations, "Station" + std::to_string(i));
        StationsData d;
        d.stationName = map.stations[size_t(i)].displayName;
        if (st) {
            // startPoint and StartPoint are two different objects and fields that differ only in
            // case.
            d.startPoint = FindDeep(st, "startPoint");
            if (GameObject* paths = FindDeep(st, "Paths")) d.Paths.emplace_back(paths);
            d.Passegers = Children(FindDeep(st, "Passegers"));
            d.StartPoint = FindDeep(st, "StartPoint");
            d.DestinationPoint = FindDeep(st, "DestinationPoint");
        }
        setUp.Station.push_back(d);
    }
}

void WireJobCards(GameplayCarrerMode& setUp, GameObject* hud) {
    GameObject* panel = FindDeep(hud, "RoutePanel");
    for (int i = 0; i < kCareerJobCards; ++i) {
        GameObject* card = FindDeep(panel, "route" + std::to_string(i));
        // A missing card adds no entry, so the cards after it move up by one in the route list.
        if (!card) continue;
        Routes r;
        r.distance = Part<engine::Text>(card, "distance");
        r.station1 = Part<engine::Text>(card, "station1");
        r.station2 = Part<engine::Text>(card, "station2");
        r.price = Part<engine::Text>(card, "price");
        r.PassengerCount = Part<engine::Text>(card, "PassengerCount");
        r.companyName = Part<engine::Text>(card, "companyName");
        r.TakeJob = Part<engine::Button>(card, "TakeJob");
        // A card without its button still joins the list below, with its texts but no TakeJob
        // component.
        if (r.TakeJob) {
            auto* job = r.TakeJob->gameObject()->AddComponent<TakeJob>();
            job->button = r.TakeJob;
            job->StationNames = TheCareerMap().StationIds();
            // Cards whose set leaves the destination as it is go to Dubai, which no other set starts from.
            job->id = 0;
        }
        setUp.route.push_back(r);
    }
}

// The activity result panel's texts.
const RefTable<ActivaityCompleted>& ActivaityCompletedRefs() {
    using Wired = ActivaityCompleted;
    static const RefTable<Wired> table = {
        BUSWAY_REF(activityReward), BUSWAY_REF(timetxt), BUSWAY_REF(total),
    };
    return table;
}

// The handler must already carry its GameHandler, otherwise the stop signal is not connected.
void WireActivities(GameObject* handler, GameObject* hud) {
    if (GameObject* panel = FindDeep(hud, "ActivityPanel")) {
        auto* a = panel->AddComponent<ActivaityCompleted>();
        WireRefs("ActivaityCompleted", *a, panel, ActivaityCompletedRefs());
        engine::Ref<ActivaityCompleted> ref(a);
        Bind(hud, "ActivaityCompleted.WatchVideoForDoubleReward", [ref] {
            if (ref) ref->WatchVideoForDoubleReward();
        });
        // Continuing closes the panel as well as resuming the level.
        engine::Ref<GameObject> shown(panel);
        // Added next to the button's other listeners, not in place of them.
        if (auto* go = Part<engine::Button>(panel, "ContinueBtn"))
            go->onClick.AddListener("ActivityPanel.SetActive(false)", [shown] {
                if (shown) shown->SetActive(false);
            });
    }
    // The signal passes the stop that was reached; a stop without a CarrerModeActivity is ignored.
    if (auto* gh = handler->GetComponent<GameHandler>())
        gh->TellActivityStop.Connect(gh, [](GameObject& stop) {
            if (auto* a = stop.GetComponent<CarrerModeActivity>()) a->ActivityCompleted();
        });
}

// A route's own refuelling activity: the first pump lane beside the route, on its side of the
// road. Its activity area lives under the route's instruction, so it counts only on that route;
// the other pumps only sell fuel.
void AddRouteRefuelling(GameObject* instruction, int from, int to, const PlacedProps* props) {
    // Projects each pump lane onto the route's segments and keeps the lane that is met earliest,
    // not the one nearest to the road. Take a segment from the origin to (0, 0, 10) and a lane at
    // (5, 0, 4): u = 40 / 100 = 0.4, the offset is (5, 0, 0) and the side test gives 10 * 5 = 50,
    // so the lane is on the right and within 12. Without a matching lane the route gets no
    // refuelling zone.
    if (!props) return;
    std::vector<engine::Vector3> path = CareerRoutePath(from, to);
    GameObject* best = nullptr;
    // Doubles as the search limit: once a lane is found at segment 40, the next lanes are tried on
    // segments 1 to 39 only, so a tie keeps the first one found.
    size_t bestAt = path.size();
    for (auto [socket, station] : props->OfKind<FuelStationParts>("fuel")) {
        GameObject* lane = station->zone;
        engine::Vector3 p = lane->transform().position();
        for (size_t i = 1; i < path.size() && i < bestAt; ++i) {
            engine::Vector3 a = path[i - 1], d = path[i] - a;
            float len2 = glm::dot(d, d);
            // Skips segments shorter than 0.01, where the division below would blow up.
            if (len2 < 1e-4f) continue;
            float u = glm::clamp(glm::dot(p - a, d) / len2, 0.0f, 1.0f);
            engine::Vector3 off = p - (a + d * u);
            // Only the distance along the ground counts, so a height difference between lane and
            // route doesn't rule the lane out.
            off.y = 0;
            // Beside the driving lane, on the right of the way the bus goes.
            bool right = d.z * off.x - d.x * off.z > 0;
            if (glm::length(off) < 12.0f && right) {
                best = lane;
                bestAt = i;
            }
        }
    }
    if (!best) return;
    GameObject* zone = MakeActivityAreaZone(&instruction->transform(), {engine::Vector3(0.0f), 0.0f, 2.5f});
    // The zone is a child of the instruction but has to lie on the pump lane, so it is moved in
    // world space after it is created.
    zone->transform().SetPosition(best->transform().position());
    zone->transform().SetRotation(best->transform().rotation());
    zone->AddComponent<ActivityArea>();
}

}  // namespace

// Returns before it changes anything when the station or instruction group is missing. That
// matters because the next step hides the buses, which would leave another kind of level without
// one.
void WireCareer(const LevelParts& parts) {
    GameObject* stations = FindDeep(parts.handler, "Station");
    GameObject* instructions = FindDeep(parts.handler, "PathInstruction");
    if (!stations || !instructions) return;  // not the career scene

    // The set-up shows the garage's bus; until then every bus stands hidden and any can be the player's.
    for (GameObject* bus : parts.buses)
        if (bus) {
            bus->SetActive(false);
            if (auto* v = bus->GetComponent<engine::VehicleController>()) v->isPlayer = true;
        }

    auto* setUp = parts.handler->AddComponent<GameplayCarrerMode>();
    WireStations(*setUp, stations);
    setUp->PathInstruction = Children(instructions);
    // Each instruction draws its line over the road; boards along the kerb and the mini-map show the way too.
    for (auto& ins : setUp->PathInstruction)
        for (const CareerRoute& r : TheCareerMap().routes)
            if (ins->name == TheCareerMap().RouteId(r)) {
                AddRouteGuides(ins, r.from, r.to);
                AddRouteRefuelling(ins, r.from, r.to, parts.props);
            }
    AddRouteMapCamera(parts.canvas);
    setUp->stationNames = TheCareerMap().StationIds();
    // Null buses are added too, which keeps the indices equal to those in parts.buses.
    for (GameObject* bus : parts.buses) setUp->buses.emplace_back(bus);
    WireJobCards(*setUp, parts.canvas);
    WireActivities(parts.handler, parts.canvas);
}

// The career map's trip card.
const RefTable<CarrerModeManager>& CarrerModeManagerRefs() {
    using Wired = CarrerModeManager;
    static const RefTable<Wired> table = {
        BUSWAY_REF(Station1), BUSWAY_REF(distance), BUSWAY_REF(TimeTxt), BUSWAY_REF(passengerCount),
        BUSWAY_REF(Money), BUSWAY_REF(playBtn), BUSWAY_REF(Hand1), BUSWAY_REF(Hand2),
    };
    return table;
}

void WireCareerMenu() {
    GameObject* manager = engine::GameObject::Find("MainMenuManager");
    GameObject* map = nullptr;
    // Keeps the first match in root order and doesn't search the remaining roots.
    for (GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
        if (!map) map = FindDeep(root, "CarrerMode");
    if (!manager || !map) return;
    auto* cm = manager->AddComponent<CarrerModeManager>();
    Country uae;
    // The children's order has to match the station ids on the next line, as one station number is
    // used for both.
    uae.stations = Children(FindDeep(map, "stations"));
    uae.StationNames = TheCareerMap().StationIds();
    // Stores a copy, so uae must be complete by now; later changes to it wouldn't reach the
    // manager.
    cm->Countries.push_back(uae);
    WireRefs("CarrerModeManager", *cm, map, CarrerModeManagerRefs());
    cm->Selected = GetMenuSprites().Selected;

    engine::Ref<CarrerModeManager> ref(cm);
    // The trip card previews a trip from the chosen station: Dubai's to Sharjah, the others' to Dubai.
    engine::Ref<engine::Text> to = Part<engine::Text>(map, "Station2");
    const std::vector<std::string> names = uae.StationNames;
    for (int i = 0; i < int(names.size()); ++i)
        Bind(map, "CarrerModeManager.SelectStation(" + std::to_string(i) + ")", [ref, i, to, names] {
            if (!ref) return;
            // Read before SelectStation, which may set the flag. The preview below is made only by
            // the press that turns it on, so later presses don't reset the destination.
            bool first = !ref->station1Selected;
            ref->SelectStation(i);
            if (first && ref->station1Selected) {
                // Pressing station 3 sets the destination to 0, draws the line from sat1 to 0 and
                // shows names[0]; pressing station 0 goes to 2 instead, since a trip can't end
                // where it starts.
                ref->sat2 = i == 0 ? 2 : 0;
                ref->MakeLine(ref->sat1, ref->sat2);
                // The cast turns a negative index into a huge one, so this single comparison
                // rejects both ends of the range.
                if (to && size_t(ref->sat2) < names.size()) to->text = names[size_t(ref->sat2)];
            }
        });
    Bind(map, "CarrerModeManager.StartGame", [ref] {
        if (ref) ref->StartGame();
    });
}

}  // namespace busway::content
