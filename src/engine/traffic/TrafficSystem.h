#pragma once
// AI traffic on a lane graph. Cars drive the lanes at their own speeds and follow each lane's
// curve through the junctions on connector paths built between a lane's end and the lanes that
// follow it. They keep their distance to the car ahead on their way (through the junction too),
// stop at red stop lines, closed waypoints and the player's bus, and cross junctions by right of
// way: a car enters a junction only when the junction grants it the way (no car on a crossing
// path still inside, room on the lane it leads to, and no car with priority arriving; a car
// turning across oncoming traffic yields to it and goes in a gap). Grants are given one car at a
// time, so two cars never take crossing paths together and none waits for a car that waits for
// it.
//
// Cars near the player's bus are full vehicles (a rigid body on ray-cast wheels, driven through
// their pedals and steering, that can be hit and pushed); cars farther away are kinematic lane
// followers under the same rules, with no body and no wheels in the physics world. A car
// changes between the two without a jump in place, speed or heading, and a car that was hit
// stays a full vehicle until it is back on its lane. A knocked car that stands stuck askew backs
// out and straightens up, as a driver would; one that still cannot get back is towed away
// only where the player does not see it.
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class VehicleController;
class TrafficCar;
struct Collision;

struct TrafficLane {
    std::vector<Vector3> points;  // in driving order
    std::vector<int> next;        // lanes that may follow this one
    float speedLimit = 50.0f;     // km/h
};

// A way a car can drive: a lane, or a connector through a junction from a lane's end to the
// start of one of its next lanes.
struct TrafficPath {
    std::vector<Vector3> points;
    std::vector<float> at;       // distance along the path at each point
    std::vector<float> maxSpeed; // m/s the curve allows at each point
    float length = 0.0f;
    float limit = 13.9f;  // m/s
    int lane = -1;        // a lane: its index
    int from = -1, to = -1;  // a connector: the lanes it joins
    int junction = -1;    // a connector: its junction; a lane: the junction at its end (or -1)
    int turn = 0;         // a connector: 0 straight, 1 right, -1 left (across oncoming), 2 turning back
    std::vector<int> out; // a lane: its connectors, one per next lane; a connector: its lane
    struct Foe {
        int path;           // the crossing connector
        float from, to;     // the stretch of this path (along it) that comes near the other
        float otherFrom, otherTo;
        bool major;         // the other has the right of way over this one
        bool sameStart;     // both leave from the same lane: who is ahead goes first
    };
    std::vector<Foe> foes;  // connectors only
    bool connector() const { return lane < 0; }
};

class TrafficSystem : public Component {
public:
    TrafficSystem();
    ~TrafficSystem() override;

    static inline Ref<TrafficSystem> Instance;

    // The lane graph. Set before the first frame or call SetLanes later.
    void SetLanes(std::vector<TrafficLane> lanes);
    const std::vector<TrafficLane>& lanes() const { return lanes_; }
    // Lanes and connectors: paths [0, lanes().size()) are the lanes, the rest connectors.
    const std::vector<TrafficPath>& paths() const { return paths_; }
    int junctionCount() const { return junctions_; }

    // Cars around the player: density × carsPerDensity, at most maxCars.
    void SetDensity(int n);
    int density() const { return density_; }
    int carsPerDensity = 3;
    int maxCars = 60;

    // Ring around the player (or `center` without one) where cars appear and are kept.
    float minSpawnDistance = 60.0f;
    float maxSpawnDistance = 250.0f;
    float despawnDistance = 290.0f;
    Vector3 center{0.0f};
    bool recycle = true;      // spawn and despawn around the player
    float minCarSpacing = 14.0f;  // no spawn closer than this to another car

    // Cars within fullRadius of the player (or `center`) are full vehicles; beyond
    // kinematicRadius they are kinematic lane followers (the band between keeps what a car is).
    float fullRadius = 120.0f;
    float kinematicRadius = 135.0f;

    // Stop lines at a lane point; a red one stops cars before it.
    int AddStopLine(int laneIndex, int pointIndex);
    void SetStopLineRed(int id, bool red);
    bool IsStopLineRed(int id) const;

