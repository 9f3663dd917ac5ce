#include "engine/traffic/TrafficSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleFactory.h"

namespace engine {

namespace {
float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
Vector3 FlatDir(Vector3 v) {
    v.y = 0.0f;
    float l = glm::length(v);
    return l > 1e-5f ? v / l : Vector3(0, 0, 1);
}
constexpr float kFar = 1e9f;
// BUSWAY_TRAFFIC_DEBUG=1: mutual waits broken, long stands and what stands, to standard error.
bool Debug() {
    static const bool on = std::getenv("BUSWAY_TRAFFIC_DEBUG") != nullptr;
    return on;
}
constexpr float kStand = 1.0f / 3.6f;  // below 1 km/h a car stands
constexpr float kBrake = 3.0f;         // m/s², comfortable braking the plans allow for
constexpr float kLateral = 2.2f;       // m/s² in curves
constexpr float kAccel = 2.0f;         // m/s², a kinematic car's pull away
constexpr float kHardBrake = 8.0f;     // m/s², the most a kinematic car brakes
constexpr float kBackOutAfter = 3.0f;  // s a knocked car stands stuck before it backs out
constexpr int kBackOutTries = 3;       // then it may be towed away out of sight
constexpr float kPathWidth = 2.4f;     // paths nearer than this cross (two car widths and room)

// What set a car's speed.
enum Bind { kLimit, kLeader, kRed, kClosed, kJunction, kObstacle };

// The speed that still lets a car stop `room` metres on.
float StopSpeed(float room) { return room <= 0.0f ? 0.0f : std::sqrt(2.0f * kBrake * room); }

// Gipps' safe speed behind a car going vLead, `gap` metres of room beyond the standstill gap.
float FollowSpeed(float gap, float vLead, float headway) {
    float bt = kBrake * headway;
    return std::max(0.0f, -bt + std::sqrt(bt * bt + vLead * vLead + 2.0f * kBrake * std::max(0.0f, gap)));
}

int Rank(int turn) {
    switch (turn) {
        case 0: return 3;   // straight on
        case 1: return 2;   // to the kerb side
        case -1: return 1;  // across the oncoming lanes
        default: return 0;  // turning back
    }
}

void Measure(TrafficPath& p) {
    size_t n = p.points.size();
    p.at.assign(n, 0.0f);
    for (size_t i = 1; i < n; ++i) p.at[i] = p.at[i - 1] + Flat(p.points[i], p.points[i - 1]);
    p.length = n ? p.at[n - 1] : 0.0f;
    // The speed each point's bend allows: radius from the turn over the two segments.
    p.maxSpeed.assign(n, 40.0f);
    for (size_t i = 1; i + 1 < n; ++i) {
        Vector3 a = FlatDir(p.points[i] - p.points[i - 1]), b = FlatDir(p.points[i + 1] - p.points[i]);
        float ang = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
        if (ang < 1e-3f) continue;
        float seg = 0.5f * (p.at[i + 1] - p.at[i - 1]);
        float radius = seg / ang;
        p.maxSpeed[i] = std::clamp(std::sqrt(kLateral * radius), 2.5f, 40.0f);
    }
}

std::vector<Vector3> Bezier(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, int n) {
    std::vector<Vector3> out;
    for (int i = 0; i <= n; ++i) {
        float t = float(i) / float(n), u = 1.0f - t;
        out.push_back(p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t));
    }
    return out;
}

Vector3 BusCenter(VehicleController* bus, Vector3* half, Quaternion* rot) {
    Transform* t = bus->transform();
    *rot = t->rotation();
    Vector3 c = t->position();
    *half = Vector3(1.3f, 1.5f, 6.0f);
    if (auto* box = bus->GetComponent<BoxCollider>()) {
        *half = box->size() * 0.5f;
        c += *rot * box->center();
    }
    return c;
}

// Whether p is within the box (centre, half size, rotation) grown by `grow` sideways and
// `growLong` lengthways.
bool InBox(Vector3 p, Vector3 c, Vector3 half, Quaternion rot, float grow, float growLong) {
    Vector3 l = glm::inverse(rot) * (p - c);
    return std::fabs(l.x) < half.x + grow && std::fabs(l.z) < half.z + growLong;
}
}  // namespace

TrafficSystem::TrafficSystem() = default;
TrafficSystem::~TrafficSystem() = default;

void TrafficSystem::Awake() {
    Instance = this;
    if (!seeded_) {
        // The traffic's own stream, seeded once from the game's generator: --seed replays it,
        // and other systems drawing numbers in between do not shift it.
        rng_.seed(Random::generator()());
        seeded_ = true;
    }
}

void TrafficSystem::OnDestroy() {
    if (Instance.get() == this) Instance.reset();
}

int TrafficSystem::RandomInt(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(rng_); }

void TrafficSystem::SetLanes(std::vector<TrafficLane> lanes) {
    for (TrafficCar* c : std::vector<TrafficCar*>(active_)) Despawn(c);
    lanes_ = std::move(lanes);
    disabled_.assign(lanes_.size(), {});
    red_.assign(lanes_.size(), {});
    for (size_t i = 0; i < lanes_.size(); ++i) {
        disabled_[i].assign(lanes_[i].points.size(), 0);
        red_[i].assign(lanes_[i].points.size(), 0);
    }
    for (auto& s : stopLines_)
        if (s.red && s.lane < int(red_.size()) && s.point < int(red_[size_t(s.lane)].size())) red_[size_t(s.lane)][size_t(s.point)] = 1;
    BuildPaths();
}

// Lanes, then one connector per (lane, next lane): a curve from the lane's end along its
// heading to the next lane's start along its heading. Junctions are the groups of lane ends and
// starts the connectors join.
void TrafficSystem::BuildPaths() {
    paths_.clear();
    laneConnector_.assign(lanes_.size(), {});
    for (size_t i = 0; i < lanes_.size(); ++i) {
        TrafficPath p;
        p.points = lanes_[i].points;
        p.limit = lanes_[i].speedLimit / 3.6f;
        p.lane = int(i);
        Measure(p);
        paths_.push_back(std::move(p));
    }
    // Union-find over lane ends (2i) and starts (2i + 1).
    std::vector<int> parent(lanes_.size() * 2);
    std::iota(parent.begin(), parent.end(), 0);
    std::function<int(int)> find = [&](int x) { return parent[size_t(x)] == x ? x : parent[size_t(x)] = find(parent[size_t(x)]); };
    for (size_t i = 0; i < lanes_.size(); ++i)
        for (int n : lanes_[i].next)
            if (n >= 0 && n < int(lanes_.size())) parent[size_t(find(int(2 * i)))] = find(2 * n + 1);
    std::vector<int> junctionOf(parent.size(), -1);
    junctions_ = 0;
    for (size_t i = 0; i < lanes_.size(); ++i) {
        const auto& a = lanes_[i];
        laneConnector_[i].assign(a.next.size(), -1);
        if (a.points.size() < 2) continue;
        for (size_t k = 0; k < a.next.size(); ++k) {
            int n = a.next[k];
            if (n < 0 || n >= int(lanes_.size()) || lanes_[size_t(n)].points.size() < 2) continue;
            const auto& b = lanes_[size_t(n)];
            Vector3 p0 = a.points.back(), p3 = b.points.front();
            Vector3 da = FlatDir(a.points.back() - a.points[a.points.size() - 2]);
            Vector3 db = FlatDir(b.points[1] - b.points[0]);
            float chord = Flat(p0, p3);
            TrafficPath c;
            c.from = int(i);
            c.to = n;
            c.limit = std::min(a.speedLimit, b.speedLimit) / 3.6f;
            float dot = glm::dot(da, db), cross = da.z * db.x - da.x * db.z;
            c.turn = dot < -0.7f ? 2 : dot > 0.866f ? 0 : (cross > 0 ? 1 : -1);
            if (chord < 0.3f) {
                c.points = {p0, p0 + da * 0.3f};
            } else {
                float k = c.turn == 2 ? std::max(chord, 5.0f) * 0.7f : chord * 0.38f;
                int steps = std::clamp(int(chord / 1.5f), 4, 40);
                c.points = Bezier(p0, p0 + da * k, p3 - db * k, p3, steps);
            }
            Measure(c);
            int root = find(int(2 * i));
            if (junctionOf[size_t(root)] < 0) junctionOf[size_t(root)] = junctions_++;
            c.junction = junctionOf[size_t(root)];
            c.out = {n};
            laneConnector_[i][k] = int(paths_.size());
            paths_[i].out.push_back(int(paths_.size()));
            paths_[i].junction = c.junction;
            paths_.push_back(std::move(c));
        }
    }
    junctionConnectors_.assign(size_t(junctions_), {});
    for (size_t p = lanes_.size(); p < paths_.size(); ++p) junctionConnectors_[size_t(paths_[p].junction)].push_back(int(p));
    BuildFoes();
    onPath_.assign(paths_.size(), {});
}

