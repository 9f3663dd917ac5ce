// Build time of every scene headless, and the frame time of "CarrerMode" with the bus and
// traffic in a 1280x720 window (run that one under xvfb-run).
#include <benchmark/benchmark.h>

#include "content/Scenes.h"
#include "engine/app/Platform.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/traffic/TrafficSystem.h"
#include "engine/vehicle/VehicleController.h"

using namespace engine;

namespace {

const char* kScenes[] = {"SplashScreen", "MainMenu", "CarrerMode", "CourtesyModeNew", "GamePlay", "ModeSelection", "LevelSelection"};

void BM_BuildScene(benchmark::State& state) {
    busway::content::RegisterAllScenes();
    const char* name = kScenes[state.range(0)];
    state.SetLabel(name);
    for (auto _ : state) {
        Engine::Get().ResetAll("Bench");
        SceneManager::LoadScene(name);
        Engine::Get().Frame(0.0f);  // the change happens at the end of this frame
        benchmark::DoNotOptimize(SceneManager::GetActiveScene().objectCount());
    }
    Engine::Get().ResetAll("Done");
}
BENCHMARK(BM_BuildScene)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// The player drives out of the start station with traffic around; the loading panel is hidden
// as the level does after its start.
void DriveFrames(benchmark::State& state, bool gl) {
    busway::content::RegisterAllScenes();
    Engine::Get().ResetAll("Bench");
    SceneManager::LoadScene("CarrerMode");
    Engine::Get().Frame(0.0f);
    if (GameObject* load = GameObject::Find("LoadingScrenPanel")) load->SetActive(false);
    if (TrafficSystem::Instance) TrafficSystem::Instance->SetDensity(20);
    for (int i = 0; i < 120; ++i) {
        if (auto* v = VehicleController::activePlayerVehicle.get()) v->HoldInput(VehicleController::Control::Gas, 0.6f, 1.0f);
        Engine::Get().Frame(1.0f / 60.0f);
        if (gl) Platform::Present();
    }
    for (auto _ : state) {
        if (gl) Platform::PumpEvents();
        if (auto* v = VehicleController::activePlayerVehicle.get()) v->HoldInput(VehicleController::Control::Gas, 0.6f, 1.0f);
        Engine::Get().Frame(1.0f / 60.0f);
        if (gl) Platform::Present();
    }
    if (TrafficSystem::Instance) state.counters["cars"] = double(TrafficSystem::Instance->cars().size());
    if (gl) state.counters["drawCalls"] = RenderSystem::Get().stats().drawCalls;
    Engine::Get().ResetAll("Done");
}

void BM_CareerFrameGL(benchmark::State& state) {
    Platform::Config c;
    c.vsync = false;
    std::string err;
    if (!Platform::Init(c, err)) {
        state.SkipWithError(("no GL window: " + err).c_str());
        return;
    }
    DriveFrames(state, true);
    Platform::Shutdown();
}
BENCHMARK(BM_CareerFrameGL)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CareerFrameHeadless(benchmark::State& state) {
    Platform::Config c;
    c.headless = true;
    std::string err;
    Platform::Init(c, err);
    DriveFrames(state, false);
    Platform::Shutdown();
}
BENCHMARK(BM_CareerFrameHeadless)->Unit(benchmark::kMillisecond);

// One timed step, kept out of line so `valgrind --tool=callgrind --toggle-collect='*TimedStep*'`
// counts it alone.
[[gnu::noinline]] void TimedStep(bool physicsOnly) {
    if (physicsOnly) Physics::Simulate(0.02f);
    else Engine::Get().Frame(0.02f);
}

// The floor under every fixed step of "CarrerMode": the level standing at its start with no
// traffic at all. arg 0: one engine frame of exactly one fixed step; arg 1: the physics step alone.
void BM_CareerFixedStepNoTraffic(benchmark::State& state) {
    Platform::Config c;
    c.headless = true;
    std::string err;
    Platform::Init(c, err);
    busway::content::RegisterAllScenes();
    Engine::Get().ResetAll("Bench");
    SceneManager::LoadScene("CarrerMode");
    Engine::Get().Frame(0.0f);
    if (GameObject* load = GameObject::Find("LoadingScrenPanel")) load->SetActive(false);
    auto noTraffic = [] {
        if (!TrafficSystem::Instance) return;
        TrafficSystem::Instance->SetDensity(0);
        TrafficSystem::Instance->ClearTrafficInRadius(Vector3(0.0f), 1e6f);
    };
    for (int i = 0; i < 100; ++i) {
        noTraffic();
        Engine::Get().Frame(0.02f);
    }
    bool physicsOnly = state.range(0) == 1;
    state.SetLabel(physicsOnly ? "physics step" : "frame of one fixed step");
    for (auto _ : state) TimedStep(physicsOnly);
    auto& ps = PhysicsSystem::Get();
    state.counters["colliders"] = ps.colliderCount();
    state.counters["triggers"] = ps.triggerCount();
    state.counters["bodies"] = ps.bodyCount();
    state.counters["cars"] = TrafficSystem::Instance ? double(TrafficSystem::Instance->cars().size()) : 0.0;
    Engine::Get().ResetAll("Done");
    Platform::Shutdown();
}
// A fixed count of steps, so instruction counts compare between builds.
BENCHMARK(BM_CareerFixedStepNoTraffic)->Arg(0)->Arg(1)->Iterations(500)->Unit(benchmark::kMicrosecond);

}  // namespace