    // No car drives within the radius: cars stop before it and none appear inside.
    void DisableWaypointsInRadius(Vector3 pos, float radius);
    void EnableAllWaypoints();
    bool IsWaypointDisabled(int lane, int point) const;
    // Removes the cars within the radius now (they come back elsewhere later).
    void ClearTrafficInRadius(Vector3 pos, float radius);

    // Places a car on a lane at once (tests, scripted scenes). Returns null when none is free.
    TrafficCar* SpawnCar(int lane, int point, float speedKmh = 0.0f);
    // Places a car `along` metres into a path (a lane or a connector) at once.
    TrafficCar* SpawnOnPath(int path, float along, float speedKmh = 0.0f);
    // Takes a car off the road (back to the pool).
    void Despawn(TrafficCar* c);
    // Active cars.
    const std::vector<TrafficCar*>& cars() const { return active_; }
    int activeCarCount() const { return int(active_.size()); }

    // Figures for tests and queries. Standing is below 1 km/h; a stand at a red stop line (or
    // in the queue behind one) does not count.
    int movingCount() const;                  // cars faster than 1 km/h
    int stuckCount(float seconds = 60.0f) const;  // cars that have stood longer than that
    float longestStand() const { return longestStand_; }  // the longest any car has stood, this run
    int kinematicCount() const;
    int resolvedDeadlocks() const { return resolvedDeadlocks_; }  // mutual waits broken at once
    int recycledStuck() const { return recycledStuck_; }          // cars taken off after a long stand out of view
    int backOuts() const { return backOuts_; }                    // times a knocked car backed out to get clear
    void ResetFigures() { longestStand_ = 0.0f; }

    // Called on every new car object so content can add its looks.
    std::function<void(GameObject* car)> decorate;
    // A whole number in [0, n) from the traffic's generator (seeded from the game's one).
    int RandomInt(int n);

    // A square grid of two-way roads (n × n junctions, `spacing` apart), one lane each way,
    // driving on the right. Handy for tests, benchmarks and as a starting map.
    static std::vector<TrafficLane> GridLanes(int n, float spacing, float laneOffset = 2.0f, float speedLimit = 50.0f,
                                              Vector3 origin = Vector3(0.0f));

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;

    // Distance along the car's way to the first point it must not pass (a red stop line or a
    // disabled waypoint), or a large number when there is none in reach.
    float RemainingToStop(TrafficCar& car, float lookAhead, bool* isLight = nullptr);
    Vector3 LanePoint(int lane, int point) const { return lanes_[size_t(lane)].points[size_t(point)]; }
    std::mt19937& rng() { return rng_; }
    // A lane that may follow `lane` (an open one when there is one), or -1.
    int PickNext(int lane);

    // Path geometry.
    Vector3 PointAt(int path, float s, Vector3* dir = nullptr) const;
    // Nearest place on the path to p, searched near `guess`; `lateral` is + to the right.
    float Project(int path, Vector3 p, float guess, float* lateral = nullptr) const;

private:
    friend class TrafficCar;
    GameObject* NewCar();
    void Recycle();
    bool TrySpawnSomewhere(Vector3 around);
    Vector3 Focus() const;
    void BuildPaths();
    void BuildFoes();
    int PickPathAfter(int path);
    bool NextPath(TrafficCar& c);
    void Locate(TrafficCar& c);
    void Plan(TrafficCar& c, float dt);
    bool RequestJunction(TrafficCar& c, int connector, float frontToLine, TrafficCar** blocker);
    float StopAlong(TrafficCar& c, float lookAhead, bool* isLight, bool* closed);
    float ObstacleAlong(TrafficCar& c, float lookAhead, TrafficCar** who);
    void SwitchMode(TrafficCar& c, bool kinematic);
    void MoveKinematic(TrafficCar& c, float dt);
    void DriveFull(TrafficCar& c, float dt);
    void BreakMutualWaits();
    bool Seen(Vector3 p, Vector3 focus) const;
    void Index();
    bool Red(int lane, int point) const;

