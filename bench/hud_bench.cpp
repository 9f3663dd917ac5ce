// The driving HUD: building it (every panel, hidden ones included) and one headless frame with
// it on screen (layout, hit-testable widgets and UI geometry, no GL).
#include <benchmark/benchmark.h>

#include "content/hud/Hud.h"
#include "engine/app/Platform.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UISystem.h"

using namespace engine;

namespace {

void BM_BuildDrivingHud(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Engine::Get().ResetAll("Bench");
        state.ResumeTiming();
        benchmark::DoNotOptimize(busway::content::BuildDrivingHud(state.range(0) != 0));
        Engine::Get().Frame(1.0f / 60.0f);  // wakes the components
    }
    Engine::Get().ResetAll("Done");
}
BENCHMARK(BM_BuildDrivingHud)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_HudFrameHeadless(benchmark::State& state) {
    Platform::Config c;
    c.headless = true;
    std::string err;
    Platform::Init(c, err);
    Input::SetScreenSize(1280, 720);
    RenderSystem::Get().prepareWhenHeadless = true;
    Engine::Get().ResetAll("Bench");
    GameObject* canvas = busway::content::BuildDrivingHud(false);
    canvas->transform().Find("LoadingScrenPanel")->gameObject()->SetActive(false);
    if (state.range(0)) canvas->transform().Find("HUD/WheelInput")->gameObject()->SetActive(true);
    Engine::Get().Frame(1.0f / 60.0f);
    for (auto _ : state) Engine::Get().Frame(1.0f / 60.0f);
    UIDrawList list;
    UISystem::Get().BuildDrawList(list);
    state.counters["vertices"] = double(list.vertices.size());
    state.counters["batches"] = double(list.batches.size());
    RenderSystem::Get().prepareWhenHeadless = false;
    Engine::Get().ResetAll("Done");
    Platform::Shutdown();
}
// 0: driving keys only; 1: with the option wheel open.
BENCHMARK(BM_HudFrameHeadless)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