// Connectors of one junction that come within kPathWidth of each other, with the stretches
// where they do, and which of the two has the right of way.
void TrafficSystem::BuildFoes() {
    auto samples = [](const TrafficPath& p) {
        std::vector<std::pair<float, Vector3>> out;
        float step = 0.5f;
        for (float s = 0.0f; s < p.length; s += step) out.push_back({s, Vector3()});
        out.push_back({p.length, Vector3()});
        return out;
    };
    for (auto& list : junctionConnectors_) {
        std::vector<std::vector<std::pair<float, Vector3>>> pts;
        for (int id : list) {
            auto s = samples(paths_[size_t(id)]);
            for (auto& q : s) q.second = PointAt(id, q.first);
            pts.push_back(std::move(s));
        }
        for (size_t x = 0; x < list.size(); ++x)
            for (size_t y = x + 1; y < list.size(); ++y) {
                TrafficPath& A = paths_[size_t(list[x])];
                TrafficPath& B = paths_[size_t(list[y])];
                if (A.from == B.from && A.to == B.to) continue;
                float aLo = kFar, aHi = -kFar, bLo = kFar, bHi = -kFar;
                const float w2 = kPathWidth * kPathWidth;
                for (auto& [sa, pa] : pts[x])
                    for (auto& [sb, pb] : pts[y]) {
                        float dx = pa.x - pb.x, dz = pa.z - pb.z;
                        if (dx * dx + dz * dz >= w2) continue;
                        aLo = std::min(aLo, sa), aHi = std::max(aHi, sa);
                        bLo = std::min(bLo, sb), bHi = std::max(bHi, sb);
                    }
                if (aHi < aLo) continue;
                bool sameStart = A.from == B.from;
                bool bMajor = false;
                if (!sameStart) {
                    int ra = Rank(A.turn), rb = Rank(B.turn);
                    if (ra != rb) bMajor = rb > ra;
                    else if (std::fabs(A.limit - B.limit) > 0.3f) bMajor = paths_[size_t(B.from)].limit > paths_[size_t(A.from)].limit;
                    else {
                        Vector3 dA = FlatDir(A.points[1] - A.points[0]), dB = FlatDir(B.points[1] - B.points[0]);
                        float cy = dA.z * dB.x - dA.x * dB.z;
                        if (cy < -0.3f) bMajor = true;        // B comes from A's right
                        else if (cy > 0.3f) bMajor = false;  // A comes from B's right
                        else bMajor = list[y] < list[x];
                    }
                }
                A.foes.push_back({list[y], aLo, aHi, bLo, bHi, bMajor, sameStart});
                B.foes.push_back({list[x], bLo, bHi, aLo, aHi, !bMajor && !sameStart, sameStart});
            }
    }
}

Vector3 TrafficSystem::PointAt(int path, float s, Vector3* dir) const {
    const TrafficPath& p = paths_[size_t(path)];
    const auto& pts = p.points;
    if (pts.size() < 2) {
        if (dir) *dir = Vector3(0, 0, 1);
        return pts.empty() ? Vector3(0.0f) : pts[0];
    }
    s = std::clamp(s, 0.0f, p.length);
    size_t i = size_t(std::upper_bound(p.at.begin(), p.at.end(), s) - p.at.begin());
    i = std::clamp<size_t>(i, 1, pts.size() - 1);
    float seg = p.at[i] - p.at[i - 1];
    float t = seg > 1e-5f ? (s - p.at[i - 1]) / seg : 0.0f;
    if (dir) *dir = FlatDir(pts[i] - pts[i - 1]);
    return pts[i - 1] + (pts[i] - pts[i - 1]) * t;
}

float TrafficSystem::Project(int path, Vector3 q, float guess, float* lateral) const {
    const TrafficPath& p = paths_[size_t(path)];
    const auto& pts = p.points;
    if (pts.size() < 2) {
        if (lateral) *lateral = 0.0f;
        return 0.0f;
    }
    // Segments within reach of the guess; all of them when the guess is far off.
    float best = kFar, bestS = 0.0f, bestLat = 0.0f;
    for (size_t i = 1; i < pts.size(); ++i) {
        if (guess >= 0.0f && (p.at[i] < guess - 25.0f || p.at[i - 1] > guess + 25.0f)) continue;
        Vector3 a = pts[i - 1], b = pts[i], ab = b - a;
        ab.y = 0;
        float len2 = glm::dot(ab, ab);
        Vector3 ap(q.x - a.x, 0, q.z - a.z);
        float t = len2 > 1e-8f ? std::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
        Vector3 foot = Vector3(a.x, 0, a.z) + ab * t;
        float d = Flat(q, foot);
        if (d < best) {
            best = d;
            bestS = p.at[i - 1] + (p.at[i] - p.at[i - 1]) * t;
            Vector3 dir = FlatDir(ab);
            Vector3 right(dir.z, 0, -dir.x);
            bestLat = glm::dot(Vector3(q.x - foot.x, 0, q.z - foot.z), right);
        }
    }
    if (best >= kFar && guess >= 0.0f) return Project(path, q, -1.0f, lateral);
    // Past either end: the distance goes on along the end segments.
    if (bestS >= p.length - 1e-3f) {
        Vector3 d = FlatDir(pts.back() - pts[pts.size() - 2]);
        bestS = p.length + std::max(0.0f, glm::dot(Vector3(q.x - pts.back().x, 0, q.z - pts.back().z), d));
    } else if (bestS <= 1e-3f) {
        Vector3 d = FlatDir(pts[1] - pts[0]);
        bestS = std::min(0.0f, glm::dot(Vector3(q.x - pts[0].x, 0, q.z - pts[0].z), d));
    }
    if (lateral) *lateral = bestLat;
    return bestS;
}

void TrafficSystem::SetDensity(int n) { density_ = std::max(0, n); }

int TrafficSystem::AddStopLine(int laneIndex, int pointIndex) {
    stopLines_.push_back({laneIndex, pointIndex, false});
    return int(stopLines_.size()) - 1;
}

void TrafficSystem::SetStopLineRed(int id, bool red) {
    if (id < 0 || id >= int(stopLines_.size())) return;
    auto& s = stopLines_[size_t(id)];
    s.red = red;
    if (s.lane < 0 || s.lane >= int(red_.size()) || s.point < 0 || s.point >= int(red_[size_t(s.lane)].size())) return;
    // Several lines may share a point: it is red while any of them is.
    bool any = false;
    for (auto& o : stopLines_)
        if (o.lane == s.lane && o.point == s.point && o.red) any = true;
    red_[size_t(s.lane)][size_t(s.point)] = any;
}

bool TrafficSystem::IsStopLineRed(int id) const { return id >= 0 && id < int(stopLines_.size()) && stopLines_[size_t(id)].red; }

bool TrafficSystem::Red(int lane, int point) const {
    return lane >= 0 && lane < int(red_.size()) && point >= 0 && point < int(red_[size_t(lane)].size()) && red_[size_t(lane)][size_t(point)];
}

void TrafficSystem::DisableWaypointsInRadius(Vector3 pos, float radius) {
    for (size_t l = 0; l < lanes_.size(); ++l)
        for (size_t i = 0; i < lanes_[l].points.size(); ++i)
            if (Flat(lanes_[l].points[i], pos) <= radius) disabled_[l][i] = 1;
}

