// World build cost headless, and a frame of each world drawn at 1280x720 from a driver's view.
#include <benchmark/benchmark.h>

#include "content/world/World.h"
#include "engine/app/Platform.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/traffic/TrafficSystem.h"

using namespace engine;
using namespace busway::content;

namespace {

void BM_BuildCareerWorld(benchmark::State& state) {
    for (auto _ : state) {
        // The reset is inside the timed loop: it stops worlds piling up from pass to pass, and its
        // cost counts towards the build time.
        Engine::Get().ResetAll("Bench");
        BuiltWorld w = BuildCareerWorld();
        benchmark::DoNotOptimize(w.root);
    }
    // The last world built is still in the engine here, so it is cleared before another benchmark
    // runs.
    Engine::Get().ResetAll("Done");
}
BENCHMARK(BM_BuildCareerWorld)->Unit(benchmark::kMillisecond);

void BM_BuildCityWorld(benchmark::State& state) {
    for (auto _ : state) {
        Engine::Get().ResetAll("Bench");
        BuiltWorld w = BuildCityWorld();
        benchmark::DoNotOptimize(w.root);
    }
    Engine::Get().ResetAll("Done");
}
BENCHMARK(BM_BuildCityWorld)->Unit(benchmark::kMillisecond);

// Arg 0: career, at the Dubai station looking down the approach. Arg 1: city street level.
// Arg 2: the city from above.
Transform* Scene(int which) {
    Engine::Get().ResetAll("Bench");
    BuiltWorld w = which == 0 ? BuildCareerWorld() : BuildCityWorld();
    auto* sun = GameObject::Create("Sun");
    sun->transform().localRotation = Euler(50, -35, 0);
    sun->AddComponent<Light>();
    auto* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->farClipPlane = 500.0f;
    // The career world must have a DubaiStart socket, and the city at least six bus stops, since
    // index 5 is taken.
    const Socket* s = which == 0 ? w.Find("DubaiStart") : w.OfKind("busStop")[5];
    Quaternion q = Euler(0, s->yaw, 0);
    if (which == 2) {
        cam->transform().localPosition = {-250, 170, -250};
        cam->transform().LookAt({0, 0, 0});
    } else {
        // The offset is turned by the socket's yaw, which keeps the camera 14 units behind the
        // socket and 4 above it whichever way the socket faces.
        cam->transform().localPosition = s->position + q * Vector3(0, 4, -14);
        cam->transform().localRotation = Euler(8, s->yaw, 0);
    }
    w.traffic->SetDensity(10);
    // Traffic gathers round the socket in all three views, also in the one from above, where the
    // camera stands elsewhere.
    w.traffic->center = s->position;
    return &cam->transform();
}

void BM_WorldFrameGL(benchmark::State& state) {
    Platform::Config c;
    // With vsync on, Present could wait for the display, and the result would show the refresh
    // rate instead of the cost of a frame.
    c.vsync = false;
    std::string err;
    if (!Platform::Init(c, err)) {
        state.SkipWithError(("no GL window: " + err).c_str());
        return;
    }
    Scene(int(state.range(0)));
    // Twenty untimed frames let first-use work settle before measuring starts.
    for (int i = 0; i < 20; ++i) {
        Engine::Get().Frame(1.0f / 60.0f);
        Platform::Present();
    }
    for (auto _ : state) {
        Platform::PumpEvents();
        Engine::Get().Frame(1.0f / 60.0f);
        Platform::Present();
    }
    const auto& st = RenderSystem::Get().stats();
    state.counters["visible"] = st.renderersVisible;
    state.counters["drawCalls"] = st.drawCalls;
    Engine::Get().ResetAll("Done");
    Platform::Shutdown();
}
// Wall-clock time is used because CPU time would leave out any wait for the graphics driver.
BENCHMARK(BM_WorldFrameGL)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
