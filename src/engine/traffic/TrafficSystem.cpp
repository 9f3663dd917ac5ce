#include "engine/traffic/TrafficSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleFactory.h"

namespace engine {

namespace {
float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
constexpr float kFar = 1e9f;
}  // namespace

TrafficSystem::TrafficSystem() = default;
TrafficSystem::~TrafficSystem() = default;

void TrafficSystem::Awake() { Instance = this; }

void TrafficSystem::OnDestroy() {
    if (Instance.get() == this) Instance.reset();
}

void TrafficSystem::SetLanes(std::vector<TrafficLane> lanes) {
    lanes_ = std::move(lanes);
    disabled_.assign(lanes_.size(), {});
    red_.assign(lanes_.size(), {});
    for (size_t i = 0; i < lanes_.size(); ++i) {
        disabled_[i].assign(lanes_[i].points.size(), 0);
        red_[i].assign(lanes_[i].points.size(), 0);
    }
    for (auto& s : stopLines_)
        if (s.red && s.lane < int(red_.size()) && s.point < int(red_[size_t(s.lane)].size())) red_[size_t(s.lane)][size_t(s.point)] = 1;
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
    for (TrafficCar* c : cars())
        if (Flat(c->transform()->position(), pos) <= radius) Despawn(c);
}

std::vector<TrafficCar*> TrafficSystem::cars() const {
    std::vector<TrafficCar*> out;
    for (auto& r : pool_)
        if (TrafficCar* c = r.get(); c && c->active) out.push_back(c);
    return out;
}

int TrafficSystem::activeCarCount() const { return int(cars().size()); }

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

float TrafficSystem::RemainingToStop(TrafficCar& car, float lookAhead, bool* isLight) {
    if (isLight) *isLight = false;
    Vector3 from = car.transform()->position();
    int lane = car.lane, point = car.point;
    float dist = 0.0f;
    bool switched = false;
    while (dist < lookAhead) {
        const auto& pts = lanes_[size_t(lane)].points;
        if (point >= int(pts.size())) {
            if (switched) break;  // look one lane ahead at most
            int n = car.EnsureNextLane();
            if (n < 0) break;
            lane = n;
            point = 0;
            switched = true;
            continue;
        }
        dist += Flat(from, pts[size_t(point)]);
        from = pts[size_t(point)];
        if (disabled_[size_t(lane)][size_t(point)]) return dist;
        if (red_[size_t(lane)][size_t(point)]) {
            if (isLight) *isLight = true;
            return dist;
        }
        ++point;
    }
    return kFar;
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
    std::uniform_real_distribution<float> f(0.75f, 1.05f);
    car->cruiseFactor = f(rng_);
    if (auto* box = go->GetComponent<BoxCollider>()) car->halfLength = box->size().z * 0.5f;
    if (decorate) decorate(go);
    pool_.push_back(car);
    return go;
}

void TrafficSystem::Despawn(TrafficCar* c) {
    c->active = false;
    c->gameObject()->SetActive(false);
}

TrafficCar* TrafficSystem::SpawnCar(int lane, int point, float speedKmh) {
    if (lane < 0 || lane >= int(lanes_.size()) || lanes_[size_t(lane)].points.size() < 2) return nullptr;
    point = std::clamp(point, 0, int(lanes_[size_t(lane)].points.size()) - 2);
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
    car->Place(lane, point, speedKmh);
    return car;
}

Vector3 TrafficSystem::Focus() const {
    if (VehicleController* p = VehicleController::activePlayerVehicle.get()) return p->transform()->position();
    return center;
}

bool TrafficSystem::TrySpawnSomewhere(Vector3 around) {
    if (lanes_.empty()) return false;
    std::uniform_int_distribution<size_t> pickLane(0, lanes_.size() - 1);
    auto active = cars();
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
        for (TrafficCar* c : active)
            if (!crowded && Flat(c->transform()->position(), p) < minCarSpacing) crowded = true;
        if (crowded) continue;
        float limit = lanes_[l].speedLimit;
        return SpawnCar(int(l), int(i), limit * 0.6f) != nullptr;
    }
    return false;
}