void TrafficSystem::EnableAllWaypoints() {
    for (auto& d : disabled_) std::fill(d.begin(), d.end(), 0);
}

bool TrafficSystem::IsWaypointDisabled(int lane, int point) const {
    return lane >= 0 && lane < int(disabled_.size()) && point >= 0 && point < int(disabled_[size_t(lane)].size()) &&
           disabled_[size_t(lane)][size_t(point)];
}

void TrafficSystem::ClearTrafficInRadius(Vector3 pos, float radius) {
    for (TrafficCar* c : std::vector<TrafficCar*>(active_))
        if (Flat(c->transform()->position(), pos) <= radius) Despawn(c);
}

int TrafficSystem::movingCount() const {
    int n = 0;
    for (TrafficCar* c : active_)
        if (c->speed >= kStand) ++n;
    return n;
}

int TrafficSystem::stuckCount(float seconds) const {
    int n = 0;
    for (TrafficCar* c : active_)
        if (c->standing > seconds) ++n;
    return n;
}

int TrafficSystem::kinematicCount() const {
    int n = 0;
    for (TrafficCar* c : active_)
        if (c->kinematic) ++n;
    return n;
}

int TrafficSystem::PickNext(int lane) {
    if (lane < 0 || lane >= int(lanes_.size())) return -1;
    const auto& next = lanes_[size_t(lane)].next;
    if (next.empty()) return -1;
    std::vector<int> open;
    for (int n : next)
        if (n >= 0 && n < int(lanes_.size()) && !lanes_[size_t(n)].points.empty() && !IsWaypointDisabled(n, 0)) open.push_back(n);
    const auto& from = open.empty() ? next : open;
    return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(rng_)];
}

int TrafficSystem::PickPathAfter(int path) {
    if (path < 0 || path >= int(paths_.size())) return -1;
    const TrafficPath& p = paths_[size_t(path)];
    if (p.connector()) return p.out.empty() ? -1 : p.out[0];
    int n = PickNext(p.lane);
    if (n < 0) return -1;
    const auto& next = lanes_[size_t(p.lane)].next;
    for (size_t k = 0; k < next.size(); ++k)
        if (next[k] == n) return laneConnector_[size_t(p.lane)][k];
    return -1;
}

GameObject* TrafficSystem::NewCar() {
    GameObject* go = CreateVehicle(VehicleBlueprint::Car(), {0, -1000, 0});
    go->name = "TrafficCar";
    go->tag = "Traffic";
    auto* vc = go->GetComponent<VehicleController>();
    vc->externalController = true;
    vc->useFuel = false;
    vc->semiAutomaticGear = true;  // never backs up on its own
    auto* car = go->AddComponent<TrafficCar>();
    car->system = this;
    car->id = int(pool_.size());
    if (auto* box = go->GetComponent<BoxCollider>()) {
        car->halfLength = box->size().z * 0.5f;
        car->halfWidth = box->size().x * 0.5f;
    }
    if (decorate) decorate(go);
    pool_.push_back(car);
    return go;
}

void TrafficSystem::Despawn(TrafficCar* c) {
    if (!c) return;
    c->active = false;
    c->granted = -1;
    c->gameObject()->SetActive(false);
    std::erase(active_, c);
    for (TrafficCar* o : active_)
        if (o->waitFor == c) o->waitFor = nullptr;
}

TrafficCar* TrafficSystem::SpawnOnPath(int path, float along, float speedKmh) {
    if (path < 0 || path >= int(paths_.size()) || paths_[size_t(path)].points.size() < 2) return nullptr;
    TrafficCar* car = nullptr;
    for (auto& r : pool_)
        if (TrafficCar* c = r.get(); c && !c->active) {
            car = c;
            break;
        }
    if (!car) {
        if (int(pool_.size()) >= maxCars) return nullptr;
        car = NewCar()->GetComponent<TrafficCar>();
    }
    car->cruiseFactor = std::uniform_real_distribution<float>(0.75f, 1.05f)(rng_);
    car->PlaceOnPath(path, along, speedKmh);
    return car;
}

TrafficCar* TrafficSystem::SpawnCar(int lane, int point, float speedKmh) {
    if (lane < 0 || lane >= int(lanes_.size()) || lanes_[size_t(lane)].points.size() < 2) return nullptr;
    point = std::clamp(point, 0, int(lanes_[size_t(lane)].points.size()) - 2);
    return SpawnOnPath(lane, paths_[size_t(lane)].at[size_t(point)], speedKmh);
}

Vector3 TrafficSystem::Focus() const {
    if (VehicleController* p = VehicleController::activePlayerVehicle.get()) return p->transform()->position();
    return center;
}

bool TrafficSystem::TrySpawnSomewhere(Vector3 around) {
    if (lanes_.empty()) return false;
    std::uniform_int_distribution<size_t> pickLane(0, lanes_.size() - 1);
    VehicleController* player = VehicleController::activePlayerVehicle.get();
    for (int attempt = 0; attempt < 8; ++attempt) {
        size_t l = pickLane(rng_);
        const auto& pts = lanes_[l].points;
        if (pts.size() < 2) continue;
        size_t i = std::uniform_int_distribution<size_t>(0, pts.size() - 2)(rng_);
        Vector3 p = pts[i];
        float d = Flat(p, around);
        if (d < minSpawnDistance || d > maxSpawnDistance) continue;
        if (disabled_[l][i] || disabled_[l][i + 1]) continue;
        bool crowded = player && Flat(player->transform()->position(), p) < minCarSpacing + 6.0f;
        for (TrafficCar* c : active_)
            if (!crowded && Flat(c->transform()->position(), p) < minCarSpacing) crowded = true;
        if (crowded) continue;
        float limit = lanes_[l].speedLimit;
        return SpawnCar(int(l), int(i), limit * 0.6f) != nullptr;
    }
    return false;
}

void TrafficSystem::Recycle() {
    Vector3 f = Focus();
    int target = std::min(maxCars, density_ * carsPerDensity);
    for (TrafficCar* c : std::vector<TrafficCar*>(active_)) {
        Vector3 p = c->transform()->position();
        bool upset = c->transform()->up().y < 0.3f;  // on its side or roof
        if (Flat(p, f) > despawnDistance || upset) Despawn(c);
    }
    // Too many (density lowered): drop the farthest ones that are out of the player's way.
    if (int(active_.size()) > target) {
        auto sorted = active_;
        std::sort(sorted.begin(), sorted.end(), [&](TrafficCar* a, TrafficCar* b) {
            return Flat(a->transform()->position(), f) > Flat(b->transform()->position(), f);
        });
        for (int i = 0; i < int(sorted.size()) - target; ++i)
            if (Flat(sorted[size_t(i)]->transform()->position(), f) > minSpawnDistance) Despawn(sorted[size_t(i)]);
    }
    int have = activeCarCount();
    for (int k = 0; k < 2 && have < target; ++k)
        if (TrySpawnSomewhere(f)) ++have;
}

// --------------------------------------------------------------------------------- the drive

// Moves a car that is past the end of its path on to the next one of its route (picking one
// when the route is empty); false where the way ends.
bool TrafficSystem::NextPath(TrafficCar& c) {
    if (c.route.empty()) {
        int n = PickPathAfter(c.path);
        if (n < 0) return false;
        c.route.push_back(n);
    }
    c.along -= paths_[size_t(c.path)].length;
    if (c.granted == c.path) c.granted = -1;
    c.path = c.route.front();
    c.route.erase(c.route.begin());
    return true;
}

