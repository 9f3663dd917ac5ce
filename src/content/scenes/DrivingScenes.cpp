/*
 * Builds the three driving scenes: career, courtesy and free drive. The builders share one course:
 * a world with its sockets, the look of the traffic, a group of buses, a chase camera and a HUD,
 * then Wire to attach behaviour to the finished parts. Career adds stations and route lines,
 * courtesy adds bus stops and a fixed map camera, and both place props; free drive has none of
 * these. Single sockets that are looked up may be missing, and the builders then use a default
 * place or leave the part out.
 */
#include "content/scenes/DrivingScenes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/common/Kit.h"
#include "content/hud/Hud.h"
#include "content/prefabs/Bus.h"
#include "content/prefabs/People.h"
#include "content/props/BusStop.h"
#include "content/props/Props.h"
#include "content/props/StationTerminal.h"
#include "content/scenes/CareerRoutes.h"
#include "content/wiring/Wiring.h"
#include "content/world/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Texture.h"
#include "engine/traffic/TrafficSystem.h"
#include "content/prefabs/BusCabin.h"
#include "engine/vehicle/VehicleCamera.h"
#include "engine/vehicle/VehicleController.h"

namespace busway::content {
namespace {
using namespace engine;

void Sun() {
    GameObject* sun = Empty("Directional Light", nullptr, {0, 60, 0}, {50, -30, 0});
    sun->AddComponent<Light>();
}

// Traffic cars get a simple hatchback body in one of a few colours, drawn from the traffic's
// seeded generator.
void DecorateTraffic(TrafficSystem* ts) {
    if (!ts) return;
    // The hook is kept by the traffic system and called later with a car, so it holds a Ref to the
    // system and not a bare pointer.
    ts->decorate = [sys = Ref<TrafficSystem>(ts)](GameObject* car) {
        static const Color colours[] = {Color::FromHex(0xd64545), Color::FromHex(0x3f7cc4), Color::FromHex(0xf0f0f0),
                                        Color::FromHex(0x2e2e33), Color::FromHex(0x4caf7d), Color::FromHex(0xe8b04a)};
        // Meshes, glass and tyres are static and shared by all cars; only the paint material is
        // made anew for a car.
        static auto body = Mesh::Box({1.8f, 0.8f, 4.2f});
        static auto cabin = Mesh::Box({1.6f, 0.6f, 2.2f});
        static auto wheel = Mesh::Cylinder(0.34f, 0.25f, 12);
        static auto glass = Material::Create(palette::glass);
        static auto tyre = Material::Create(palette::tyre);
        // The argument 6 must match the number of entries in colours. If the system is gone, the
        // first colour is used.
        auto paint = Material::Create(colours[sys ? sys->RandomInt(6) : 0]);
        Transform* t = &car->transform();
        SolidShared("Body", body, paint, {0, 0.7f, 0}, t);
        SolidShared("Cabin", cabin, glass, {0, 1.35f, -0.2f}, t);
        for (float x : {-0.85f, 0.85f})
            for (float z : {-1.35f, 1.35f}) SolidShared("Wheel", wheel, tyre, {x, 0.34f, z}, t, {0, 0, 90});
        car->AddComponent<BlobShadow>();
    };
}

// All garage buses, the first one shown until the career set-up picks the saved one.
std::vector<GameObject*> Buses(Transform* parent, Vector3 pos, float yaw) {
    std::vector<GameObject*> out;
    GameObject* group = Empty("buses", parent);
    for (int i = 0; i < BusModelCount(); ++i) {
        GameObject* bus = MakeBus(i, &group->transform(), pos, yaw);
        bus->AddComponent<BlobShadow>();
        // Visibility and isPlayer have to agree: only bus 0 starts shown and only it starts as the
        // player's. Code that picks another bus has to change both.
        bus->SetActive(i == 0);
        if (auto* v = bus->GetComponent<VehicleController>()) v->isPlayer = (i == 0);
        out.push_back(bus);
    }
    return out;
}

GameObject* ChaseCamera(GameObject* bus) {
    // The offset is along world axes and is not turned by the bus's yaw, so this is only a
    // starting place, not a spot behind the bus in general.
    GameObject* camGo = Empty("Main Camera", nullptr, bus ? bus->transform().position() + Vector3(0, 6, -14) : Vector3(0, 6, -14));
    camGo->tag = "MainCamera";
    auto* cam = camGo->AddComponent<Camera>();
    cam->fieldOfView = 55;
    cam->farClipPlane = 500;
    camGo->AddComponent<VehicleCamera>()->cabinFieldOfView = kCabinFieldOfView;
    return camGo;
}

// Waiting passengers on the points of a stop (or around a station's waiting place).
void Wait(Transform* parent, Vector3 centre, float yaw, int count, int firstVariant) {
    for (int i = 0; i < count; ++i) {
        // Sets people out in rows of three, 1.2 apart, with rows 1 apart: number 4 is in the
        // middle of the second row, at (0, 0, 1) before the turn by yaw.
        Vector3 off = Euler(0, yaw, 0) * Vector3(1.2f * float(i % 3) - 1.2f, 0, 1.0f * float(i / 3));
        // The turn varies from -20 to +19 degrees around yaw + 90, worked out from i and not drawn
        // at random, so the group looks the same on each load: 0 gives -20, 1 gives -3, 2 gives
        // 14.
        MakePassenger(firstVariant + i, parent, centre + off, yaw + 90.0f + float(i * 17 % 40) - 20.0f)->AddComponent<BlobShadow>();
    }
}

// Must come after the scene's cameras are made. The loop at the end goes through the cameras that
// exist by then, inactive ones included, and tells map cameras from the others by their
// targetTexture, so a map camera needs its texture before this point.
void Wire(const LevelParts& parts) {
    WireAudio();
    WireServices();
    WireLevel(parts);
    WireCabin(parts);
    WirePassengers(parts);
    WireProps(parts);
    WireRoadRules(parts);
    WireRoadZones(parts);
    WireCareer(parts);
    WireCourtesy(parts);
    // Route lines for the mini-map are broad sheets from the side: only the cameras that draw
    // into the map see them (the chase, cabin, passenger and scene cameras do not).
    for (Camera* cam : FindObjectsOfType<Camera>(true))
        if (!cam->targetTexture) cam->cullingMask &= ~(1 << kRouteMapLayer);
}

// The world's platform runs along the kerb of the way in: the arrival zone is the bay beside
// it, from the lane's middle to just short of the kerb, so a bus that keeps to its lane touches
// it (and is held there) on the road, and one steered onto the marker stands by the kerb.
void PullUpAtKerb(GameObject* zone, const Socket& arrival) {
    // With a half width of 7 and a lane offset of 3.5 the kerb is 3.5 away, and the zone runs from
    // 0.5 to 3.2: 2.7 wide, centred on 1.85. The kerb must be more than 0.8 away, or the width
    // would not be positive.
    const float kerb = arrival.roadHalfWidth - arrival.laneOffset;  // from the lane's middle
    const float near = 0.5f, far = kerb - 0.3f, length = 14.0f;
    // The sideways offset is turned by the arrival's yaw and set as a world position, so it does
    // not depend on which parent the zone has been moved to.
    zone->transform().SetPosition(arrival.position + Euler(0, arrival.yaw, 0) * Vector3((near + far) * 0.5f, 2.0f, 0));
    // Replaces the bay-wide box from MakeStationTerminal, which would be too broad beside the
    // kerb.
    zone->GetComponent<BoxCollider>()->SetSize({far - near, 4.0f, length});
}

void BuildCareer() {
    Sun();
    BuiltWorld w = BuildCareerWorld();
    DecorateTraffic(w.traffic);
    GameObject* handler = Empty("GameHandler");

    GameObject* props = Empty("RoadEvents");
    PlacedProps placed = PlaceProps(w, &props->transform());

    GameObject* stations = Empty("Station", &handler->transform());
    const CareerMap& map = TheCareerMap();
    for (int i = 0; i < map.StationCount(); ++i) {
        GameObject* st = Empty(std::string("Station") + std::to_string(i), &stations->transform());
        const Socket* start = nullptr;
        const Socket* arrival = nullptr;
        const Socket* waiting = nullptr;
        // These three searches leave null when the station has no such socket; if there are
        // several, the last one wins.
        for (const Socket* s : w.OfKind("stationStart")) if (s->station == i) start = s;
        for (const Socket* s : w.OfKind("stationArrival")) if (s->station == i) arrival = s;
        for (const Socket* s : w.OfKind("stationPassengers")) if (s->station == i) waiting = s;
        // The start socket is also the fallback for the arrival and the waiting place below;
        // without it the station falls back to the origin.
        Vector3 at = start ? start->position : Vector3(0.0f);
        float yaw = start ? start->yaw : 0.0f;
        // A bare pose 0.6 above the socket. Its name differs from the "StartPoint" below, which
        // holds the marker ring, only in the case of one letter, so searches by name must be
        // exact.
        Empty("startPoint", &st->transform(), at + Vector3(0, 0.6f, 0), {0, yaw, 0});
        Empty("Paths", &st->transform())->SetActive(false);
        StationTerminalParts terminal = MakeStationTerminal(
            &st->transform(), arrival ? PlacementAt(*arrival) : Placement{at, yaw}, map.stations[size_t(i)].displayName);
        // The world already stands a terminal here; keep the prop's markers, zone and name pylon.
        for (GameObject* part : terminal.structure) part->SetActive(false);
        GameObject* startPoint = Empty("StartPoint", &st->transform());
        // The ring and, below, the arrival zone move out of the terminal into holders of their
        // own, so that each can be shown or hidden by switching its holder.
        terminal.startMarker->transform().SetParent(&startPoint->transform());
        startPoint->SetActive(false);
        GameObject* dest = Empty("DestinationPoint", &st->transform());
        terminal.arrival->transform().SetParent(&dest->transform());
        // Has to follow MakeStationTerminal, which put the zone across bay 1. Without an arrival
        // socket the zone stays there.
        if (arrival) PullUpAtKerb(terminal.arrival, *arrival);
        dest->SetActive(false);
        GameObject* pax = Empty("Passegers", &st->transform());
        // Starting at i * 6 gives the stations separate variant numbers: station 2 uses 12 to 17.
        Wait(&pax->transform(), waiting ? waiting->position : at + Vector3(6, 0, 0), waiting ? waiting->yaw : yaw, 6, i * 6);
    }

    // One route instruction per route id: a guide line over the road from start to destination.
    GameObject* instructions = Empty("PathInstruction", &handler->transform());
    for (const CareerRoute& r : map.routes) {
        // The object's name is the route id, which is what ties an instruction to its route.
        GameObject* ins = Empty(map.RouteId(r), &instructions->transform());
        auto* line = ins->AddComponent<LineRenderer>();
        std::vector<Vector3> pts = CareerRoutePath(r.from, r.to);
        // Lifts the line just above the road so that it does not flicker against the surface.
        for (auto& p : pts) p.y += 0.15f;
        line->SetPositions(pts);
        line->SetWidth(1.2f);
        line->SetColor(Color(0.21f, 0.65f, 1.0f, 0.55f));
        // All routes start hidden; the one being driven has to be switched on later.
        ins->SetActive(false);
    }

    // The buses begin at station 0, whatever route is chosen afterwards.
    const Socket* first = nullptr;
    for (const Socket* s : w.OfKind("stationStart")) if (s->station == 0) first = s;
    auto buses = Buses(&handler->transform(), first ? first->position + Vector3(0, 0.6f, 0) : Vector3(0, 1, 0),
                       first ? first->yaw : 0.0f);
    GameObject* cam = ChaseCamera(buses.empty() ? nullptr : buses[0]);
    // placed is a local, so the pointer in the parts holds only until this function returns.
    Wire({handler, BuildDrivingHud(false), cam, buses, false, &placed});
}

void BuildCourtesy() {
    Sun();
    BuiltWorld w = BuildCityWorld(true);
    DecorateTraffic(w.traffic);
    GameObject* handler = Empty("GameHandler");
    GameObject* props = Empty("RoadEvents");
    PlacedProps placed = PlaceProps(w, &props->transform());

    GameObject* stops = Empty("BusStops", &handler->transform());
    int n = 0;
    for (const Socket* s : w.OfKind("busStop")) {
        BusStopParts stop = MakeBusStop(&stops->transform(), PlacementAt(*s));
        // Numbers follow the order of the "busStop" sockets, starting at 0.
        stop.root->name = "BusStop" + std::to_string(n);
        Transform* spots = &stop.passengers->transform();
        for (size_t i = 0; i < stop.spots.size(); ++i) {
            Vector3 p = stop.spots[i]->transform().position();
            // The spot's world position is converted because the passenger is placed relative to
            // its parent, which has the stop's own position and turn. The variant n * 4 + i keeps
            // neighbouring stops apart as long as a stop has no more than four spots.
            MakePassenger(n * 4 + int(i), spots, spots->InverseTransformPoint(p), 90.0f + 15.0f * float(i))->AddComponent<BlobShadow>();
        }
        ++n;
    }
    // The last terminal is built only if the world has a place for it. Its structure stays visible
    // here, unlike in the career, and the root is renamed so that the object's name differs from
    // the text on the boards.
    if (const Socket* fin = w.OfKind("finalStation").empty() ? nullptr : w.OfKind("finalStation")[0])
        MakeStationTerminal(&handler->transform(), PlacementAt(*fin), "FINAL STATION").root->name = "FinalStation";
    const Socket* start = w.OfKind("courtesyStart").empty() ? nullptr : w.OfKind("courtesyStart")[0];
    // One raised start position serves both the "StartPoint" object and the buses, so the two
    // agree.
    Vector3 sp = start ? start->position + Vector3(0, 0.6f, 0) : Vector3(0, 1, 0);
    Empty("StartPoint", &handler->transform(), sp, {0, start ? start->yaw : 0.0f, 0});
    auto buses = Buses(&handler->transform(), sp, start ? start->yaw : 0.0f);
    GameObject* mainCam = ChaseCamera(buses.empty() ? nullptr : buses[0]);

    GameObject* hud = BuildDrivingHud(true);
    // The mini-map: a camera high over the city drawn into the HUD's map image.
    const Socket* mc = w.OfKind("minimapCenter").empty() ? nullptr : w.OfKind("minimapCenter")[0];
    Vector3 c = mc ? mc->position : Vector3(0.0f);
    // This camera stays put over the city's map centre, unlike the career's, which follows. From
    // 400 up, a field of view of 60 takes in about 462 units of ground, and the far plane at 600
    // lies well below the streets.
    GameObject* mapCam = Empty("MiniMapCamera", nullptr, c + Vector3(0, 400, 0), {90, 0, 0});
    auto* cam = mapCam->AddComponent<Camera>();
    cam->fieldOfView = 60;
    cam->farClipPlane = 600;
    cam->depth = -1;
    // Set before Wire, which would otherwise take this for an ordinary camera and mask the route
    // layer from it.
    cam->targetTexture = HudMiniMapTexture(hud);
    cam->updateInterval = 0.1f;  // ten pictures a second are plenty for a map
    Wire({handler, hud, mainCam, buses, true, &placed});
}

void BuildFreeDrive() {
    Sun();
    BuiltWorld w = BuildCityWorld();
    DecorateTraffic(w.traffic);
    GameObject* handler = Empty("GameHandler");
    const Socket* start = w.OfKind("courtesyStart").empty() ? nullptr : w.OfKind("courtesyStart")[0];
    Vector3 sp = start ? start->position + Vector3(0, 0.6f, 0) : Vector3(0, 1, 0);
    auto buses = Buses(&handler->transform(), sp, start ? start->yaw : 0.0f);
    GameObject* cam = ChaseCamera(buses.empty() ? nullptr : buses[0]);
    // No props pointer is given, so that member of the parts keeps its default and the wiring has
    // to cope without placed props.
    Wire({handler, BuildDrivingHud(false), cam, buses, false});
}

}  // namespace

void RegisterDrivingScenes() {
    // The builders are handed over as functions and not run here. The strings are the names the
    // scenes are known by, so their spelling has to match wherever a scene is asked for.
    SceneManager::Register("CarrerMode", BuildCareer, 8);
    SceneManager::Register("CourtesyModeNew", BuildCourtesy, 8);
    SceneManager::Register("GamePlay", BuildFreeDrive, 8);
}

}  // namespace busway::content
