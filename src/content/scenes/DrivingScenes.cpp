#include "content/scenes/DrivingScenes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/common/Kit.h"
#include "content/hud/Hud.h"
#include "content/prefabs/Bus.h"
#include "content/prefabs/People.h"
#include "content/prefabs/RoadProps.h"
#include "content/scenes/CareerRoutes.h"
#include "content/wiring/Wiring.h"
#include "content/world/World.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Texture.h"
#include "engine/traffic/TrafficSystem.h"
#include "content/prefabs/BusCabin.h"
#include "engine/vehicle/VehicleCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "game/road/JunctionLights.h"
#include "game/road/TrafficLightStatus.h"

namespace busway::content {
namespace {
using namespace engine;

// Props treat the carriageway the socket serves as their road: centred on the socket, reaching
// to the right kerb.
Placement At(const Socket& s) {
    float half = s.roadHalfWidth - s.laneOffset;
    return {s.position, s.yaw, half > 0.5f ? half : 7.5f};
}

void Sun() {
    GameObject* sun = Empty("Directional Light", nullptr, {0, 60, 0}, {50, -30, 0});
    sun->AddComponent<Light>();
}

// Traffic cars get a simple hatchback body in one of a few colours, drawn from the traffic's
// seeded generator.
void DecorateTraffic(TrafficSystem* ts) {
    if (!ts) return;
    ts->decorate = [sys = Ref<TrafficSystem>(ts)](GameObject* car) {
        static const Color colours[] = {Color::FromHex(0xd64545), Color::FromHex(0x3f7cc4), Color::FromHex(0xf0f0f0),
                                        Color::FromHex(0x2e2e33), Color::FromHex(0x4caf7d), Color::FromHex(0xe8b04a)};
        static auto body = Mesh::Box({1.8f, 0.8f, 4.2f});
        static auto cabin = Mesh::Box({1.6f, 0.6f, 2.2f});
        static auto wheel = Mesh::Cylinder(0.34f, 0.25f, 12);
        static auto glass = Material::Create(palette::glass);
        static auto tyre = Material::Create(palette::tyre);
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
        bus->SetActive(i == 0);
        if (auto* v = bus->GetComponent<VehicleController>()) v->isPlayer = (i == 0);
        out.push_back(bus);
    }
    return out;
}

GameObject* ChaseCamera(GameObject* bus) {
    GameObject* camGo = Empty("Main Camera", nullptr, bus ? bus->transform().position() + Vector3(0, 6, -14) : Vector3(0, 6, -14));
    camGo->tag = "MainCamera";
    auto* cam = camGo->AddComponent<Camera>();
    cam->fieldOfView = 55;
    cam->farClipPlane = 500;
    camGo->AddComponent<VehicleCamera>()->cabinFieldOfView = kCabinFieldOfView;
    return camGo;
}

// Each junction's lights take turns: approaches along one axis share a phase, the phases follow
// one another, and a light is red while the others have their green and yellow.
struct LightPlan {
    int junction = 0, phase = 0, phases = 2;
};
std::vector<LightPlan> JunctionPlan(const BuiltWorld& w) {
    std::vector<const Socket*> lights;
    for (const Socket& s : w.sockets)
        if (s.kind == "trafficLight") lights.push_back(&s);
    std::vector<LightPlan> plan(lights.size());
    std::vector<int> junction(lights.size(), -1);
    int junctions = 0;
    for (size_t i = 0; i < lights.size(); ++i) {
        if (junction[i] >= 0) continue;
        junction[i] = junctions++;
        for (size_t j = i + 1; j < lights.size(); ++j)  // approaches of one junction end close together
            if (junction[j] < 0 && glm::length(lights[j]->position - lights[i]->position) < 70.0f) junction[j] = junction[i];
    }
    std::vector<std::vector<float>> axes(static_cast<size_t>(junctions));
    for (size_t i = 0; i < lights.size(); ++i) {
        auto& ax = axes[size_t(junction[i])];
        float a = std::fmod(std::fmod(lights[i]->yaw, 180.0f) + 180.0f, 180.0f);
        int found = -1;
        for (size_t k = 0; k < ax.size(); ++k) {
            float d = std::fabs(ax[k] - a);
            if (std::min(d, 180.0f - d) < 25.0f) found = int(k);
        }
        if (found < 0) {
            found = int(ax.size());
            ax.push_back(a);
        }
        plan[i].junction = junction[i];
        plan[i].phase = found;
    }
    for (size_t i = 0; i < lights.size(); ++i) plan[i].phases = std::max<int>(2, int(axes[size_t(junction[i])].size()));
    return plan;
}

// Road props at every socket of a world.
void PlaceProps(const BuiltWorld& w, Transform* parent) {
    std::vector<LightPlan> plan = JunctionPlan(w);
    std::vector<JunctionLights*> junctions;
    size_t lightIndex = 0;
    for (const Socket& s : w.sockets) {
        Placement p = At(s);
        const std::string& k = s.kind;
        GameObject* made = nullptr;
        if (k == "trafficLight") {
            made = MakeTrafficLight(parent, p);
            // The junction's cycle drives the lamps. Traffic stops at the line from yellow on and
            // goes again at green; each red phase starts the zone's red countdown with its length.
            const LightPlan& lp = plan[lightIndex++];
            while (int(junctions.size()) <= lp.junction) {
                GameObject* j = Empty("JunctionLights_" + std::to_string(junctions.size()), parent);
                junctions.push_back(j->AddComponent<JunctionLights>());
            }
            JunctionLights* jl = junctions[size_t(lp.junction)];
            jl->phases = lp.phases;
            GameObject* zone = made->transform().Find("SignalZone")->gameObject();
            JunctionLights::Approach a;
            a.light = made;
            a.red = FindDeep(made, "Red");
            a.yellow = FindDeep(made, "Yellow");
            a.green = FindDeep(made, "Green");
            a.zone = zone;
            a.phase = lp.phase;
            a.onPhase = [ts = Ref<TrafficSystem>(w.traffic), lines = s.stopLines, z = Ref<GameObject>(zone)](int lit, float left) {
                if (ts)
                    for (int id : lines) ts->SetStopLineRed(id, lit != 2);
                if (lit != 0 || !z) return;
                if (auto* status = z->GetComponent<TrafficLightStatus>(); status && status->isActiveAndEnabled())
                    status->StartCoroutine(status->wait(int(std::lround(left))));
            };
            jl->approaches.push_back(std::move(a));
        }
        else if (k == "speedLimit") {
            int limit = 80;
            if (size_t a = s.name.find('_'); a != std::string::npos) limit = std::max(20, std::atoi(s.name.c_str() + a + 1));
            made = MakeSpeedLimitZone(parent, p, limit);
        } else if (k == "checkpost") made = MakeCheckpost(parent, p);
        else if (k == "fuel") made = MakeFuelStation(parent, p);
        else if (k == "toll") made = MakeTollPlaza(parent, p, 3);
        else if (k == "activity") made = MakeActivityArea(parent, p);
        else if (k == "animalCrossing") made = MakeAnimalCrossing(parent, p);
        else if (k == "schoolCrossing") made = MakeSchoolCrossing(parent, p);
        else if (k == "levelCrossing") made = MakeLevelCrossing(parent, p);
        else if (k == "direction") made = MakeDirectionSign(parent, p, "KEEP STRAIGHT");
        else if (k == "announcement") made = MakeAnnouncementZone(parent, p);
        else if (k == "densityLow") {
            made = MakeTrafficDensityZone(parent, p);
            // One carriageway of each highway has had an accident just past where traffic thins.
            if (s.name.size() > 2 && s.name.compare(s.name.size() - 2, 2, "_A") == 0)
                MakeAccidentWarning(parent, p)->name = "AccidentWarning_" + s.name;
        }
        // Near the cities traffic comes back to full, and a hamlet comes into view.
        else if (k == "densityHigh") made = MakeSceneSwitchZone(parent, p);
        // A gate booth on the way into each station.
        else if (k == "stationArrival") {
            Placement gate = p;
            gate.position -= Euler(0, p.yaw, 0) * Vector3(0, 0, 45.0f);
            made = MakeCityBooth(parent, gate);
        }
        else if (k == "leaves") made = MakeLeavesZone(parent, p);
        else if (k == "sceneSwitch") made = MakeSceneSwitchZone(parent, p);
        else if (k == "reset") made = MakeResetZone(parent, p, s.length > 0 ? s.length : 200.0f);
        if (made) made->name = made->name + "_" + s.name;
    }
}

// Waiting passengers on the points of a stop (or around a station's waiting place).
void Wait(Transform* parent, Vector3 centre, float yaw, int count, int firstVariant) {
    for (int i = 0; i < count; ++i) {
        Vector3 off = Euler(0, yaw, 0) * Vector3(1.2f * float(i % 3) - 1.2f, 0, 1.0f * float(i / 3));
        MakePassenger(firstVariant + i, parent, centre + off, yaw + 90.0f + float(i * 17 % 40) - 20.0f)->AddComponent<BlobShadow>();
    }
}

void Wire(const LevelParts& parts) {
    WireAudio();
    WireServices();
    WireLevel(parts);
    WireCabin(parts);
    WirePassengers(parts);
    WireRoadRules(parts);
    WireRoadZones(parts);
    WireCareer(parts);
    WireCourtesy(parts);
    // Route lines for the mini-map are broad sheets from the side: only the cameras that draw
    // into the map see them (the chase, cabin, passenger and scene cameras do not).
    for (Camera* cam : FindObjectsOfType<Camera>(true))
        if (!cam->targetTexture) cam->cullingMask &= ~(1 << kRouteMapLayer);
}

void BuildCareer() {
    Sun();
    BuiltWorld w = BuildCareerWorld();
    DecorateTraffic(w.traffic);
    GameObject* handler = Empty("GameHandler");

    GameObject* props = Empty("RoadEvents");
    PlaceProps(w, &props->transform());

    GameObject* stations = Empty("Station", &handler->transform());
    const CareerMap& map = TheCareerMap();
    for (int i = 0; i < map.StationCount(); ++i) {
        GameObject* st = Empty(std::string("Station") + std::to_string(i), &stations->transform());
        const Socket* start = nullptr;
        const Socket* arrival = nullptr;
        const Socket* waiting = nullptr;
        for (const Socket* s : w.OfKind("stationStart")) if (s->station == i) start = s;
        for (const Socket* s : w.OfKind("stationArrival")) if (s->station == i) arrival = s;
        for (const Socket* s : w.OfKind("stationPassengers")) if (s->station == i) waiting = s;
        Vector3 at = start ? start->position : Vector3(0.0f);
        float yaw = start ? start->yaw : 0.0f;
        Empty("startPoint", &st->transform(), at + Vector3(0, 0.6f, 0), {0, yaw, 0});
        Empty("Paths", &st->transform())->SetActive(false);
        GameObject* terminal = MakeStationTerminal(&st->transform(), arrival ? At(*arrival) : Placement{at, yaw},
                                                   map.stations[size_t(i)].displayName);
        // The world already stands a terminal here; keep the prop's markers, zone and name pylon.
        for (const char* part : {"Canopy", "Building", "Apron", "Bay0", "Bay1", "Bay2"})
            if (Transform* p = terminal->transform().Find(part)) p->gameObject()->SetActive(false);
        GameObject* startPoint = Empty("StartPoint", &st->transform());
        if (Transform* m = terminal->transform().Find("StartMarker")) m->SetParent(&startPoint->transform());
        startPoint->SetActive(false);
        GameObject* dest = Empty("DestinationPoint", &st->transform());
        if (Transform* a = terminal->transform().Find("Active")) a->SetParent(&dest->transform());
        dest->SetActive(false);
        GameObject* pax = Empty("Passegers", &st->transform());
        Wait(&pax->transform(), waiting ? waiting->position : at + Vector3(6, 0, 0), waiting ? waiting->yaw : yaw, 6, i * 6);
    }

    // One route instruction per route id: a guide line over the road from start to destination.
    GameObject* instructions = Empty("PathInstruction", &handler->transform());
    for (const CareerRoute& r : map.routes) {
        GameObject* ins = Empty(map.RouteId(r), &instructions->transform());
        auto* line = ins->AddComponent<LineRenderer>();
        std::vector<Vector3> pts = CareerRoutePath(r.from, r.to);
        for (auto& p : pts) p.y += 0.15f;
        line->SetPositions(pts);
        line->SetWidth(1.2f);
        line->SetColor(Color(0.21f, 0.65f, 1.0f, 0.55f));
        ins->SetActive(false);
    }

    const Socket* first = nullptr;
    for (const Socket* s : w.OfKind("stationStart")) if (s->station == 0) first = s;
    auto buses = Buses(&handler->transform(), first ? first->position + Vector3(0, 0.6f, 0) : Vector3(0, 1, 0),
                       first ? first->yaw : 0.0f);
    GameObject* cam = ChaseCamera(buses.empty() ? nullptr : buses[0]);
    Wire({handler, BuildDrivingHud(false), cam, buses, false});
}

void BuildCourtesy() {
    Sun();
    BuiltWorld w = BuildCityWorld(true);
    DecorateTraffic(w.traffic);
    GameObject* handler = Empty("GameHandler");
    GameObject* props = Empty("RoadEvents");
    PlaceProps(w, &props->transform());

    GameObject* stops = Empty("BusStops", &handler->transform());
    int n = 0;
    for (const Socket* s : w.OfKind("busStop")) {
        GameObject* stop = MakeBusStop(&stops->transform(), At(*s));
        stop->name = "BusStop" + std::to_string(n);
        Transform* spots = stop->transform().Find("Passengers");
        for (int i = 0; i < 4 && spots; ++i) {
            Transform* spot = spots->Find("Spot" + std::to_string(i));
            Vector3 p = spot ? spot->position() : stop->transform().position();
            MakePassenger(n * 4 + i, spots, spots->InverseTransformPoint(p), 90.0f + 15.0f * float(i))->AddComponent<BlobShadow>();
        }
        ++n;
    }
    if (const Socket* fin = w.OfKind("finalStation").empty() ? nullptr : w.OfKind("finalStation")[0])
        MakeStationTerminal(&handler->transform(), At(*fin), "FINAL STATION")->name = "FinalStation";
    const Socket* start = w.OfKind("courtesyStart").empty() ? nullptr : w.OfKind("courtesyStart")[0];
    Vector3 sp = start ? start->position + Vector3(0, 0.6f, 0) : Vector3(0, 1, 0);
    Empty("StartPoint", &handler->transform(), sp, {0, start ? start->yaw : 0.0f, 0});
    auto buses = Buses(&handler->transform(), sp, start ? start->yaw : 0.0f);
    GameObject* mainCam = ChaseCamera(buses.empty() ? nullptr : buses[0]);

    GameObject* hud = BuildDrivingHud(true);
    // The mini-map: a camera high over the city drawn into the HUD's map image.
    const Socket* mc = w.OfKind("minimapCenter").empty() ? nullptr : w.OfKind("minimapCenter")[0];
    Vector3 c = mc ? mc->position : Vector3(0.0f);
    GameObject* mapCam = Empty("MiniMapCamera", nullptr, c + Vector3(0, 400, 0), {90, 0, 0});
    auto* cam = mapCam->AddComponent<Camera>();
    cam->fieldOfView = 60;
    cam->farClipPlane = 600;
    cam->depth = -1;
    cam->targetTexture = HudMiniMapTexture(hud);
    cam->updateInterval = 0.1f;  // ten pictures a second are plenty for a map
    Wire({handler, hud, mainCam, buses, true});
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
    Wire({handler, BuildDrivingHud(false), cam, buses, false});
}

}  // namespace

void RegisterDrivingScenes() {
    SceneManager::Register("CarrerMode", BuildCareer, 8);
    SceneManager::Register("CourtesyModeNew", BuildCourtesy, 8);
    SceneManager::Register("GamePlay", BuildFreeDrive, 8);
}

}  // namespace busway::content