// Where each full car is on its way (kinematic cars know); moves the car on to the next path
// once it is past the end of one.
void TrafficSystem::Locate(TrafficCar& c) {
    if (c.kinematic) {
        // Moved by hand (a test, a scripted scene): take the new place.
        Vector3 p = c.transform()->position();
        if (Flat(p, c.placedAt_) > 0.5f) {
            float lat = 0.0f;
            c.along = Project(c.path, p, -1.0f, &lat);
            c.easeLateral_ = std::clamp(lat, -3.0f, 3.0f);
            c.placedAt_ = p;
        }
    } else {
        float lat = 0.0f;
        c.along = Project(c.path, c.transform()->position(), c.along, &lat);
        c.lateral = lat;
        VehicleController* v = c.vehicle();
        c.speed = v ? std::max(0.0f, v->forwardSpeed() / 3.6f) : 0.0f;
    }
    for (int guard = 0; guard < 6 && c.along > paths_[size_t(c.path)].length && NextPath(c); ++guard) {
        if (!c.kinematic) {
            float lat = 0.0f;
            c.along = std::max(0.0f, Project(c.path, c.transform()->position(), c.along, &lat));
            c.lateral = lat;
        }
    }
    if (c.along < 0.0f && !c.kinematic) c.along = std::max(c.along, -5.0f);
    // Keep enough way ahead to look along.
    float ahead = paths_[size_t(c.path)].length - c.along;
    for (int p : c.route) ahead += paths_[size_t(p)].length;
    while (ahead < 120.0f && c.route.size() < 8) {
        int n = PickPathAfter(c.route.empty() ? c.path : c.route.back());
        if (n < 0) break;
        c.route.push_back(n);
        ahead += paths_[size_t(n)].length;
    }
    // The lane fields the rest of the game reads.
    const TrafficPath& p = paths_[size_t(c.path)];
    c.lane = p.connector() ? p.to : p.lane;
    if (p.connector()) {
        c.point = 0;
    } else {
        size_t i = size_t(std::upper_bound(p.at.begin(), p.at.end(), c.along) - p.at.begin());
        c.point = int(std::min(i, p.points.size() - 1));
    }
    c.nextLane = -1;
    for (int r : c.route)
        if (!paths_[size_t(r)].connector()) {
            c.nextLane = paths_[size_t(r)].lane;
            break;
        }
    if (p.connector()) c.nextLane = p.to;
}

// Rebuilds the cars-by-path lists.
void TrafficSystem::Index() {
    for (auto& l : onPath_) l.clear();
    for (TrafficCar* c : active_) onPath_[size_t(c->path)].push_back(c);
    for (auto& l : onPath_) {
        if (l.size() > 1)
            std::sort(l.begin(), l.end(), [](TrafficCar* a, TrafficCar* b) { return a->along < b->along || (a->along == b->along && a->id < b->id); });
        for (size_t i = 0; i < l.size(); ++i) l[i]->slot_ = int(i);
    }
}

// Distance from the car's middle to the first red line or closed point on its way.
float TrafficSystem::StopAlong(TrafficCar& c, float lookAhead, bool* isLight, bool* closed) {
    *isLight = *closed = false;
    float base = -c.along;  // distance from the car to the start of the path being looked at
    int path = c.path;
    for (size_t k = 0;; ++k) {
        const TrafficPath& p = paths_[size_t(path)];
        if (base > lookAhead) break;
        if (p.connector()) {
            // A connector into a closed lane: stop before the junction.
            if (IsWaypointDisabled(p.to, 0) && base > 0.0f) {
                *closed = true;
                return base;
            }
        } else {
            for (size_t i = 0; i < p.points.size(); ++i) {
                float d = base + p.at[i];
                if (d < -0.5f) continue;
                if (d > lookAhead) break;
                if (disabled_[size_t(p.lane)][i]) {
                    *closed = true;
                    return d;
                }
                if (red_[size_t(p.lane)][i]) {
                    *isLight = true;
                    return d;
                }
            }
        }
        base += p.length;
        if (k >= c.route.size()) break;
        path = c.route[k];
    }
    return kFar;
}

float TrafficSystem::RemainingToStop(TrafficCar& car, float lookAhead, bool* isLight) {
    bool light = false, closed = false;
    float d = StopAlong(car, lookAhead, &light, &closed);
    if (isLight) *isLight = light;
    return d;
}

// Distance along the car's way to the player's bus (or a car knocked off its lane) standing on
// it, from the car's middle.
float TrafficSystem::ObstacleAlong(TrafficCar& c, float lookAhead, TrafficCar** who) {
    *who = nullptr;
    struct Box {
        Vector3 c, half;
        Quaternion rot;
        TrafficCar* car;
    };
    Box boxes[8];
    int n = 0;
    Vector3 me = c.transform()->position();
    if (VehicleController* bus = VehicleController::activePlayerVehicle.get(); bus && bus->isActiveAndEnabled()) {
        Box b;
        b.c = BusCenter(bus, &b.half, &b.rot);
        b.car = nullptr;
        if (Flat(b.c, me) < lookAhead + b.half.z + 5.0f) boxes[n++] = b;
    }
    for (TrafficCar* o : active_) {
        if (n >= 8) break;
        if (o == &c || !o->hit || Flat(o->transform()->position(), me) > lookAhead + 5.0f) continue;
        boxes[n++] = {o->transform()->position() + Vector3(0, 0.9f, 0), Vector3(o->halfWidth, 0.7f, o->halfLength), o->transform()->rotation(), o};
    }
    if (n == 0) return kFar;
    // Walk the way ahead from the car's front.
    float step = 1.5f;
    float base = -c.along;
    int path = c.path;
    for (size_t k = 0;; ++k) {
        const TrafficPath& p = paths_[size_t(path)];
        float s0 = std::max(0.0f, c.halfLength - base);
        for (float s = s0; s <= p.length; s += step) {
            float d = base + s;
            if (d > lookAhead) return kFar;
            Vector3 q = PointAt(path, s);
            for (int b = 0; b < n; ++b) {
                q.y = boxes[b].c.y;
                if (InBox(q, boxes[b].c, boxes[b].half, boxes[b].rot, c.halfWidth + 0.4f, 0.3f)) {
                    *who = boxes[b].car;
                    return d;
                }
            }
        }
        base += p.length;
        if (base > lookAhead || k >= c.route.size()) break;
        path = c.route[k];
    }
    return kFar;
}