void TrafficSystem::Recycle() {
    Vector3 f = Focus();
    auto active = cars();
    int target = std::min(maxCars, density_ * carsPerDensity);
    for (TrafficCar* c : active) {
        Vector3 p = c->transform()->position();
        bool upset = c->transform()->up().y < 0.3f;  // on its side or roof
        if (Flat(p, f) > despawnDistance || upset) Despawn(c);
    }
    active = cars();
    // Too many (density lowered): drop the farthest ones that are out of the player's way.
    if (int(active.size()) > target) {
        std::sort(active.begin(), active.end(), [&](TrafficCar* a, TrafficCar* b) {
            return Flat(a->transform()->position(), f) > Flat(b->transform()->position(), f);
        });
        for (int i = 0; i < int(active.size()) - target; ++i)
            if (Flat(active[size_t(i)]->transform()->position(), f) > minSpawnDistance) Despawn(active[size_t(i)]);
    }
    int have = activeCarCount();
    for (int k = 0; k < 2 && have < target; ++k)
        if (TrySpawnSomewhere(f)) ++have;
}

void TrafficSystem::FixedUpdate() {
    if (Instance.get() == nullptr) Instance = this;
    if (recycle) Recycle();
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
    lane = laneIndex;
    point = pointIndex + 1;
    nextLane = -1;
    Vector3 p = pts[size_t(pointIndex)];
    Vector3 dir = pts[size_t(pointIndex + 1)] - p;
    dir.y = 0;
    dir = glm::length(dir) > 1e-4f ? glm::normalize(dir) : Vector3(0, 0, 1);
    GameObject* go = gameObject();
    go->SetActive(false);  // leave any zone it was in before moving
    go->transform().SetPosition(p + Vector3(0, 0.02f, 0));
    go->transform().SetRotation(LookRotation(dir));
    go->SetActive(true);
    active = true;
    if (auto* rb = go->GetComponent<Rigidbody>()) {
        rb->SetVelocity(dir * (speedKmh / 3.6f));
        rb->SetAngularVelocity(Vector3(0.0f));
    }
}

int TrafficCar::EnsureNextLane() {
    if (nextLane < 0 && system) nextLane = system->PickNext(lane);
    return nextLane;
}

bool TrafficCar::Advance() {
    const auto& lanes = system->lanes();
    if (point + 1 < int(lanes[size_t(lane)].points.size())) {
        ++point;
        return true;
    }
    int n = EnsureNextLane();
    if (n < 0) return false;
    lane = n;
    point = 0;
    nextLane = -1;
    return true;
}

float TrafficCar::GapAhead() const {
    Vector3 pos = transform()->position();
    Vector3 fwd = transform()->forward();
    Vector3 right = transform()->right();
    float best = kFar;
    auto consider = [&](Vector3 p, float otherHalf) {
        Vector3 rel = p - pos;
        float along = glm::dot(rel, fwd);
        if (along <= 0.0f || along > 60.0f) return;
        if (std::fabs(glm::dot(rel, right)) > 2.3f + along * 0.03f) return;
        best = std::min(best, along - halfLength - otherHalf);
    };
    for (TrafficCar* c : system->cars())
        if (c != this) consider(c->transform()->position(), c->halfLength);
    if (VehicleController* p = VehicleController::activePlayerVehicle.get()) {
        auto* box = p->GetComponent<BoxCollider>();
        consider(p->transform()->position(), box ? box->size().z * 0.5f : 6.0f);
    }
    return best;
}

