// Frame times of the two driving scenes in a 1280x720 window (run under xvfb-run), at each
// render quality, over a driven path: the bus pulls out with traffic around and weaves gently.
// Reports the median and 99th percentile frame (engine frame and buffer swap), and the mean
// draw calls and triangles a frame, and the CPU time a frame of the main thread and of the whole
// process (llvmpipe's rasteriser threads included: the figure a loaded machine moves least).
// BUSWAY_BENCH_PASSES=1 finishes and times each render pass (slower frames; see the pass_* counters).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "content/Scenes.h"
#include "engine/app/Platform.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/traffic/TrafficSystem.h"
#include "engine/vehicle/VehicleController.h"
#if __has_include("engine/render/Quality.h")
#include "engine/render/Quality.h"
#define HAS_QUALITY 1
#endif

using namespace engine;

namespace {

const char* kScenes[] = {"CarrerMode", "CourtesyModeNew"};
constexpr int kWarm = 150;  // 2.5 s to settle
// 15 s measured; BUSWAY_BENCH_FRAMES sets another count.
const int kFrames = std::getenv("BUSWAY_BENCH_FRAMES") ? std::max(10, std::atoi(std::getenv("BUSWAY_BENCH_FRAMES"))) : 900;
const bool kPasses = std::getenv("BUSWAY_BENCH_PASSES") && std::atoi(std::getenv("BUSWAY_BENCH_PASSES")) > 0;

double CpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

void Drive(int frame) {
    auto* v = VehicleController::activePlayerVehicle.get();
    if (!v) return;
    v->HoldInput(VehicleController::Control::Gas, 0.6f, 1.0f);
    int phase = (frame / 120) % 4;  // two seconds straight, two turning, either way
    v->HoldInput(VehicleController::Control::Steer, phase == 1 ? -0.3f : phase == 3 ? 0.3f : 0.0f, 1.0f);
}

void BM_DriveFrames(benchmark::State& state) {
    const char* scene = kScenes[state.range(0)];
#ifdef HAS_QUALITY
    RenderQuality::automatic = false;
    RenderQuality::level = RenderQuality::Level(state.range(1));
    state.SetLabel(std::string(scene) + " " + RenderQuality::Name(RenderQuality::level));
#else
    state.SetLabel(scene);
#endif
    Platform::Config c;
    c.vsync = false;
    std::string err;
    if (!Platform::Init(c, err)) {
        state.SkipWithError(("no GL window: " + err).c_str());
        return;
    }
    busway::content::RegisterAllScenes();
    for (auto _ : state) {
        Engine::Get().ResetAll("Bench");
        SceneManager::LoadScene(scene);
        Engine::Get().Frame(0.0f);
        if (GameObject* load = GameObject::Find("LoadingScrenPanel")) load->SetActive(false);
        if (TrafficSystem::Instance) TrafficSystem::Instance->SetDensity(20);
        std::vector<double> ms;
        double draws = 0, tris = 0, mainCpu = 0, allCpu = 0;
        RenderSystem::Stats passes;
        RenderSystem::Get().timePasses = kPasses;
        for (int i = 0; i < kWarm + kFrames; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            double m0 = CpuMs(CLOCK_THREAD_CPUTIME_ID), a0 = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
            Platform::PumpEvents();
            Drive(i);
            Engine::Get().Frame(1.0f / 60.0f);
            Platform::Present();
            double dt = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            if (i < kWarm) continue;
            ms.push_back(dt);
            mainCpu += CpuMs(CLOCK_THREAD_CPUTIME_ID) - m0;
            allCpu += CpuMs(CLOCK_PROCESS_CPUTIME_ID) - a0;
            const auto& st = RenderSystem::Get().stats();
            for (auto [into, from] : {std::pair{&passes.prepare, &st.prepare}, {&passes.shadow, &st.shadow},
                                      {&passes.textures, &st.textures}, {&passes.screen, &st.screen},
                                      {&passes.finish, &st.finish}, {&passes.ui, &st.ui}}) {
                into->cpu += from->cpu;
                into->main += from->main;
                into->wall += from->wall;
            }
            draws += RenderSystem::Get().stats().drawCalls;
#if __has_include("engine/render/ShadowMap.h") || defined(BUSWAY_COUNT_TRIANGLES)
            tris += double(RenderSystem::Get().stats().triangles);
#endif
        }
        std::sort(ms.begin(), ms.end());
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
        state.counters["fps_median"] = 1000.0 / ms[ms.size() / 2];
        state.counters["drawCalls"] = draws / kFrames;
        state.counters["triangles"] = tris / kFrames;
        state.counters["cpu_main_ms"] = mainCpu / kFrames;
        state.counters["cpu_all_ms"] = allCpu / kFrames;
        if (kPasses) {
            for (auto [name, p] : {std::pair{"prepare", &passes.prepare}, {"shadow", &passes.shadow},
                                   {"minimap", &passes.textures}, {"screen", &passes.screen},
                                   {"finish", &passes.finish}, {"ui", &passes.ui}}) {
                state.counters[std::string("pass_") + name + "_cpu"] = p->cpu / kFrames;
                state.counters[std::string("pass_") + name + "_wall"] = p->wall / kFrames;
                state.counters[std::string("pass_") + name + "_main"] = p->main / kFrames;
            }
        }
        RenderSystem::Get().timePasses = false;
    }
    Engine::Get().ResetAll("Done");
    Platform::Shutdown();
}
BENCHMARK(BM_DriveFrames)->ArgsProduct({{0, 1}, {0, 1, 2}})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
