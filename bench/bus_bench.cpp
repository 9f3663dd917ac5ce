// Cost of building the buses and people, and of a frame with a bus at a stop: the bus on its
// wheels, a blinking indicator, boarding passengers walking and the seated figures shown.
#include <benchmark/benchmark.h>

#include "content/prefabs/Bus.h"
#include "content/prefabs/People.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"

using namespace engine;
using namespace busway::content;

// Times building a bus, building a passenger, and running frames of a stop with a bus and walkers,
// all in the one shared engine. Each benchmark resets that engine first and last, so its objects
// don't weigh on the next one. The bus build also resets between iterations with the clock paused,
// while passengers gather in the scene until the closing reset.
static void BM_MakeBus(benchmark::State& state) {
    Engine& e = Engine::Get();
    e.ResetAll("Bench");
    const int model = int(state.range(0));
    const bool garage = state.range(1) != 0;
    int objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        e.ResetAll("Bench");
        state.ResumeTiming();
        GameObject* bus = MakeBus(model, nullptr, {0, 0, 0}, 0, garage);
        e.Flush();
        benchmark::DoNotOptimize(bus);
        // Starts again each iteration, so the counter is the size of one bus and not a sum over
        // the run.
        objects = 0;
        // Walks the tree with its own stack instead of recursion; the root counts as one object.
        std::vector<Transform*> todo = {&bus->transform()};
        while (!todo.empty()) {
            Transform* t = todo.back();
            todo.pop_back();
            ++objects;
            for (Transform* c : t->children()) todo.push_back(c);
        }
    }
    state.counters["objects"] = objects;
    state.SetLabel(BusModelName(model) + (garage ? " (showroom)" : ""));
    e.ResetAll("Bench");
}
// Five models, each plain and as a showroom bus: ten runs.
BENCHMARK(BM_MakeBus)->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})->Unit(benchmark::kMillisecond);

static void BM_MakePassenger(benchmark::State& state) {
    Engine& e = Engine::Get();
    e.ResetAll("Bench");
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(MakePassenger(i++, nullptr, {0, 0, 0}, 0));
    e.ResetAll("Bench");
}
BENCHMARK(BM_MakePassenger)->Unit(benchmark::kMicrosecond);

static void BM_FrameBusAtStop(benchmark::State& state) {
    Engine& e = Engine::Get();
    e.ResetAll("Bench");
    GameObject* ground = GameObject::Create("Ground");
    // A box 1 high centred at -0.5 has its top at y = 0, the height at which the bus and
    // passengers are placed.
    ground->AddComponent<BoxCollider>(Vector3(0, -0.5f, 0), Vector3(400, 1, 400));
    GameObject* bus = MakeBus(int(state.range(0)), nullptr, {0, 0, 0}, 0);
    // This and the next lookup rely on the child names MakeBus gives; the results are used without
    // a null check.
    bus->transform().Find("LeftIndicator")->gameObject()->GetComponent<Animator>()->SetEnabled(true);
    bus->transform().Find("SittingPassengers/Seated0")->gameObject()->SetActive(true);
    // Four rows of four: passenger 6 stands at x = 4 + 2 = 6, z = 1.
    for (int i = 0; i < 16; ++i)
        MakePassenger(i, nullptr, {4.0f + float(i % 4), 0, float(i / 4)}, 0)->GetComponent<Animator>()->SetTrigger("Walk");
    // One simulated second before timing lets the bus settle on its wheels and the walkers get
    // going.
    e.Advance(1.0f);
    for (auto _ : state) e.Frame(1.0f / 60.0f);
    state.SetLabel(BusModelName(int(state.range(0))) + " + 16 walkers");
    e.ResetAll("Bench");
}
BENCHMARK(BM_FrameBusAtStop)->Arg(0)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);
