// Animation cost per frame: N animated doors mid-swing and N blinking lamps.
#include <benchmark/benchmark.h>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"

using namespace engine;

// Gives n doors and n lamps an animator each, runs one untimed frame so that first-frame work on
// the new objects stays out of the figures, then times frames of 1/60 s over the same objects.
static void BM_AnimatorFrame(benchmark::State& state) {
    Engine& e = Engine::Get();
    e.ResetAll("Bench");
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) {
        GameObject* door = GameObject::Create("Door");
        auto* a = door->AddComponent<Animator>();
        a->controller = DoorSwingClip(&door->transform(), 90, 1000.0f);  // stays mid-swing
        a->SetTrigger("Open");
        GameObject* indicator = GameObject::Create("Indicator");
        GameObject* lamp = GameObject::Create("Lamp", &indicator->transform());
        // The animator sits on the parent while its clip drives the child lamp.
        indicator->AddComponent<Animator>()->controller = LoopController(BlinkClip(lamp, 0.5f));
    }
    e.Frame(1.0f / 60.0f);
    for (auto _ : state) e.Frame(1.0f / 60.0f);
    // Two animators a round: Arg(100) reports 200.
    state.counters["animators"] = 2.0 * n;
    e.ResetAll("Bench");
}
BENCHMARK(BM_AnimatorFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