void TrafficCar::FixedUpdate() {
    TrafficSystem* sys = system.get();
    VehicleController* v = vehicle();
    if (!sys || !v || !active) return;
    const auto& lanes = sys->lanes();
    if (lane < 0 || lane >= int(lanes.size())) return;

    Vector3 pos = transform()->position();
    // Move the target on once it is reached or passed.
    for (int guard = 0; guard < 8; ++guard) {
        const auto& pts = lanes[size_t(lane)].points;
        Vector3 b = pts[size_t(point)];
        Vector3 a = point > 0 ? pts[size_t(point - 1)] : b - transform()->forward();
        Vector3 seg = b - a;
        seg.y = 0;
        float passed = glm::dot(Vector3(pos.x - b.x, 0, pos.z - b.z), glm::length(seg) > 1e-4f ? glm::normalize(seg) : seg);
        if (Flat(pos, b) > 2.0f && passed < 0.0f) break;
        if (!Advance()) {
            sys->Despawn(this);  // the road ends: the car leaves
            return;
        }
    }

    float speedNow = v->forwardSpeed();
    float ms = std::max(0.0f, speedNow / 3.6f);

    // Aim at a point some way along the lane (pure pursuit).
    float look = 5.0f + ms * 0.6f;
    Vector3 target = lanes[size_t(lane)].points[size_t(point)];
    {
        Vector3 from = pos;
        float left = look;
        int l = lane, i = point;
        bool switched = false;
        while (true) {
            const auto& pts = lanes[size_t(l)].points;
            Vector3 p = pts[size_t(i)];
            float d = Flat(from, p);
            if (d >= left) {
                target = from + (p - from) * (left / std::max(d, 1e-4f));
                break;
            }
            left -= d;
            from = p;
            target = p;
            if (i + 1 < int(pts.size())) ++i;
            else if (!switched && EnsureNextLane() >= 0) {
                l = nextLane;
                i = 0;
                switched = true;
            } else break;
        }
    }
    Vector3 local = glm::inverse(transform()->rotation()) * (target - pos);
    float ld = std::max(2.0f, std::hypot(local.x, local.z));
    float alpha = std::atan2(local.x, local.z);
    float wheelbase = 2.6f;
    float delta = std::atan(2.0f * wheelbase * std::sin(alpha) / ld) * Mathf::Rad2Deg;
    float maxSteer = Mathf::Lerp(v->maxSteerAngle, v->highSpeedSteerAngle, v->speed / std::max(1.0f, v->highSpeedSteerAngleAtSpeed));
    float steer = Mathf::Clamp(delta / std::max(1.0f, maxSteer), -1.0f, 1.0f);

    // Speed: own share of the limit, slower into turns, and never faster than what lets it stop
    // behind the car ahead or before a red line or closed road.
    float limit = lanes[size_t(lane)].speedLimit * cruiseFactor;
    float turn = std::fabs(alpha) * Mathf::Rad2Deg;
    if (turn > 20.0f) limit = std::min(limit, 25.0f);
    float gapLeft = GapAhead() - gap;
    float gapSpeed = gapLeft <= 0 ? 0.0f : (gapLeft / timeGap) * 3.6f;
    bool light = false;
    float stopAt = sys->RemainingToStop(*this, 80.0f, &light);
    float stopSpeed = kFar;
    if (stopAt < kFar) {
        float brakeRoom = stopAt - halfLength - 1.0f;
        bool tooLate = light && brakeRoom < ms * ms / (2.0f * 6.0f) && brakeRoom < 4.0f && ms > 3.0f;  // already at the line: go on
        if (!tooLate) stopSpeed = brakeRoom <= 0 ? 0.0f : std::sqrt(2.0f * 2.5f * brakeRoom) * 3.6f;
    }
    targetSpeed = std::max(0.0f, std::min({limit, gapSpeed, stopSpeed}));

    float err = targetSpeed - speedNow;
    float throttle = 0, brake = 0;
    if (targetSpeed < 0.5f) brake = speedNow > 0.5f ? 1.0f : 0.3f;
    else if (err > 0) throttle = Mathf::Clamp01(err / 8.0f + 0.15f);
    else if (err < -2.0f) brake = Mathf::Clamp01(-err / 12.0f);
    v->throttleInput = throttle;
    v->brakeInput = brake;
    v->steerInput = steer;
    v->handbrakeInput = 0;
}

}  // namespace engine
