#pragma once
// AI traffic on a lane graph: cars that drive the lanes at their own speeds, keep their
// distance, stop at red stop lines and behind the player's bus, pick a next lane at the end of
// each lane, and are recycled in a ring around the player.
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class VehicleController;

struct TrafficLane {
    std::vector<Vector3> points;  // in driving order
    std::vector<int> next;        // lanes that may follow this one
    float speedLimit = 50.0f;     // km/h
};

class TrafficCar;

class TrafficSystem : public Component {
public:
    TrafficSystem();
    ~TrafficSystem() override;

    static inline Ref<TrafficSystem> Instance;

    // The lane graph. Set before the first frame or call SetLanes later.
    void SetLanes(std::vector<TrafficLane> lanes);
    const std::vector<TrafficLane>& lanes() const { return lanes_; }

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
    // Takes a car off the road (back to the pool).
    void Despawn(TrafficCar* c);
    // Active cars.
    std::vector<TrafficCar*> cars() const;
    int activeCarCount() const;

    // Called on every new car object so content can add its looks.
    std::function<void(GameObject* car)> decorate;

    // A square grid of two-way roads (n × n junctions, `spacing` apart), one lane each way,
    // driving on the right. Handy for tests, benchmarks and as a starting map.
    static std::vector<TrafficLane> GridLanes(int n, float spacing, float laneOffset = 2.0f, float speedLimit = 50.0f,
                                              Vector3 origin = Vector3(0.0f));

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;

    // Used by the cars: distance along the car's way to the first point it must not pass
    // (a red stop line or a disabled waypoint), or a large number when there is none in reach.
    float RemainingToStop(TrafficCar& car, float lookAhead, bool* isLight = nullptr);
    Vector3 LanePoint(int lane, int point) const { return lanes_[lane].points[point]; }
    std::mt19937& rng() { return rng_; }
    int PickNext(int lane);

private:
    GameObject* NewCar();
    void Recycle();
    bool TrySpawnSomewhere(Vector3 around);
    Vector3 Focus() const;

    std::vector<TrafficLane> lanes_;
    std::vector<std::vector<char>> disabled_;
    struct StopLine {
        int lane, point;
        bool red;
    };
    std::vector<StopLine> stopLines_;
    std::vector<std::vector<char>> red_;
    std::vector<Ref<TrafficCar>> pool_;
    int density_ = 20;
    std::mt19937 rng_{20240611u};
    int spawnTries_ = 0;
};

// The driver of one traffic car: follows its lane, keeps its gap and obeys stop lines.
class TrafficCar : public Component {
public:
    Ref<TrafficSystem> system;
    int lane = 0;
    int point = 0;      // index of the lane point the car drives towards
    int nextLane = -1;  // chosen lane after this one
    float cruiseFactor = 1.0f;  // own speed as a share of the limit
    float gap = 9.0f;           // metres kept to the car ahead at rest
    float timeGap = 1.4f;       // seconds kept at speed
    bool active = false;

    float targetSpeed = 0.0f;  // km/h, last decision
    float halfLength = 2.2f;

    VehicleController* vehicle() const;
    void Place(int lane, int point, float speedKmh);
    void FixedUpdate() override;
    // Moves on to the next lane point (or lane); false when the road ends here.
    bool Advance();
    int EnsureNextLane();

private:
    float GapAhead() const;
};

}  // namespace engine
