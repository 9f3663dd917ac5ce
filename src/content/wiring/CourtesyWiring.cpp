/*
 * Adds courtesy mode to a loaded level and to the main menu. WireCourtesy first gives a level its
 * bus recovery, including a route of reset points laid along the traffic lanes, and goes on to the
 * courtesy parts when the level is flagged for them: level state, the stops, and a minimap with
 * its route line. The minimap takes its player from the GameHandler's current bus, so that has to
 * be chosen beforehand. WireCourtesyMenu is the menu side and connects each level entry to its
 * selection.
 */
#include <iterator>
#include <string>
#include <vector>

#include "content/scenes/CareerRoutes.h"
#include "content/props/Props.h"
#include "content/wiring/Wiring.h"
#include "engine/core/Scene.h"
#include "engine/traffic/TrafficSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Text.h"
#include "game/hud/CreateLine.h"
#include "game/hud/MiniMapCameraFollow.h"
#include "game/hud/MiniMapManager.h"
#include "game/level/BusResetSystem.h"
#include "game/level/GameHandler.h"
#include "game/modes/CareerMap.h"
#include "game/modes/CourtesyModeLevels.h"
#include "game/modes/CourtesyModeManager.h"
#include "game/passengers/BusStopManager.h"
#include "game/passengers/CityBusStopPickUp.h"