// Whether the junction lets the car into `connector` now. A car granted the way goes; the
// others wait at the line. See the header for the rules.
bool TrafficSystem::RequestJunction(TrafficCar& c, int connector, float frontToLine, TrafficCar** blocker) {
    *blocker = nullptr;
    c.exitBlocked_ = false;
    const TrafficPath& C = paths_[size_t(connector)];
    double now = Time::fixedTime;
    float waited = c.waitingSince >= 0.0 ? float(now - c.waitingSince) : 0.0f;
    for (const TrafficPath::Foe& f : C.foes) {
        const TrafficPath& D = paths_[size_t(f.path)];
        if (f.sameStart) continue;  // the car ahead from the same lane is followed, not waited for
        // Cars granted the crossing way or on it, until their back is past the crossing stretch.
        auto onD = [&](TrafficCar* y) {
            float s = y->path == f.path ? y->along : y->path == D.from ? y->along - paths_[size_t(D.from)].length
                                                                       : paths_[size_t(f.path)].length + y->along;
            return s - y->halfLength < f.otherTo + 0.5f;
        };
        for (TrafficCar* y : onPath_[size_t(f.path)])
            if (y != &c && onD(y)) {
                *blocker = y;
                return false;
            }
        for (TrafficCar* y : onPath_[size_t(D.from)])
            if (y != &c && y->granted == f.path && onD(y)) {
                *blocker = y;
                return false;
            }
        // Just out of the junction, its back still in it.
        for (TrafficCar* y : onPath_[size_t(D.to)]) {
            if (y->along - y->halfLength > 0.0f) break;
            if (y != &c && onD(y)) {
                *blocker = y;
                return false;
            }
        }
        const auto& queue = onPath_[size_t(D.from)];
        if (queue.empty()) continue;
        TrafficCar* y = queue.back();  // the first in line there
        // A car that has waited long at that line for the way (not for room, not at red) goes
        // before this one, whoever has the right of way: the longest wait first.
        if (!c.forced && y != &c && y->bind_ == kJunction && !y->exitBlocked_ && !y->atRed && y->waitingSince >= 0.0 &&
            !y->route.empty() && y->route.front() == f.path && now - y->waitingSince > 5.0) {
            double mine = c.waitingSince >= 0.0 ? c.waitingSince : now;
            if (y->waitingSince < mine || (y->waitingSince == mine && y->id < c.id)) {
                *blocker = y;
                return false;
            }
        }
        // The right of way: a car with it coming up to its line yields to nobody. Give way
        // unless it is far enough off; after a long wait, take a shorter gap.
        if (f.major && !c.forced) {
            {
                bool takesD = !y->route.empty() && y->route.front() == f.path && y->granted != f.path;
                float toLine = paths_[size_t(D.from)].length - y->along - y->halfLength;
                float gapTime = waited < 6.0f ? 4.0f : waited < 15.0f ? 2.5f : 0.0f;
                if (takesD && y->speed > 1.5f && !y->atRed && y->bind_ != kJunction && toLine / y->speed < gapTime) {
                    *blocker = y;
                    return false;
                }
            }
        }
    }
    // Room on the lane it leads to for the car, behind the last car there and those on their
    // way in.
    int N = C.to;
    const auto& there = onPath_[size_t(N)];
    float room = paths_[size_t(N)].length;
    if (!there.empty() && there.front()->speed < 3.0f) room = there.front()->along - there.front()->halfLength;
    {
        for (const TrafficPath::Foe& f : C.foes) {
            const TrafficPath& D = paths_[size_t(f.path)];
            if (D.to != N) continue;
            for (TrafficCar* y : onPath_[size_t(f.path)]) room -= 2.0f * y->halfLength + y->gap;
        }
        for (TrafficCar* y : onPath_[size_t(connector)])
            if (y != &c) room -= 2.0f * y->halfLength + y->gap;
        bool empty = there.empty() || there.front()->speed >= 3.0f;
        if (!empty && room < 2.0f * c.halfLength + c.gap) {
            *blocker = there.front();
            c.exitBlocked_ = true;
            return false;
        }
    }
    // The player's bus in the junction on the way, or coming into it fast.
    if (VehicleController* bus = VehicleController::activePlayerVehicle.get(); bus && bus->isActiveAndEnabled()) {
        Vector3 half;
        Quaternion rot;
        Vector3 bc = BusCenter(bus, &half, &rot);
        Vector3 mid = PointAt(connector, C.length * 0.5f);
        if (Flat(bc, mid) < C.length + half.z + 40.0f) {
            Vector3 vel(0.0f);
            if (Rigidbody* rb = bus->rigid()) vel = rb->velocity();
            vel.y = 0;
            float busSpeed = glm::length(vel);
            for (float s = 0.0f; s <= C.length; s += 1.5f) {
                Vector3 q = PointAt(connector, s);
                q.y = bc.y;
                if (InBox(q, bc, half, rot, c.halfWidth + 0.6f, 0.5f)) {
                    *blocker = nullptr;
                    return false;
                }
                // Where the bus will be over the next seconds, if it keeps going.
                if (busSpeed > 2.0f && waited < 20.0f)
                    for (float t = 0.5f; t <= 3.5f; t += 0.5f)
                        if (InBox(q, bc + vel * t, half, rot, c.halfWidth + 0.6f, 0.5f)) return false;
            }
        }
    }
    (void)frontToLine;
    return true;
}

// Decides the car's speed for this step: its share of the limit, the bends ahead, the car
// ahead on its way, red lines and closed roads, the junction's grant, the bus.
void TrafficSystem::Plan(TrafficCar& c, float dt) {
    (void)dt;
    const TrafficPath& P = paths_[size_t(c.path)];
    float v = c.speed;
    float look = 25.0f + v * v / (2.0f * kBrake) + 2.0f * v;
    float vt = P.limit * c.cruiseFactor;
    int bind = kLimit;
    TrafficCar* holder = nullptr;
    auto take = [&](float s, int why, TrafficCar* who) {
        if (s < vt - 1e-4f || (why == kRed && s <= vt + 0.1f)) {
            vt = std::min(vt, s);
            bind = why;
            holder = who;
        }
    };
    // Bends ahead, and lower limits.
    {
        float base = -c.along;
        int path = c.path;
        for (size_t k = 0;; ++k) {
            const TrafficPath& p = paths_[size_t(path)];
            for (size_t i = 0; i < p.points.size(); ++i) {
                float d = base + p.at[i] - c.halfLength;
                if (d < -c.halfLength * 2.0f) continue;
                if (d > look) break;
                float cap = std::min(p.maxSpeed[i], p.limit * c.cruiseFactor);
                vt = std::min(vt, std::sqrt(cap * cap + 2.0f * kBrake * std::max(0.0f, d)));
            }
            base += p.length;
            if (base > look || k >= c.route.size()) break;
            path = c.route[k];
        }
    }
    // The car ahead: on this path, else the first on the paths ahead.
    {
        TrafficCar* lead = nullptr;
        float gapTo = kFar;
        const auto& here = onPath_[size_t(c.path)];
        if (size_t(c.slot_ + 1) < here.size()) {
            lead = here[size_t(c.slot_ + 1)];
            gapTo = lead->along - lead->halfLength - (c.along + c.halfLength);
        } else {
            float base = P.length - c.along;
            for (int p : c.route) {
                if (base > look) break;
                const auto& list = onPath_[size_t(p)];
                for (TrafficCar* y : list) {
                    if (y == &c) continue;
                    lead = y;
                    gapTo = base + y->along - y->halfLength - c.halfLength;
                    break;
                }
                if (lead) break;
                base += paths_[size_t(p)].length;
            }
        }
        // A car that left the same lane on another way through the junction is followed while
        // the two ways run together.
        int conn = P.connector() ? c.path : (!c.route.empty() && paths_[size_t(c.route.front())].connector() ? c.route.front() : -1);
        if (conn >= 0) {
            float base = P.connector() ? -c.along : P.length - c.along;
            for (const TrafficPath::Foe& f : paths_[size_t(conn)].foes) {
                if (!f.sameStart) continue;
                for (TrafficCar* y : onPath_[size_t(f.path)]) {
                    if (y == &c || y->along - y->halfLength > f.otherTo) continue;
                    float g = base + y->along - y->halfLength - c.halfLength;
                    if (g > -1.0f && g < gapTo) {
                        gapTo = g;
                        lead = y;
                    }
                }
            }
        }
        if (lead) take(FollowSpeed(gapTo - c.gap, lead->speed, c.timeGap), kLeader, lead);
    }
    // Red lines and closed roads.
    bool light = false, closed = false;
    float stopAt = StopAlong(c, look, &light, &closed);
    bool redAhead = false;
    if (stopAt < kFar) {
        float room = stopAt - c.halfLength - 1.0f;
        // Too close to stop when the lamp changed: go on through.
        if (light && !c.committed_ && room < v * v / (2.0f * 6.0f) && v > 3.0f && room < 12.0f) c.committed_ = true;
        if (c.committed_ && v < 2.0f && room > 0.5f) c.committed_ = false;  // it managed to stop after all
        // The first in line, already waiting at the line for the way when its lamp changes
        // (a car turning across the oncoming lanes): it clears the junction in the yellow.
        bool atLine = !P.connector() && P.length - c.along - c.halfLength < 2.0f && stopAt - (P.length - c.along) < 0.5f;
        if (light && atLine && c.bind_ == kJunction && c.waitingSince >= 0.0 && c.clearingUntil_ < 0.0)
            c.clearingUntil_ = Time::fixedTime + 3.0;
        bool clearing = light && c.clearingUntil_ >= Time::fixedTime;
        if (!(light && c.committed_) && !clearing) {
            take(StopSpeed(room), closed ? kClosed : kRed, nullptr);
            redAhead = true;
        }
    } else {
        c.committed_ = false;
    }
    if (!light) c.clearingUntil_ = -1.0;
    // The junction ahead: wait at its line until it grants the way. Only the first in line
    // holds a grant (a car put on the lane ahead of it takes it over).
    if (c.granted >= 0 && c.granted != c.path && size_t(c.slot_ + 1) < onPath_[size_t(c.path)].size()) c.granted = -1;
    {
        float base = P.length - c.along;
        if (P.connector()) base = kFar;  // inside one: it clears the junction
        for (size_t k = 0; k < c.route.size() && base < look; ++k) {
            int id = c.route[k];
            const TrafficPath& R = paths_[size_t(id)];
            if (R.connector()) {
                if (c.granted == id) {
                    base += R.length;
                    continue;
                }
                float toLine = base - c.halfLength;
                bool lineRed = redAhead && stopAt <= base + 0.5f && c.clearingUntil_ < Time::fixedTime;
                // Only the first in line asks: the ones behind it go after it.
                bool first = !P.connector() && size_t(c.slot_ + 1) == onPath_[size_t(c.path)].size();
                bool ask = k == 0 && first && !lineRed && toLine < v * v / (2.0f * kBrake) + 8.0f;
                TrafficCar* who = nullptr;
                if (ask && RequestJunction(c, id, toLine, &who)) {
                    c.granted = id;
                    c.forced = false;
                    c.waitingSince = -1.0;
                    base += R.length;
                    continue;
                }
                if (ask && c.waitingSince < 0.0) c.waitingSince = Time::fixedTime;
                take(StopSpeed(toLine - 0.5f), kJunction, who);
                break;
            }
            base += R.length;
        }
        if (c.granted >= 0 && c.granted != c.path && redAhead && bind == kRed && !c.committed_) c.granted = -1;
    }
    // The bus or a knocked car on the way.
    {
        TrafficCar* who = nullptr;
        float d = ObstacleAlong(c, std::min(look, 60.0f), &who);
        if (d < kFar) take(StopSpeed(d - c.halfLength - (who ? 2.5f : 4.0f)), kObstacle, who);
    }
    c.targetSpeed = std::max(0.0f, vt) * 3.6f;
    c.bind_ = bind;
    c.waitFor = holder;
    if (bind != kJunction) c.waitingSince = -1.0;
    bool stopped = c.speed < kStand;
    c.atRed = bind == kRed || bind == kClosed || (bind == kLeader && holder && holder->atRed && holder->speed < 1.0f) ||
              (bind == kJunction && (redAhead || (c.exitBlocked_ && holder && holder->atRed)));
    (void)stopped;
}