    std::vector<TrafficLane> lanes_;
    std::vector<TrafficPath> paths_;
    std::vector<std::vector<int>> laneConnector_;  // [lane][k]: connector to lanes_[lane].next[k]
    std::vector<std::vector<int>> junctionConnectors_;
    int junctions_ = 0;
    std::vector<std::vector<char>> disabled_;
    struct StopLine {
        int lane, point;
        bool red;
    };
    std::vector<StopLine> stopLines_;
    std::vector<std::vector<char>> red_;
    std::vector<Ref<TrafficCar>> pool_;
    std::vector<TrafficCar*> active_;
    std::vector<std::vector<TrafficCar*>> onPath_;  // cars by path, by distance along it
    int density_ = 20;
    std::mt19937 rng_{20240611u};
    bool seeded_ = false;
    float longestStand_ = 0.0f;
    int resolvedDeadlocks_ = 0;
    int recycledStuck_ = 0;
    int backOuts_ = 0;
    std::uint64_t step_ = 0;
};

// One traffic car: where it is on its way, how fast it goes and what it waits for. The traffic
// system drives it every fixed step.
class TrafficCar : public Component {
public:
    Ref<TrafficSystem> system;
    int lane = 0;       // the lane it is on, or the lane it is heading for inside a junction
    int point = 0;      // index of the lane point the car drives towards
    int nextLane = -1;  // chosen lane after this one
    float cruiseFactor = 1.0f;  // own speed as a share of the limit
    float gap = 2.5f;           // metres kept to the car ahead at rest
    float timeGap = 1.2f;       // seconds kept at speed
    bool active = false;

    float targetSpeed = 0.0f;  // km/h, last decision
    float halfLength = 2.2f;
    float halfWidth = 0.9f;

    // Where it is: a path (lane or connector), the distance along it, and the paths it will
    // take after it.
    int path = 0;
    float along = 0.0f;
    std::vector<int> route;  // the next paths, in order
    float lateral = 0.0f;    // metres right of the path (a full car's position; a kinematic car's easing offset)
    float speed = 0.0f;      // m/s along the way
    bool kinematic = false;  // a lane follower with no body
    bool hit = false;        // knocked off its way: stays a full vehicle until back on its lane
    float standing = 0.0f;   // seconds stood (below 1 km/h) not at a red lamp
    bool atRed = false;      // held by a red line or closed road, or queued behind one
    int granted = -1;        // the connector the junction has granted it, or -1
    double waitingSince = -1.0;  // at a junction's entry without a grant, since
    TrafficCar* waitFor = nullptr;  // what holds it (a car), or null
    bool forced = false;     // let through to break a mutual wait
    int id = 0;

    VehicleController* vehicle() const;
    float speedKmh() const { return speed * 3.6f; }
    void Place(int lane, int point, float speedKmh);
    void PlaceOnPath(int path, float along, float speedKmh);
    // Moves on to the next lane point (or lane); false when the road ends here.
    bool Advance();
    int EnsureNextLane();
    void OnCollisionEnter(const Collision& collision) override;
    bool backingOut() const { return backingOut_; }

private:
    friend class TrafficSystem;
    Vector3 placedAt_{0.0f};   // where the system last put a kinematic car
    Quaternion easeFrom_{1, 0, 0, 0};
    float ease_ = 1.0f;        // 0 just switched to kinematic .. 1 on the lane's heading
    float easeLateral_ = 0.0f;
    float groundY_ = 0.0f;     // height of a full car's origin above the path, kept when kinematic
    double lastHit_ = -100.0;
    int slot_ = 0;             // index in its path's list of cars
    int bind_ = 0;             // what set its speed last (TrafficSystem's Bind)
    bool committed_ = false;   // too close to a line turning red to stop: goes on
    bool exitBlocked_ = false; // last refused for want of room beyond the junction
    double clearingUntil_ = -1.0;  // waiting at the line when it turned red: may still go until
    bool offLane_ = false;     // a full car off its lane's line or heading
    bool backingOut_ = false;  // reversing clear after a knock (BackOut)
    int backOutTries_ = 0;     // since it was last on its lane
    Routine BackOut();
};

}  // namespace engine