namespace busway::content {
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {

const engine::Color kRouteColour = engine::Color::FromHex(0xff3df0);

// Route points along every traffic lane, in driving order, about 20 units apart. Lanes are
// chained through their successors where possible, so the point after a lane's last one is where
// the road goes on.
void BuildResetRoute(GameObject* handler) {
    // Without a traffic system or lanes there is nothing to follow, so no ResetRoute object is
    // created at all.
    GameObject* ts = GameObject::Find("TrafficSystem");
    auto* traffic = ts ? ts->GetComponent<engine::TrafficSystem>() : nullptr;
    if (!traffic || traffic->lanes().empty()) return;
    const auto& lanes = traffic->lanes();
    GameObject* route = GameObject::Create("ResetRoute", &handler->transform());
    // Marks lanes already laid down. It keeps a lane from being added twice and also ends the walk
    // when successors form a loop.
    std::vector<bool> used(lanes.size(), false);
    int n = 0;
    for (size_t start = 0; start < lanes.size(); ++start) {
        // Follows one chain until it runs out or meets a used lane. With lanes 0 to 2, where 0
        // leads to 2 and 2 leads back to 0, the order is 0, 2, then 1 from a later start. The sign
        // test must come before the index into used, because -1 ends a chain.
        for (int li = int(start); li >= 0 && !used[size_t(li)];) {
            used[size_t(li)] = true;
            const auto& pts = lanes[size_t(li)].points;
            // Takes every second lane point: a lane of five gives points 0, 2 and 4, a lane of
            // four gives 0 and 2. The number in the name runs on across lanes.
            for (size_t k = 0; k < pts.size(); k += 2) {
                GameObject* p = GameObject::Create("P" + std::to_string(n++), &route->transform());
                p->transform().SetPosition(pts[k]);
            }
            int next = -1;
            // The first valid, unused successor wins at a fork. The other branches are picked up
            // later by the outer loop as starts of their own.
            for (int c : lanes[size_t(li)].next)
                if (c >= 0 && size_t(c) < lanes.size() && !used[size_t(c)]) {
                    next = c;
                    break;
                }
            li = next;
        }
    }
    // The points are already children of the route here, which is why the line is added and told
    // to detect them last.
    auto* line = route->AddComponent<CreateLine>();
    line->DetectChild();
}

// Needs a handler, which WireCourtesy has checked. The route is built only for levels that have at
// least one reset prop.
void WireRecovery(const LevelParts& parts) {
    parts.handler->AddComponent<BusResetSystem>();
    // The reset zones themselves are props, wired by their kind.
    if (parts.props && !parts.props->OfKind<GameObject*>("reset").empty()) BuildResetRoute(parts.handler);
}

}  // namespace

void WireCourtesy(const LevelParts& parts) {
    if (!parts.handler) return;
    WireRecovery(parts);
    if (!parts.courtesy) return;

    GameObject* h = parts.handler;
    auto* levels = h->AddComponent<CourtesyModeLevels>();
    levels->courtesyLevels = TheCareerMap().courtesyLevels;
    levels->startPoint = FindDeep(h, "StartPoint");
    GameObject* station = FindDeep(h, "FinalStation");
    // The arrival zone starts hidden and is handed to the level state as its final destination.
    if (GameObject* arrival = FindDeep(station, "Active")) {
        arrival->SetActive(false);  // open once every stop is served
        levels->finalDestination = arrival;
    }
    levels->timeTxt = Part<engine::Text>(parts.canvas, "timeText");
    levels->passengerCount = Part<engine::Text>(parts.canvas, "passengerCount");
    // Each stop starts inactive, and the list keeps the order of the children under BusStops.
    if (GameObject* stops = FindDeep(h, "BusStops"))
        for (Transform* s : stops->transform().children()) {
            s->gameObject()->SetActive(false);
            levels->BusStops.emplace_back(s->gameObject());
        }

    auto* map = h->AddComponent<MiniMapManager>();
    // Reads currentBus at this moment, so a bus chosen afterwards does not reach the map through
    // this line.
    if (auto* gh = h->GetComponent<GameHandler>()) map->player = gh->currentBus;
    // The route ends on the road by the station.
    if (station) map->busstation = GameObject::Create("BusStation", &station->transform());
    // The line lives on a layer only the map's camera draws, a little above the road.
    GameObject* route = GameObject::Create("MiniMapLine");
    route->transform().localPosition = {0, 1.0f, 0};
    route->layer = kRouteMapLayer;
    auto* line = route->AddComponent<engine::LineRenderer>();
    // Points are relative to the line's own object, so the height of 1 set on its transform lifts
    // the whole line.
    line->useWorldSpace = false;
    line->SetWidth(6.0f);
    line->SetColor(kRouteColour);
    map->lineRenderer = line;
    for (GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
        if (root->name == "MiniMapCamera") root->AddComponent<MiniMapCameraFollow>();

    // A stop trigger counts for the level running; the map skips stops authored as served.
    for (GameObject* zone : AllNamed("CityBusStopPickUp"))
        if (auto* pickUp = zone->GetComponent<CityBusStopPickUp>())
            pickUp->onStopObtained.Connect(levels, [] {
                if (CourtesyModeLevels::Instance) CourtesyModeLevels::Instance->totalbusStopObtained += 1;
            });
    map->StopObtained.Connect(map, [](GameObject& stop) {
        // A stop without a BusStopManager answers false and so counts as not yet obtained.
        auto* m = stop.GetComponent<BusStopManager>();
        return m && m->Obtained;
    });
}

void WireCourtesyMenu() {
    GameObject* host = nullptr;
    GameObject* canvas = nullptr;
    for (GameObject* r : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
        // The loop runs through all roots, so with duplicate names the last one is used.
        if (r->name == "MainMenuManager") host = r;
        if (r->name == "Canvas") canvas = r;
    }
    if (!host || !canvas) return;
    auto* list = host->AddComponent<CourtesyModeManager>();
    if (GameObject* levels = FindDeep(FindDeep(canvas, "CoutesyMode"), "Levels"))
        for (Transform* b : levels->transform().children()) list->Levels.emplace_back(b->gameObject());
    // The handlers below hold this reference and test it when pressed, so a press does nothing
    // once it is empty.
    engine::Ref<CourtesyModeManager> m(list);
    // Children and operations share one index: the first child of Levels answers to
    // SelectLevel(0). With no Levels object the list stays empty and nothing is bound.
    for (int i = 0; i < int(list->Levels.size()); ++i)
        Bind(canvas, "CourtesyModeManager.SelectLevel(" + std::to_string(i) + ")", [m, i] {
            if (m) m->SelectLevel(i);
        });
}

}  // namespace busway::content