void TrafficSystem::MoveKinematic(TrafficCar& c, float dt) {
    float target = c.targetSpeed / 3.6f;
    if (target > c.speed) {
        float limit = std::max(1.0f, paths_[size_t(c.path)].limit);
        float a = kAccel * std::max(0.3f, 1.0f - (c.speed / limit) * (c.speed / limit));
        c.speed = std::min(target, c.speed + a * dt);
    } else {
        c.speed = std::max(target, c.speed - kHardBrake * dt);
    }
    c.along += c.speed * dt;
    // On to the next paths.
    for (int guard = 0; guard < 6 && c.along > paths_[size_t(c.path)].length; ++guard)
        if (!NextPath(c)) break;
    // Heading: the chord over a few metres of the way, so corners turn smoothly.
    auto wayPoint = [&](float d) {
        float s = c.along + d;
        int path = c.path;
        size_t k = 0;
        while (s > paths_[size_t(path)].length && k < c.route.size()) {
            s -= paths_[size_t(path)].length;
            path = c.route[k++];
        }
        return PointAt(path, s);
    };
    Vector3 dir;
    Vector3 at = PointAt(c.path, c.along, &dir);
    Vector3 ahead = wayPoint(1.5f), behind = PointAt(c.path, std::max(0.0f, c.along - 1.5f));
    if (Flat(ahead, behind) > 0.5f) dir = FlatDir(ahead - behind);
    Vector3 right(dir.z, 0, -dir.x);
    c.ease_ = std::min(1.0f, c.ease_ + dt / 1.5f);
    c.easeLateral_ *= std::exp(-dt / 0.8f);
    if (std::fabs(c.easeLateral_) < 0.01f) c.easeLateral_ = 0.0f;
    c.lateral = c.easeLateral_;
    Vector3 pos = at + right * c.easeLateral_ + Vector3(0, c.groundY_, 0);
    Quaternion rot = LookRotation(dir);
    if (c.ease_ < 1.0f) {
        float t = c.ease_ * c.ease_ * (3.0f - 2.0f * c.ease_);
        rot = Slerp(c.easeFrom_, rot, t);
    }
    Transform* t = c.transform();
    t->SetPosition(pos);
    t->SetRotation(rot);
    c.placedAt_ = pos;
    if (VehicleController* v = c.vehicle()) v->speed = c.speed * 3.6f;
}

void TrafficSystem::DriveFull(TrafficCar& c, float dt) {
    (void)dt;
    VehicleController* v = c.vehicle();
    if (!v) return;
    Transform* tr = c.transform();
    Vector3 pos = tr->position();
    float ms = c.speed;
    // Aim at a point some way along the way (pure pursuit).
    float look = 4.0f + ms * 0.6f;
    float s = c.along + look;
    int path = c.path;
    size_t k = 0;
    while (s > paths_[size_t(path)].length && k < c.route.size()) {
        s -= paths_[size_t(path)].length;
        path = c.route[k++];
    }
    Vector3 target = PointAt(path, s);
    Vector3 local = glm::inverse(tr->rotation()) * (target - pos);
    float ld = std::max(2.0f, std::hypot(local.x, local.z));
    float alpha = std::atan2(local.x, local.z);
    float wheelbase = 2.6f;
    float delta = std::atan(2.0f * wheelbase * std::sin(alpha) / ld) * Mathf::Rad2Deg;
    float maxSteer = Mathf::Lerp(v->maxSteerAngle, v->highSpeedSteerAngle, v->speed / std::max(1.0f, v->highSpeedSteerAngleAtSpeed));
    float steer = Mathf::Clamp(delta / std::max(1.0f, maxSteer), -1.0f, 1.0f);
    float speedNow = v->forwardSpeed();
    float tgt = c.targetSpeed;
    if (std::fabs(alpha) * Mathf::Rad2Deg > 35.0f) tgt = std::min(tgt, 15.0f);  // well off its line: slowly back onto it
    float err = tgt - speedNow;
    float throttle = 0, brake = 0;
    if (c.backingOut_) {
        // In reverse (BackOut changes the gear) the wheels turned the other way swing the nose
        // towards the lane; it creeps back at walking pace.
        bool reverse = v->currentGear < 0 && !v->changingGear;
        v->steerInput = -steer;
        v->throttleInput = reverse && speedNow > -4.0f ? 1.0f : 0.0f;
        v->brakeInput = !reverse ? 1.0f : speedNow < -6.0f ? 0.5f : 0.0f;
        v->handbrakeInput = 0;
        return;
    }
    if (tgt < 0.5f) brake = speedNow > 0.5f ? 1.0f : 0.3f;
    else if (err > 0) throttle = Mathf::Clamp01(err / 8.0f + 0.15f);
    else if (err < -2.0f) brake = Mathf::Clamp01(-err / 12.0f);
    v->throttleInput = throttle;
    v->brakeInput = brake;
    v->steerInput = steer;
    v->handbrakeInput = 0;
}

// Full vehicle near the bus, kinematic follower far from it.
void TrafficSystem::SwitchMode(TrafficCar& c, bool kinematic) {
    if (c.kinematic == kinematic) return;
    GameObject* go = c.gameObject();
    auto* vc = go->GetComponent<VehicleController>();
    auto* rb = go->GetComponent<Rigidbody>();
    auto* box = go->GetComponent<BoxCollider>();
    Transform* t = c.transform();
    if (kinematic) {
        Vector3 p = t->position();
        float lat = 0.0f;
        c.along = Project(c.path, p, c.along, &lat);
        c.easeLateral_ = std::clamp(lat, -3.0f, 3.0f);
        c.groundY_ = std::clamp(p.y - PointAt(c.path, c.along).y, -0.2f, 0.6f);
        c.speed = vc ? std::max(0.0f, vc->forwardSpeed() / 3.6f) : c.speed;
        c.easeFrom_ = t->rotation();
        c.ease_ = 0.0f;
        c.placedAt_ = p;
        if (vc) {
            vc->throttleInput = vc->brakeInput = vc->steerInput = 0.0f;
            vc->SetEnabled(false);
        }
        if (rb) rb->SetEnabled(false);
        if (box) box->SetEnabled(false);
        c.kinematic = true;
    } else {
        if (box) box->SetEnabled(true);
        if (rb) {
            rb->SetEnabled(true);
            rb->SetVelocity(t->forward() * c.speed);
            rb->SetAngularVelocity(Vector3(0.0f));
        }
        if (vc) {
            vc->SetEnabled(true);
            vc->speed = c.speed * 3.6f;
        }
        c.kinematic = false;
    }
}

