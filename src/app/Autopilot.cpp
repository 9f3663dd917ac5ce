#include "app/Autopilot.h"

#include "app/App.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <queue>

#include "content/wiring/Wiring.h"
#include "content/world/World.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/sdk/Ads.h"
#include "engine/traffic/TrafficSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIQueries.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/WheelCollider.h"
#include "game/level/GameHandler.h"
#include "game/level/myController.h"
#include "game/road/StartCheckingSppedLimit.h"
#include "game/road/TrafficLightStatus.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoadManager.h"
#if __has_include("game/passengers/CityBusStopPickUp.h")
#include "game/passengers/CityBusStopPickUp.h"
#define BUSWAY_BOT_STOPS 1
#endif
#if __has_include("game/modes/TakeJob.h")
#include "engine/ui/Button.h"
#include "game/modes/TakeJob.h"
#define BUSWAY_BOT_JOBS 1
#endif
#if __has_include("game/modes/CourtesyModeLevels.h")
#include "game/modes/CourtesyModeLevels.h"
#define BUSWAY_BOT_COURTESY 1
#endif

namespace busway::app {

using content::world::RoadNetwork;
using engine::GameObject;
using engine::VehicleController;

std::optional<std::string> ParseAutopilotMode(const std::string& text, AutopilotMode& out) {
    if (text == "career") {
        out = {true, 0, 0};
        return std::nullopt;
    }
    const std::string car = "career:";
    const int stations = TheCareerMap().StationCount(), levels = TheCareerMap().CourtesyLevelCount();
    auto number = [](const std::string& n, int below) {
        if (n.empty() || n.size() > 2 || n.find_first_not_of("0123456789") != std::string::npos) return -1;
        int v = std::atoi(n.c_str());
        return v < below ? v : -1;
    };
    if (text.rfind(car, 0) == 0) {
        int s = number(text.substr(car.size()), stations);
        if (s >= 0) {
            out = {true, 0, s};
            return std::nullopt;
        }
    }
    if (text == "courtesy") {
        out = {false, 0};
        return std::nullopt;
    }
    const std::string pre = "courtesy:";
    if (text.rfind(pre, 0) == 0) {
        int level = number(text.substr(pre.size()), levels);
        if (level >= 0) {
            out = {false, level};
            return std::nullopt;
        }
    }
    return "--autopilot needs career, career:STATION (0 to " + std::to_string(stations - 1) +
           "), courtesy or courtesy:LEVEL (LEVEL 0 to " + std::to_string(levels - 1) + "), got '" + text + "'";
}

// ------------------------------------------------------------------ routes over the roads

namespace {

struct LegLine {
    int road = 0, start = 0, end = 0;
    RouteFollower line;
};

std::vector<LegLine> Legs(const RoadNetwork& n) {
    std::vector<LegLine> legs;
    for (size_t r = 0; r < n.roads.size(); ++r)
        for (int d = 0; d < 2; ++d) {
            LegLine l;
            l.road = int(r);
            l.start = d == 0 ? n.roads[r].a : n.roads[r].b;
            l.end = d == 0 ? n.roads[r].b : n.roads[r].a;
            // The kerb lane: the one the stops and stations serve.
            l.line.SetPath(n.LaneLine(int(r), d, n.roads[r].lanes - 1, 5.0f));
            if (!l.line.empty()) legs.push_back(std::move(l));
        }
    return legs;
}

// The leg nearest p that runs roughly along dir, and how far along it p lies.
int NearestLeg(const std::vector<LegLine>& legs, Vector3 p, Vector3 dir, float& along) {
    int best = -1;
    float bestDist = std::numeric_limits<float>::max();
    Vector3 fd = glm::normalize(Vector3(dir.x, 0.0f, dir.z) + Vector3(0, 0, 1e-6f));
    for (size_t i = 0; i < legs.size(); ++i) {
        float lat = 0.0f;
        Vector3 d;
        float a = legs[i].line.Project(p, &lat, &d);
        if (glm::dot(d, fd) < 0.3f) continue;
        Vector3 q = legs[i].line.PointAt(a);
        float dist = glm::length(Vector3(p.x - q.x, 0.0f, p.z - q.z));
        if (dist < bestDist) {
            bestDist = dist;
            best = int(i);
            along = a;
        }
    }
    return best;
}

void Append(std::vector<Vector3>& out, const RouteFollower& line, float from, float to) {
    for (float d = from; d < to; d += 5.0f) out.push_back(line.PointAt(d));
    out.push_back(line.PointAt(to));
}

}  // namespace

std::vector<Vector3> RoadRoute(const RoadNetwork& net, Vector3 from, Vector3 fromDir, Vector3 to, Vector3 toDir) {
    // The lane lines of the network last asked about.
    static const RoadNetwork* cachedNet = nullptr;
    static size_t cachedRoads = 0;
    static std::vector<LegLine> legs;
    if (cachedNet != &net || cachedRoads != net.roads.size()) {
        legs = Legs(net);
        cachedNet = &net;
        cachedRoads = net.roads.size();
    }
    float a0 = 0.0f, a1 = 0.0f;
    int cur = NearestLeg(legs, from, fromDir, a0);
    int tgt = NearestLeg(legs, to, toDir, a1);
    if (cur < 0 || tgt < 0) return {};
    std::vector<Vector3> out;
    if (cur == tgt && a1 > a0 + 2.0f) {
        Append(out, legs[size_t(cur)].line, a0, a1);
        return out;
    }
    // Search over legs (a leg is reached at its end node), so that the bus never turns back
    // on the road it came by, except at a dead end.
    std::vector<float> cost(legs.size(), std::numeric_limits<float>::max());
    std::vector<int> prev(legs.size(), -1);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    cost[size_t(cur)] = legs[size_t(cur)].line.length() - a0;
    open.push({cost[size_t(cur)], cur});
    float bestTotal = std::numeric_limits<float>::max();
    int bestLast = -1;
    while (!open.empty()) {
        auto [c, l] = open.top();
        open.pop();
        if (c > cost[size_t(l)] || c >= bestTotal) continue;
        const LegLine& L = legs[size_t(l)];
        bool deadEnd = net.RoadsAt(L.end).size() <= 1;
        for (size_t m = 0; m < legs.size(); ++m) {
            const LegLine& M = legs[m];
            if (M.start != L.end || (M.road == L.road && !deadEnd)) continue;
            if (int(m) == tgt) {
                if (c + a1 < bestTotal) {
                    bestTotal = c + a1;
                    bestLast = l;
                }
                continue;
            }
            float nc = c + M.line.length();
            if (nc < cost[m]) {
                cost[m] = nc;
                prev[m] = l;
                open.push({nc, int(m)});
            }
        }
    }
    if (bestLast < 0) return {};
    std::vector<int> chain;
    for (int l = bestLast; l != -1; l = prev[size_t(l)]) {
        chain.push_back(l);
        if (l == cur) break;
    }
    std::reverse(chain.begin(), chain.end());
    for (size_t i = 0; i < chain.size(); ++i) {
        const RouteFollower& line = legs[size_t(chain[i])].line;
        Append(out, line, i == 0 ? a0 : 0.0f, line.length());
    }
    Append(out, legs[size_t(tgt)].line, 0.0f, a1);
    return out;
}

const RoadNetwork& CityRoads() {
    static const RoadNetwork net = [] {
        RoadNetwork n = content::world::CityNetwork();
        // The city scene builds its junctions this small.
        for (auto& node : n.nodes)
            if (node.radius > 0) node.radius = 5.0f;
        return n;
    }();
    return net;
}

// ------------------------------------------------------------------ the bot

namespace {
constexpr const char* kDoorPrompt = "PLEASE OPEN THE DOOR FOR PASSENGERS";

bool Shown(const engine::Ref<GameObject>& o) { return o && o->activeInHierarchy(); }

Vector3 Flat(Vector3 v) { return Vector3(v.x, 0.0f, v.z); }

float PathLength(const std::vector<Vector3>& pts) {
    float n = 0.0f;
    for (size_t i = 1; i < pts.size(); ++i) n += glm::length(Flat(pts[i] - pts[i - 1]));
    return n;
}

DriverVehicle Geometry(VehicleController& v) {
    DriverVehicle g;
    g.maxSteerAngle = v.maxSteerAngle;
    g.highSpeedSteerAngle = v.highSpeedSteerAngle;
    g.highSpeedSteerAngleAtSpeed = v.highSpeedSteerAngleAtSpeed;
    // Wheelbase: from the steered axle to the middle of the others.
    float front = 0.0f, rear = 0.0f;
    int nf = 0, nr = 0;
    for (engine::WheelCollider* w : v.wheels()) {
        float z = v.transform()->InverseTransformPoint(w->transform()->position()).z;
        if (w->steer) front += z, ++nf;
        else rear += z, ++nr;
    }
    if (nf && nr) g.wheelbase = std::max(2.0f, front / float(nf) - rear / float(nr));
    return g;
}

int Coins() { return SaveData::Instance->UserCoins; }
}  // namespace

Autopilot::Autopilot(AutopilotMode mode, std::FILE* out) : mode_(mode), out_(out) {
    Say(std::string("autopilot: ") + (mode.career ? "career from station " + std::to_string(mode.station)
                                                  : "courtesy level " + std::to_string(mode.level)));
}

Autopilot::~Autopilot() = default;

void Autopilot::Say(const std::string& line) {
    std::fprintf(out_, "[%7.1f] %s\n", engine::Time::unscaledTime, line.c_str());
    std::fflush(out_);
}

void Autopilot::Waiting(const std::string& what) {
    if (waiting_ == what) return;
    waiting_ = what;
    Say("waiting for " + what);
}

bool Autopilot::Press(const std::string& op) {
    if (!engine::PressButton("@" + op).empty()) return false;
    waiting_.clear();
    // A player needs a moment between taps.
    nextPress_ = engine::Time::unscaledTime + 0.6;
    return true;
}

bool Autopilot::Step() {
    if (done_) return false;
    double now = engine::Time::unscaledTime;
    std::string scene = engine::SceneManager::GetActiveScene().name;
    if (scene != scene_) {
        scene_ = scene;
        waiting_.clear();
        Say("scene " + scene);
        haveRoute_ = false;
        atStop_ = false;
        levelStart_ = now;
        engineOffSince_ = -1.0;
        haveLastPos_ = false;
    }
    int c = Coins();
    if (startCoins_ < 0 && scene == "MainMenu") {
        // The menu has loaded the save by now.
        startCoins_ = c;
        Say("coins " + std::to_string(c) + " start");
    }
    if (startCoins_ >= 0 && coins_ >= 0 && c != coins_) {
        char b[64];
        std::snprintf(b, sizeof b, "coins %d (%+d)", c, c - coins_);
        Say(b);
    }
    coins_ = c;

    // A full-screen ad covers everything; close it once it has had a moment on screen.
    if (engine::sdk::AdNetwork::showing()) {
        if (adSince_ < 0) adSince_ = now;
        if (auto* v = VehicleController::activePlayerVehicle.get()) Hold(*v, Pedals{0, 1, 0});
        if (now - adSince_ > 1.5 && now >= nextPress_) {
            if (engine::PressButton("AdClose").empty()) nextPress_ = now + 0.6;
            else Waiting("the ad to close");
        }
        return true;
    }
    adSince_ = -1.0;

    if (scene == "MainMenu") Menu();
    else if (scene == "CarrerMode" || scene == "CourtesyModeNew") Level();
    else Waiting("scene " + scene + " to pass");
    return !done_;
}

void Autopilot::Menu() {
    if (engine::Time::unscaledTime < nextPress_) return;
    // Deepest screen first: a panel's buttons show over the screens beneath it.
    std::vector<std::string> ops = {"MainMenuManager.AcceptPrivacy", "ProfileManager.Save", "IntegrationDailyRewards.Close",
                                    "MainMenuManager.CloseNotEnoughCoin"};
    if (mode_.career) {
        // Station 0: the career button starts there. Another: through the map (CHOOSE STATION),
        // the station first, then play (the play button takes taps before a pick too).
        if (mode_.station == 0) {
            ops.push_back("MainMenuManager.OpenCarrerMode");
        } else {
            std::string pick = "CarrerModeManager.SelectStation(" + std::to_string(mode_.station) + ")";
            if (!stationPicked_ && Press(pick)) {
                stationPicked_ = true;
                return Say("start station " + std::to_string(mode_.station) + " picked");
            }
            if (stationPicked_) ops.push_back("CarrerModeManager.StartGame");
            ops.push_back("MainMenuManager.OpenCarrerMap");
        }
    } else {
        std::string pick = "CourtesyModeManager.SelectLevel(" + std::to_string(mode_.level) + ")";
        GameObject* list = FindAny("CoutesyMode");
        if (list && list->activeInHierarchy()) {
            if (Press(pick)) return;
            // The level list is up but the level's button takes no taps: it is locked.
            if (listSince_ < 0) listSince_ = engine::Time::unscaledTime;
            if (engine::Time::unscaledTime - listSince_ > 2.0) {
                Say("courtesy level " + std::to_string(mode_.level) + " is locked");
                Finish(false);
            }
            return;
        }
        listSince_ = -1.0;
        ops.push_back("MainMenuManager.OpenCourtesyMode");
    }
    ops.push_back("MainMenuManager.PlayGameGarage");
    ops.push_back("MainMenuManager.PlayGame");
    for (const auto& op : ops)
        if (Press(op)) return;
    Waiting("a main menu button to press");
}

void Autopilot::Level() {
    GameHandler* gh = GameHandler::Instance.get();
    if (!gh) return Waiting("the level controller");
    if (!levelSeen_) {
        levelSeen_ = true;
        lastSeated_ = 0;
    }
    if (gh->passed) {
        Say("level passed in " + GameHandler::FormatLevelTime(gh->GameTime) + ", reward " +
            std::to_string(SaveData::Instance->routeReward));
        return Finish(true);
    }
    if (gh->failed) {
        Say("level failed");
        return Finish(false);
    }
    VehicleController* v = VehicleController::activePlayerVehicle.get();
    if (Shown(gh->LoadingScrenPanel)) return Waiting("the level to load");
    if (!v) return Waiting("the bus");
    Watch(*gh);
    Panels(*gh, *v);
    if (!done_) Drive(*gh, *v);
}

// Reports what changed in the level: engine, seated passengers, the destination.
void Autopilot::Watch(GameHandler& gh) {
    VehicleController* v = VehicleController::activePlayerVehicle.get();
    if (v) {
        // A jump no bus can drive in a frame: the game has put it somewhere (recovery, a stop).
        Vector3 p = v->transform()->position();
        if (haveLastPos_ && glm::length(Flat(p - lastPos_)) > 8.0f) {
            char b[96];
            std::snprintf(b, sizeof b, "bus moved by the game to %.0f, %.0f", p.x, p.z);
            Say(b);
            haveRoute_ = false;
        }
        lastPos_ = p;
        haveLastPos_ = true;
    }
    if (v && v->engineRunning != engineSaid_) {
        engineSaid_ = v->engineRunning;
        Say(engineSaid_ ? "engine running" : "engine stopped");
    }
    if (myController* bus = gh.currentBusController.get()) {
        // The bus counts the passengers of a stop as they sit and starts again from 0 once
        // all of them are in, so every rise is one more passenger seated.
        int more = bus->a - lastSeated_;
        // Back to 0: the stop's last passenger sat in this step.
        if (more < 0) more = std::max(0, int(gh.passenger.size()) - lastSeated_) + bus->a;
        seated_ += more;
        stopSeated_ += more;
        lastSeated_ = bus->a;
    }
    if (gh.ReachedLevelPassArea && !destinationSaid_) {
        destinationSaid_ = true;
        Say("destination reached");
    }
}

void Autopilot::Panels(GameHandler& gh, VehicleController& v) {
    double now = engine::Time::unscaledTime;
    if (now < nextPress_) return;
    if (Shown(gh.FuelStationPanel)) {
        // A tank well filled is passed by, unless the refuelling is the job's activity.
        if (v.fuelTank >= 60.0f && !gh.activityArea && Press("FuelStationSystem.ClosePanel")) {
            char b[80];
            std::snprintf(b, sizeof b, "fuel station passed by at %.0f", v.fuelTank);
            return Say(b);
        }
        // Buy what the tank misses: the slider all the way, then pay in coins (a video when
        // the coins do not reach).
        if (GameObject* s = content::FindDeep(gh.FuelStationPanel.get(), "FuelSlider"))
            if (auto* slider = s->GetComponent<engine::Slider>()) slider->SetValue(1.0f);
        float before = v.fuelTank;
        if (Press("FuelStationSystem.BuyFuelWithCoin") || Press("FuelStationSystem.BuyFuelVideo")) {
            ++fuelBuys_;
            char b[80];
            std::snprintf(b, sizeof b, "fuel bought at %.0f", before);
            Say(b);
        }
        return;
    }
    if (Press("GameHandler.ClosePassengerList")) return Say("passenger list accepted");
    if (Press("PassengerRandom.PosResponse")) {
        ++requests_;
        return Say("request answered");
    }
    if (Shown(gh.ActivityPanel) && Press("GameHandler.ActiveAgain")) {
        ++activities_;
        return Say("activity completed");
    }
    if (mode_.career && !jobTaken_ && jobPressed_ && !Shown(gh.RoutePanel)) {
        // The card took: the save now holds the destination and the pay.
        jobTaken_ = true;
        SaveLoadManager::LoadGame();
        int s2 = SaveData::Instance->sat2;
        const CareerMap& map = TheCareerMap();
        Say("job taken to " + (s2 >= 0 && s2 < map.StationCount() ? map.stations[size_t(s2)].id : std::string("?")) + " for " +
            std::to_string(SaveData::Instance->routeReward) + " coins");
    }
    if (mode_.career && Shown(gh.RoutePanel) && !jobTaken_) {
        // The card with the shortest drive to another station.
        std::string card = "@TakeJob.ButtonClicked";
#ifdef BUSWAY_BOT_JOBS
        float shortest = std::numeric_limits<float>::max();
        for (TakeJob* job : engine::FindObjectsOfType<TakeJob>(false)) {
            if (job->id == SaveData::Instance->sat1) continue;
            float len = PathLength(content::CareerRoutePath(SaveData::Instance->sat1, job->id));
            if (len <= 0.0f || len >= shortest) continue;
            shortest = len;
            card = engine::PathOf(job->gameObject());
        }
        if (shortest == std::numeric_limits<float>::max()) return Waiting("a job card to another station");
#endif
        if (engine::PressButton(card).empty()) {
            nextPress_ = now + 2.0;
            if (jobPressed_) Waiting("the job card to respond");
            jobPressed_ = true;
        } else {
            Waiting("a job card");
        }
        return;
    }
    // The engine: started by the bus check, stopped at a fuel station. Restart it once the
    // driving panel is up and nothing else is going on.
    bool quiet = Shown(gh.GameplayPanel) && !Shown(gh.BusCheckPanel) && !Shown(gh.FuelEndPanel) && !gh.doorOpen &&
                 !atStop_;
    if (!v.engineRunning && quiet) {
        if (engineOffSince_ < 0) engineOffSince_ = now;
        if (now - engineOffSince_ > 2.0 && now - lastEnginePress_ > 3.0 && Press("GameHandler.StartEngine")) {
            lastEnginePress_ = now;
            engineOffSince_ = -1.0;
        }
    } else {
        engineOffSince_ = -1.0;
    }
}

// Brakes a moving bus; a standing one is left alone, since the brake held at a standstill
// would put an automatic gearbox into reverse.
void Autopilot::Stand(VehicleController& v) { Hold(v, Pedals{0, v.speed > 0.5f ? 1.0f : 0.0f, 0}); }

void Autopilot::Hold(VehicleController& v, const Pedals& p) {
    using C = VehicleController::Control;
    // Renewed every frame; a little longer than a frame so a slow frame does not drop it.
    v.HoldInput(C::Gas, p.gas, 0.1f);
    v.HoldInput(C::Brake, p.brake, 0.1f);
    v.HoldInput(C::Steer, p.steer, 0.1f);
}

bool Autopilot::PlanCourtesy(GameHandler& gh, VehicleController& v) {
    double now = engine::Time::unscaledTime;
    if (haveRoute_ && now < nextPlan_) return true;
    nextPlan_ = now + 1.0;
    Vector3 pos = v.transform()->position(), fwd = v.transform()->forward();
    // The stop being driven to stays the goal while its zone is there; otherwise the stop
    // nearest by road, else the final station once it opens.
    std::vector<Vector3> pts;
    Vector3 goal(0.0f);
    bool final = false, found = false;
    bool keep = false;
    float bestLen = std::numeric_limits<float>::max();
    auto consider = [&](engine::Transform* t, Vector3 dir) {
        Vector3 p = t->position();
        if (haveRoute_ && glm::length(Flat(p - routeGoal_)) < 1.0f && route_.Track(pos) < 12.0f) {
            keep = found = true;
            goal = p;
            return;
        }
        if (keep) return;
        auto r = RoadRoute(CityRoads(), pos, fwd, p, dir);
        float len = PathLength(r);
        if (r.empty() || len >= bestLen) return;
        pts = std::move(r);
        bestLen = len;
        goal = p;
        found = true;
    };
    // All the stops the level needs are served once the final station opens.
#ifdef BUSWAY_BOT_COURTESY
    CourtesyModeLevels* levels = CourtesyModeLevels::Instance.get();
    if (levels && Shown(levels->finalDestination)) {
        engine::Transform* t = &levels->finalDestination->transform();
        consider(t, t->forward());
        final = found;
    }
#endif
#ifdef BUSWAY_BOT_STOPS
    if (!final)
        for (CityBusStopPickUp* z : engine::FindObjectsOfType<CityBusStopPickUp>(false)) {
            engine::Transform* t = z->transform();
            consider(t, t->parent() ? t->parent()->forward() : t->forward());
        }
#endif
    if (!found) {
        haveRoute_ = false;
        Waiting(stopsReached_ ? "the final station to open" : "the level's stops");
        return false;
    }
    (void)gh;
    if (keep && final == routeFinal_) return true;
    if (final && pts.size() >= 2) {
        // The arrival zone lies in a bay beside the road's end: the last stretch leaves the lane
        // for the zone's centre.
        Vector3 dir = Flat(pts.back() - pts[pts.size() - 2]);
        if (glm::length(dir) > 1e-3f) dir = glm::normalize(dir);
        float total = PathLength(pts), run = 0.0f;
        std::vector<Vector3> cut{pts[0]};
        for (size_t i = 1; i < pts.size(); ++i) {
            run += glm::length(Flat(pts[i] - pts[i - 1]));
            if (run > total - 35.0f) break;
            cut.push_back(pts[i]);
        }
        cut.push_back(goal - dir * 16.0f);
        cut.push_back(goal - dir * 6.0f);
        cut.push_back(goal + dir * 2.0f);
        pts = std::move(cut);
    }
    route_.SetPath(std::move(pts));
    route_.Track(pos);
    routeGoal_ = goal;
    routeFinal_ = final;
    haveRoute_ = true;
    if (final && !finalSaid_) {
        finalSaid_ = true;
        Say("heading for the final station");
    }
    return true;
}

// Lights, limits and traffic ahead: the speed allowed now, and a nearer stop point if one
// applies. The route's tracked point is where the bus is.
float Autopilot::Constraints(VehicleController& v, float& stopAt) {
    GameHandler* gh = GameHandler::Instance.get();
    float cap = mode_.career ? 65.0f : 50.0f;
    float at = route_.along();
    reason_.clear();
    // Half the bus ahead of its middle.
    const float front = 6.5f;
    auto ahead = [&](engine::Transform* t, float maxLateral, float& s) {
        float lat = 0.0f;
        Vector3 d;
        float a = route_.Project(t->position(), &lat, &d);
        if (std::fabs(lat) > maxLateral || glm::dot(Flat(t->forward()), d) < 0.5f) return false;
        s = a - at;
        return true;
    };
    if (gh && gh->startTrackingSpeed) cap = std::min(cap, float(gh->currentSpeedLimit) - 6.0f);
    for (StartCheckingSppedLimit* z : engine::FindObjectsOfType<StartCheckingSppedLimit>(false)) {
        float s = 0.0f;
        if (!ahead(z->transform(), 9.0f, s) || s < -5.0f || s > 200.0f) continue;
        float limit = std::max(10.0f, float(z->speedLimit) - 6.0f) / 3.6f;
        cap = std::min(cap, 3.6f * std::sqrt(limit * limit + 2.0f * route_.braking * std::max(0.0f, s - front - 5.0f)));
    }
    for (TrafficLightStatus* l : engine::FindObjectsOfType<TrafficLightStatus>(false)) {
        if (l->alwaysGreen || l->oneTime) continue;
        bool stopLamp = Shown(l->Red) || Shown(l->Yellow);
        float s = 0.0f;
        if (!stopLamp || !ahead(l->transform(), 5.0f, s) || s > 90.0f || s < -6.0f) continue;
        // Wait short of the line; a bus already on it stays there until green.
        stopAt = std::min(stopAt, std::max(at, at + s - front - 3.0f));
        reason_ = "light";
    }
    // Traffic: other vehicles on the route ahead, in the bus's lane or crossing it.
    double now = engine::Time::unscaledTime;
    bool blocked = false;
    float stuckAhead = 0.0f;
    float vm = v.speed / 3.6f;
    float reach = 12.0f + vm * vm / (2.0f * route_.braking) + vm;
    if (now >= ignoreTrafficUntil_) {
        for (VehicleController* car : engine::FindObjectsOfType<VehicleController>(false)) {
            if (car == &v) continue;
            Vector3 cp = car->transform()->position();
            if (glm::length(Flat(cp - v.transform()->position())) > reach + front + 10.0f) continue;
            float lat = 0.0f;
            Vector3 d;
            float a = route_.Project(cp, &lat, &d);
            float s = a - at - front;
            if (s < -2.0f || s > reach) continue;
            float along = glm::dot(Flat(car->transform()->forward()), d);
            // Same way: keep behind it. Across: only one already on the lane counts; one that
            // stands at the edge of the lane is waiting for the bus to pass.
            float width = std::fabs(along) > 0.7f ? 2.4f : (car->speed < 1.0f ? 1.8f : 3.0f);
            bool inLane = std::fabs(lat) < width;
            if (!inLane) continue;
            stopAt = std::min(stopAt, at + std::max(0.0f, s - 4.0f));
            reason_ = "car " + engine::PathOf(car->gameObject());
            blocked = true;
            // A car waiting at a light or in a queue is waited for; one that has stood long for
            // no light is stuck (or waits on the bus itself).
            if (auto* tc = car->GetComponent<engine::TrafficCar>()) stuckAhead = std::max(stuckAhead, tc->standing);
            else stuckAhead = 1e9f;
        }
    }
    // Traffic that stands in the way for long (stuck, or waiting on the bus itself): nudge on
    // slowly for a while, as a driver edging round it would.
    if (blocked && v.speed < 1.0f) {
        if (blockedSince_ < 0) blockedSince_ = now;
        if (now - blockedSince_ > 5.0 && stuckAhead > 12.0f) {
            Say("edging past the traffic ahead");
            ignoreTrafficUntil_ = now + 7.0;
            blockedSince_ = -1.0;
        }
    } else if (!blocked) {
        blockedSince_ = -1.0;
    }
    // Edging past: round it on the left, slowly.
    route_.aimOffset = now < ignoreTrafficUntil_ ? -3.5f : 0.0f;
    if (now < ignoreTrafficUntil_) cap = std::min(cap, 12.0f);
    return std::max(cap, 5.0f);
}

void Autopilot::Drive(GameHandler& gh, VehicleController& v) {
    double now = engine::Time::unscaledTime;
    engine::Rigidbody* rb = v.rigid();
    bool frozen = rb && rb->isKinematic();
    bool prompt = Shown(gh.InstructionPanel) && gh.InstructionText && gh.InstructionText->text == kDoorPrompt;
    bool atEnd = gh.ReachedLevelPassArea;
    // At a stop (or the destination): stand, open the door, let the game board and close.
    if (frozen || prompt || gh.doorOpen || (atEnd && v.speed < 5.0f)) {
        if (!atStop_) {
            atStop_ = true;
            stopSince_ = now;
            if (prompt || atEnd || frozen) {
                ++stopsReached_;
                Say(atEnd ? "at the destination" : "stop reached (" + std::to_string(stopsReached_) + ")");
            }
        }
        Stand(v);
        if (!gh.doorOpen && (prompt || atEnd) && v.speed < 5.0f && now - stopSince_ > 1.0 && now - lastDoorPress_ > 4.0 &&
            now >= nextPress_) {
            if (Press("GameHandler.Door")) {
                lastDoorPress_ = now;
                Say("door opened");
            }
        }
        return;
    }
    if (atStop_) {
        atStop_ = false;
        haveRoute_ = false;  // plan afresh from where the stop left the bus
        if (stopSeated_ > 0) Say("passengers seated " + std::to_string(stopSeated_) + " (" + std::to_string(seated_) + " in all)");
        stopSeated_ = 0;
        Say("leaving the stop");
    }
    if (!v.engineRunning || !Shown(gh.GameplayPanel)) {
        Stand(v);
        return Waiting(v.engineRunning ? "the driving panel" : "the engine");
    }

    if (mode_.career) {
        if (!jobTaken_) return Waiting("a job");
        if (!haveRoute_) {
            int s1 = SaveData::Instance->sat1, s2 = SaveData::Instance->sat2;
            auto pts = content::CareerRoutePath(s1, s2);
            if (pts.empty()) return Waiting("a route from station " + std::to_string(s1));
            // The road ends at the terminal; the arrival zone lies on the way in, across the
            // carriageway's middle. The last stretch leads through its centre.
            arrivalAt_ = -1.0f;
            std::string path = "GameHandler/Station/Station" + std::to_string(s2) + "/DestinationPoint";
            if (GameObject* dest = FindAny(path); dest && dest->activeInHierarchy()) {
                engine::Transform* z = dest->transform().childCount() ? dest->transform().GetChild(0) : &dest->transform();
                RouteFollower whole;
                whole.SetPath(pts);
                float a = whole.Project(z->position());
                std::vector<Vector3> cut;
                for (const Vector3& p : pts)
                    if (whole.Project(p) < a - 45.0f) cut.push_back(p);
                Vector3 in;
                whole.PointAt(a, &in);
                cut.push_back(z->position() - in * 15.0f);
                cut.push_back(z->position());
                cut.push_back(z->position() + in * 15.0f);
                pts = std::move(cut);
                whole.SetPath(pts);
                arrivalAt_ = whole.Project(z->position()) + 2.0f;
            }
            route_.SetPath(std::move(pts));
            route_.Track(v.transform()->position());
            routeFinal_ = true;
            haveRoute_ = true;
            Say("route of " + std::to_string(int(route_.length())) + " m");
        }
    } else if (!PlanCourtesy(gh, v)) {
        Stand(v);
        return;
    }

    // Backing off whatever holds the bus: reverse gear, a few metres back with the wheels
    // turned the other way, then forward again.
    if (now < backUpUntil_) {
        if (v.currentGear >= 0 && !v.changingGear) {
            Stand(v);
            if (now - lastGearPress_ > 1.5 && now >= nextPress_ && Press("GearSystem.Gear")) lastGearPress_ = now;
            return;
        }
        Hold(v, Pedals{v.speed < 6.0f ? 0.5f : 0.0f, 0.0f, -backUpSteer_});
        return;
    }
    // The gear lever: back to forward if the bus stands in reverse.
    if (v.currentGear < 0 && !v.changingGear && v.speed < 2.0f) {
        Stand(v);
        if (now - lastGearPress_ > 1.5 && now >= nextPress_ && Press("GearSystem.Gear")) {
            lastGearPress_ = now;
            Say("gear lever pressed");
        }
        return;
    }

    DriverPose pose;
    pose.position = v.transform()->position();
    pose.forward = v.transform()->forward();
    pose.right = v.transform()->right();
    pose.speed = v.speed;
    route_.Track(pose.position);
    // Drive into a stop's zone, which holds the bus; a final route ends on its arrival.
    float stopAt = routeFinal_ ? route_.length() : route_.length() + 5.0f;
    if (mode_.career && arrivalAt_ >= 0.0f) stopAt = std::min(stopAt, arrivalAt_);
    float cap = Constraints(v, stopAt);
    Pedals p = route_.Drive(pose, Geometry(v), cap, stopAt);
    Hold(v, p);
    if (std::getenv("BUSWAY_BOT_DEBUG") && std::fmod(now, 2.0) < 1.0 / 60.0) {
        Vector3 q = pose.position;
        std::fprintf(stderr, "dbg t=%.1f pos=%.1f,%.1f spd=%.1f along=%.1f/%.1f cap=%.1f stop=%.1f gas=%.2f br=%.2f st=%.2f %s\n", now,
                     q.x, q.z, v.speed, route_.along(), route_.length(), cap, stopAt, p.gas, p.brake, p.steer, reason_.c_str());
    }

    // A bus that stands with the gas down for long is stuck against something.
    if (p.gas > 0.3f && v.speed < 1.0f) {
        if (stuckSince_ < 0) stuckSince_ = now;
        if (now - stuckSince_ > 8.0) {
            Say("stuck: backing off");
            backUpUntil_ = now + 6.0;
            backUpSteer_ = p.steer;
            haveRoute_ = false;
            stuckSince_ = -1.0;
        }
    } else {
        stuckSince_ = -1.0;
    }
    float endAt = mode_.career && arrivalAt_ >= 0.0f ? arrivalAt_ : route_.length();
    if (routeFinal_ && endAt - route_.along() < 2.0f && v.speed < 1.0f && !gh.ReachedLevelPassArea)
        Waiting("the arrival zone");
}

void Autopilot::Finish(bool passed) {
    done_ = true;
    exitCode_ = passed ? 0 : 1;
    outcome_ = passed ? "passed" : "failed";
    if (auto* v = VehicleController::activePlayerVehicle.get()) v->ClearScriptedInput();
    Summary();
}

void Autopilot::GiveUp(double seconds) {
    if (done_) return;
    char b[96];
    std::snprintf(b, sizeof b, "gave up after %.0f simulated seconds", seconds);
    Say(b);
    if (!waiting_.empty()) Say("was waiting for " + waiting_);
    outcome_ = "gave up";
    exitCode_ = 1;
    done_ = true;
    Summary();
}

void Autopilot::Summary() {
    int c = Coins();
    char b[256];
    std::snprintf(b, sizeof b,
                  "summary: %s; stops %d, passengers seated %d, requests %d, activities %d, fuel %d; coins %d (%+d); "
                  "%.0f s",
                  outcome_.c_str(), stopsReached_, seated_, requests_, activities_, fuelBuys_, c,
                  startCoins_ < 0 ? 0 : c - startCoins_, engine::Time::unscaledTime);
    Say(b);
}

}  // namespace busway::app
