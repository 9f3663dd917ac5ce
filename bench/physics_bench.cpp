// One fixed step of the driving world: the player's bus and 60 traffic cars on a road grid, the
// cars near the bus full vehicles and the others kinematic lane followers (or all of them full).
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/traffic/TrafficSystem.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleFactory.h"

namespace {

using namespace engine;

struct World {
    VehicleController* bus = nullptr;
    TrafficSystem* traffic = nullptr;
    explicit World(float fullRadius = 120.0f) {
        Engine::Get().ResetAll("Bench");
        Time::Reset();
        auto* road = GameObject::Create("Road");
        road->transform().localPosition = {0, -0.5f, 0};
        road->AddComponent<BoxCollider>()->SetSize({2000, 1, 2000});
        bus = CreateVehicle(VehicleBlueprint::Bus(), {2, 0, 0})->GetComponent<VehicleController>();
        bus->isPlayer = true;
        traffic = GameObject::Create("Traffic")->AddComponent<TrafficSystem>();
        traffic->SetLanes(TrafficSystem::GridLanes(7, 100, 2.0f, 50.0f, {-300, 0, -300}));
        traffic->minSpawnDistance = 20;
        traffic->fullRadius = fullRadius;
        traffic->kinematicRadius = fullRadius + 15.0f;
        traffic->SetDensity(20);  // 60 cars
        for (int i = 0; i < 400 && traffic->activeCarCount() < 60; ++i) Engine::Get().Frame(0.02f);
        Drive(10.0f);
    }
    ~World() { Engine::Get().ResetAll("Empty"); }
    void Drive(float seconds) {
        bus->SetScriptedInput(0.35f, 0, 0.4f, 1e6f);  // a wide circle round the middle of the map
        for (float t = 0; t < seconds; t += 0.02f) Engine::Get().Frame(0.02f);
    }
};

// Engine frame of exactly one fixed step: driver logic, vehicles, Bullet, transforms, callbacks.
// Arg 0: cars beyond 100 m of the bus are kinematic (about 50 of the 60); arg 1: all are full.
void BM_FixedStepBusAnd60Cars(benchmark::State& state) {
    World w(state.range(0) ? 1e6f : 100.0f);
    double far = 0, n = 0;
    for (auto _ : state) {
        Engine::Get().Frame(0.02f);
        far += w.traffic->kinematicCount();
        n += 1;
    }
    state.counters["cars"] = double(w.traffic->activeCarCount());
    state.counters["far"] = n > 0 ? far / n : 0.0;
    state.counters["bus_kmh"] = w.bus->speed;
}
BENCHMARK(BM_FixedStepBusAnd60Cars)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The physics step alone (Bullet, transform sync, trigger and collision passes).
void BM_PhysicsStepOnly(benchmark::State& state) {
    World w;
    for (auto _ : state) Physics::Simulate(0.02f);
    state.counters["cars"] = double(w.traffic->activeCarCount());
}
BENCHMARK(BM_PhysicsStepOnly)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
    World w;
    RaycastHit hit;
    for (auto _ : state) benchmark::DoNotOptimize(Physics::Raycast({0, 10, 0}, {0.1f, -1, 0.2f}, 50, hit));
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

}  // namespace