// A chain of standing cars that each wait for the next back to the first: the first one in it
// that waits at a junction's line goes at once.
void TrafficSystem::BreakMutualWaits() {
    for (TrafficCar* c : active_) {
        if (c->speed > kStand || !c->waitFor) continue;
        TrafficCar* x = c->waitFor;
        int n = 0;
        while (x && x != c && n < 12) {
            x = x->waitFor;
            ++n;
        }
        if (x != c) continue;
        // In a cycle: let the one at a junction line with the lowest id go.
        TrafficCar* pick = nullptr;
        TrafficCar* y = c;
        do {
            if (y->bind_ == kJunction && (!pick || y->id < pick->id)) pick = y;
            y = y->waitFor;
        } while (y && y != c);
        if (Debug() && !(pick && pick->forced)) {
            std::fprintf(stderr, "[%.1f] mutual wait:", Time::fixedTime);
            TrafficCar* z = c;
            do {
                const TrafficPath& p = paths_[size_t(z->path)];
                std::fprintf(stderr, " car%d(path %d%s j%d at %.1f/%.1f bind %d granted %d next %d)", z->id, z->path,
                             p.connector() ? "c" : "", p.junction, z->along, p.length, z->bind_, z->granted,
                             z->route.empty() ? -1 : z->route.front());
                z = z->waitFor;
            } while (z && z != c);
            std::fprintf(stderr, "\n");
        }
        if (!pick) continue;
        if (!pick->forced) ++resolvedDeadlocks_;
        pick->forced = true;
    }
}

void TrafficSystem::FixedUpdate() {
    if (Instance.get() == nullptr) Instance = this;
    if (!seeded_) {
        rng_.seed(Random::generator()());
        seeded_ = true;
    }
    ++step_;
    if (recycle) Recycle();
    if (paths_.empty() || active_.empty()) return;
    float dt = Time::fixedDeltaTime;
    Vector3 f = Focus();
    for (TrafficCar* c : std::vector<TrafficCar*>(active_)) {
        Locate(*c);
        // The road ends here: the car leaves.
        if (c->route.empty() && c->along >= paths_[size_t(c->path)].length - 0.5f) Despawn(c);
    }
    // A full car back on its lane after a knock is an ordinary car again.
    for (TrafficCar* c : active_) {
        if (c->kinematic) continue;
        float headingErr = 0.0f;
        {
            Vector3 dir;
            PointAt(c->path, c->along, &dir);
            headingErr = std::acos(std::clamp(glm::dot(FlatDir(c->transform()->forward()), dir), -1.0f, 1.0f)) * Mathf::Rad2Deg;
        }
        if (std::fabs(c->lateral) > 2.5f || headingErr > 40.0f) c->hit = true;
        else if (c->hit && !c->backingOut_ && std::fabs(c->lateral) < 0.8f && headingErr < 12.0f && Time::fixedTime - c->lastHit_ > 2.0)
            c->hit = false;
        c->offLane_ = std::fabs(c->lateral) > 0.8f || headingErr > 12.0f;
        if (!c->hit) c->backOutTries_ = 0;
    }
    // Near and far.
    for (TrafficCar* c : active_) {
        float d = Flat(c->transform()->position(), f);
        if (c->kinematic && d < fullRadius) SwitchMode(*c, false);
        else if (!c->kinematic && !c->hit && d > kinematicRadius) SwitchMode(*c, true);
    }
    Index();
    // Plan in the order the cars came to wait, so the first to wait is the first asked.
    std::vector<TrafficCar*> order = active_;
    std::sort(order.begin(), order.end(), [](TrafficCar* a, TrafficCar* b) {
        double wa = a->waitingSince < 0 ? 1e18 : a->waitingSince, wb = b->waitingSince < 0 ? 1e18 : b->waitingSince;
        return wa < wb || (wa == wb && a->id < b->id);
    });
    for (TrafficCar* c : order) Plan(*c, dt);
    BreakMutualWaits();
    for (TrafficCar* c : active_) {
        if (c->kinematic) MoveKinematic(*c, dt);
        else DriveFull(*c, dt);
    }
    if (Debug() && step_ % 1500 == 0) {
        int by[6] = {0, 0, 0, 0, 0, 0}, red = 0;
        for (TrafficCar* c : active_)
            if (c->speed < kStand) {
                ++by[c->bind_];
                red += c->atRed;
            }
        std::fprintf(stderr, "[%.1f] standing: limit %d leader %d red %d closed %d junction %d obstacle %d; at red %d of %d\n",
                     Time::fixedTime, by[0], by[1], by[2], by[3], by[4], by[5], red, int(active_.size()));
    }
    // Stands, and cars that stood too long where nobody sees them.
    for (TrafficCar* c : std::vector<TrafficCar*>(active_)) {
        if (c->speed >= kStand || c->atRed || c->backingOut_) c->standing = 0.0f;
        else c->standing += dt;
        longestStand_ = std::max(longestStand_, c->standing);
        if (Debug() && c->standing > 30.0f && c->standing - dt <= 30.0f) {
            const TrafficPath& p = paths_[size_t(c->path)];
            TrafficCar* w = c->waitFor;
            Vector3 cp = c->transform()->position(), cf = c->transform()->forward();
            std::fprintf(stderr, "[%.1f] car%d at %.1f,%.1f facing %.2f,%.2f %s lateral %.1f stands 30 s: path %d%s j%d at %.1f/%.1f bind %d granted %d next %d waits for car%d (bind %d speed %.1f path %d at %.1f)\n",
                         Time::fixedTime, c->id, cp.x, cp.z, cf.x, cf.z, c->kinematic ? "kinematic" : c->hit ? "hit" : "full", c->lateral, c->path, p.connector() ? "c" : "", p.junction, c->along, p.length, c->bind_,
                         c->granted, c->route.empty() ? -1 : c->route.front(), w ? w->id : -1, w ? w->bind_ : -1,
                         w ? w->speed : 0.0f, w ? w->path : -1, w ? w->along : 0.0f);
            for (int k = 0; w && k < 20; ++k, w = w->waitFor) {
                const TrafficPath& q = paths_[size_t(w->path)];
                std::fprintf(stderr, "    car%d path %d%s j%d at %.1f/%.1f bind %d speed %.1f red %d granted %d next %d\n", w->id, w->path,
                             q.connector() ? "c" : "", q.junction, w->along, q.length, w->bind_, w->speed, int(w->atRed), w->granted,
                             w->route.empty() ? -1 : w->route.front());
            }
        }
        if (c->standing > 45.0f && Flat(c->transform()->position(), f) > 80.0f) {
            ++recycledStuck_;
            Despawn(c);
            continue;
        }
        // A knocked car that wants to go and cannot backs out (one that waits for something
        // ahead does not wander off backwards); one that several tries did not
        // free is towed away once the player cannot see it.
        bool stuckAskew = !c->kinematic && c->hit && c->offLane_ && !c->backingOut_ && c->standing > kBackOutAfter &&
                          c->targetSpeed > 3.0f;
        if (!stuckAskew) continue;
        if (c->backOutTries_ >= kBackOutTries && !Seen(c->transform()->position(), f)) {
            ++recycledStuck_;
            Despawn(c);
        } else {
            ++c->backOutTries_;
            ++backOuts_;
            if (Debug()) {
                Vector3 cp = c->transform()->position(), cf = c->transform()->forward();
                std::fprintf(stderr, "[%.1f] car%d at %.1f,%.1f facing %.2f,%.2f lateral %.1f backs out (try %d, bind %d, target %.0f km/h)\n",
                             Time::fixedTime, c->id, cp.x, cp.z, cf.x, cf.z, c->lateral, c->backOutTries_, c->bind_, c->targetSpeed);
            }
            c->standing = 0.0f;
            c->StartCoroutine(c->BackOut());
        }
    }
}

// Whether the player may see a place: in the main camera's picture, or near the bus without one.
bool TrafficSystem::Seen(Vector3 p, Vector3 focus) const {
    Camera* cam = Camera::main();
    if (!cam) return Flat(p, focus) < 80.0f;
    Vector3 v = cam->WorldToViewportPoint(p + Vector3(0, 0.8f, 0));
    float margin = 0.15f;
    bool inPicture = v.z > -3.0f && v.z < 300.0f && v.x > -margin && v.x < 1.0f + margin && v.y > -margin && v.y < 1.0f + margin;
    return inPicture || Flat(p, cam->transform()->position()) < 15.0f;
}

std::vector<TrafficLane> TrafficSystem::GridLanes(int n, float spacing, float laneOffset, float speedLimit, Vector3 origin) {
    std::vector<TrafficLane> lanes;
    struct Edge {
        int a, b;
    };
    std::vector<Edge> edges;
    auto node = [&](int id) { return origin + Vector3(float(id % n) * spacing, 0, float(id / n) * spacing); };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            int id = y * n + x;
            if (x + 1 < n) {
                edges.push_back({id, id + 1});
                edges.push_back({id + 1, id});
            }
            if (y + 1 < n) {
                edges.push_back({id, id + n});
                edges.push_back({id + n, id});
            }
        }
    const float margin = 9.0f;  // lanes stop short of the junction box
    for (auto& e : edges) {
        Vector3 a = node(e.a), b = node(e.b);
        Vector3 dir = glm::normalize(b - a);
        Vector3 right(dir.z, 0, -dir.x);
        Vector3 s = a + dir * margin + right * laneOffset;
        Vector3 t = b - dir * margin + right * laneOffset;
        TrafficLane lane;
        lane.speedLimit = speedLimit;
        float len = glm::length(t - s);
        int steps = std::max(1, int(len / 20.0f));
        for (int k = 0; k <= steps; ++k) lane.points.push_back(s + (t - s) * (float(k) / float(steps)));
        lanes.push_back(std::move(lane));
    }
    for (size_t i = 0; i < edges.size(); ++i) {
        for (size_t j = 0; j < edges.size(); ++j)
            if (edges[j].a == edges[i].b && edges[j].b != edges[i].a) lanes[i].next.push_back(int(j));
        if (lanes[i].next.empty())  // dead end: turn round
            for (size_t j = 0; j < edges.size(); ++j)
                if (edges[j].a == edges[i].b) lanes[i].next.push_back(int(j));
    }
    return lanes;
}

// ---------------------------------------------------------------------------------------------

VehicleController* TrafficCar::vehicle() const { return GetComponent<VehicleController>(); }

void TrafficCar::Place(int laneIndex, int pointIndex, float speedKmh) {
    TrafficSystem* sys = system.get();
    const auto& pts = sys->lanes()[size_t(laneIndex)].points;
    pointIndex = std::clamp(pointIndex, 0, int(pts.size()) - 2);
    PlaceOnPath(laneIndex, sys->paths()[size_t(laneIndex)].at[size_t(pointIndex)], speedKmh);
}

void TrafficCar::PlaceOnPath(int pathIndex, float s, float speedKmh) {
    TrafficSystem* sys = system.get();
    path = pathIndex;
    along = std::clamp(s, 0.0f, sys->paths()[size_t(pathIndex)].length);
    route.clear();
    granted = sys->paths()[size_t(pathIndex)].connector() ? pathIndex : -1;
    waitingSince = -1.0;
    waitFor = nullptr;
    forced = committed_ = hit = backingOut_ = false;
    if (VehicleController* v = vehicle(); v && v->currentGear < 0) {
        v->currentGear = 0;  // towed away while backing out
        v->direction = 1;
    }
    backOutTries_ = 0;
    clearingUntil_ = -1.0;
    standing = 0.0f;
    atRed = false;
    speed = speedKmh / 3.6f;
    lateral = easeLateral_ = 0.0f;
    ease_ = 1.0f;
    Vector3 dir;
    Vector3 p = sys->PointAt(path, along, &dir);
    GameObject* go = gameObject();
    go->SetActive(false);  // leave any zone it was in before moving
    go->transform().SetPosition(p + Vector3(0, 0.02f, 0));
    go->transform().SetRotation(LookRotation(dir));
    placedAt_ = go->transform().position();
    groundY_ = 0.02f;
    // Far from the player: a kinematic follower from the start.
    float d = Flat(p, sys->Focus());
    bool far = d > sys->fullRadius;
    kinematic = false;
    if (auto* vc = GetComponent<VehicleController>()) vc->SetEnabled(!far);
    if (auto* rb = GetComponent<Rigidbody>()) rb->SetEnabled(!far);
    if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(!far);
    kinematic = far;
    go->SetActive(true);
    active = true;
    if (std::find(sys->active_.begin(), sys->active_.end(), this) == sys->active_.end()) sys->active_.push_back(this);
    if (auto* rb = GetComponent<Rigidbody>(); rb && !far) {
        rb->SetVelocity(dir * speed);
        rb->SetAngularVelocity(Vector3(0.0f));
    }
    if (auto* vc = GetComponent<VehicleController>()) vc->speed = speedKmh;
    lane = sys->paths()[size_t(path)].connector() ? sys->paths()[size_t(path)].to : path;
    point = 0;
    nextLane = -1;
}

int TrafficCar::EnsureNextLane() {
    if (!system) return -1;
    if (route.empty()) {
        int n = system->PickPathAfter(path);
        if (n >= 0) route.push_back(n);
    }
    const auto& paths = system->paths();
    if (paths[size_t(path)].connector()) return nextLane = paths[size_t(path)].to;
    for (int r : route)
        if (!paths[size_t(r)].connector()) return nextLane = paths[size_t(r)].lane;
    if (!route.empty()) return nextLane = paths[size_t(route.front())].to;
    return nextLane = -1;
}

bool TrafficCar::Advance() {
    if (!system) return false;
    const auto& paths = system->paths();
    if (route.empty()) {
        int n = system->PickPathAfter(path);
        if (n < 0) return false;
        route.push_back(n);
    }
    if (granted == path) granted = -1;
    path = route.front();
    route.erase(route.begin());
    along = 0.0f;
    lane = paths[size_t(path)].connector() ? paths[size_t(path)].to : path;
    point = 0;
    return true;
}

// Reverses a few metres (DriveFull turns the wheels away from the lane), stopping short of
// anything behind, then hands the car back to its driving.
Routine TrafficCar::BackOut() {
    backingOut_ = true;
    VehicleController* v = vehicle();
    co_await v->ChangeGear(-1);
    Vector3 from = transform()->position();
    double giveUp = Time::time + 4.0;
    auto clearBehind = [this] {
        Transform* t = transform();
        Vector3 back = -t->forward();
        Vector3 rear = t->position() + Vector3(0, 0.6f, 0) + back * (halfLength + 0.05f);
        if (VehicleController* bus = VehicleController::activePlayerVehicle.get(); bus && bus->isActiveAndEnabled()) {
            Vector3 half;
            Quaternion rot;
            Vector3 c = BusCenter(bus, &half, &rot);
            for (float d : {0.0f, 0.6f, 1.2f})
                if (InBox(rear + back * d, c, half, rot, halfWidth * 0.5f, 0.0f)) return false;
        }
        return !Physics::Raycast(rear, back, 1.2f);
    };
    while (Time::time < giveUp && Flat(transform()->position(), from) < 3.5f && clearBehind()) co_await FixedStep{};
    co_await v->ChangeGear(0);
    backingOut_ = false;
}

void TrafficCar::OnCollisionEnter(const Collision& collision) {
    // A knock from something that moves (the bus, another car), or a hard one from anything.
    if (!active || kinematic) return;
    if (collision.rigidbody || collision.relativeSpeed() > 2.0f) {
        hit = true;
        lastHit_ = Time::fixedTime;
    }
}

}  // namespace engine
