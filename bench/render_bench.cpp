// Frame time of a busy scene: 2,000 mesh renderers and a HUD of 60 UI elements at 1280x720.
// The GL case needs a display (run it under xvfb-run); the headless case times the CPU side.
#include <benchmark/benchmark.h>

#include "engine/app/Platform.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Builds one repeatable scene and times its frames twice: through a GL window, and headless with
// the draw preparation left on. BuildScene resets the engine, fills the world and the HUD, and
// leaves the camera's transform in this pointer. Orbit moves the camera through it before each
// timed frame, so BuildScene has to run first. Both benchmarks start the platform before building
// the scene, and reset the engine before shutting the platform down.
Transform* g_camera = nullptr;

void BuildScene() {
    Engine::Get().ResetAll("Bench");
    // A fixed seed puts the props in the same places each time, so the visible and draw call
    // counts can be compared between runs.
    Random::InitState(1);
    auto* cam = GameObject::Create("Cam");
    cam->AddComponent<Camera>()->farClipPlane = 400;
    cam->transform().localPosition = {0, 12, -20};
    g_camera = &cam->transform();
    GameObject::Create("Sun")->AddComponent<Light>()->transform()->localRotation = Euler(40, 30, 0);
    std::shared_ptr<Mesh> meshes[] = {Mesh::Box(), Mesh::Cylinder(0.5f, 1.0f, 12), Mesh::Sphere(0.6f, 10), Mesh::Box({2, 0.5f, 4}),
                                      Mesh::Capsule(0.4f, 1.6f, 10)};
    std::vector<std::shared_ptr<Material>> mats;
    // Dividing by 7 makes the eight colours reach both ends: i = 0 is the first colour and i = 7
    // the second.
    for (int i = 0; i < 8; ++i) mats.push_back(Material::Create(Color::Lerp(Color::FromHex(0x4f9d69), Color::FromHex(0xf2a93b), i / 7.0f)));
    auto* ground = GameObject::Create("Ground");
    ground->AddComponent<MeshRenderer>(Mesh::Plane({400, 400}), Material::Create(Color::FromHex(0x7fb069)));
    // With the ground this makes 2,000 renderers.
    for (int i = 0; i < 1999; ++i) {
        auto* go = GameObject::Create("Prop");
        go->transform().localPosition = {Random::Range(-100.0f, 100.0f), 0.5f, Random::Range(-100.0f, 100.0f)};
        go->transform().localRotation = Euler(0, Random::Range(0.0f, 360.0f), 0);
        // Five meshes and eight materials share no common factor, so the props run through all 40
        // pairings, about 50 props to each. The meshes and materials are shared, which leaves the
        // renderer something to batch.
        go->AddComponent<MeshRenderer>(meshes[i % 5], mats[size_t(i % 8)]);
    }
    // The HUD: 60 elements (panels, fills, labels and buttons).
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    for (int i = 0; i < 60; ++i) {
        auto* go = GameObject::Create("E", canvas->transform());
        auto* rt = go->AddComponent<RectTransform>();
        // Ten columns by six rows. The row uses integer division before the float one: i = 37 is
        // column 7, row 3, anchored at (0.75, 0.58).
        rt->Anchor({(i % 10) / 10.0f + 0.05f, (i / 10) / 6.0f + 0.08f}, {160, 120});
        // Fifteen elements of each kind; the button kind has its image on the same object.
        switch (i % 4) {
            case 0: go->AddComponent<Image>(Color{0.1f, 0.14f, 0.2f, 0.7f}); break;
            case 1: {
                auto* img = go->AddComponent<Image>(Color::yellow());
                img->type = Image::Type::Filled;
                img->fillAmount = 0.6f;
                break;
            }
            case 2: go->AddComponent<Text>("SPEED 72", 36)->color = Color::white(); break;
            case 3:
                go->AddComponent<Image>(Color::FromHex(0x35a7ff));
                go->AddComponent<Button>()->onClick.AddListener(Operation{"Bench.Tap", [] {}});
                break;
        }
    }
    // The first frame over the new objects runs here, outside either timed loop.
    Engine::Get().Frame(1.0f / 60.0f);
}

// Arg 0: a chase view turning on the spot (culling drops most props). Arg 1: straight down
// from high up, every prop in view.
void Orbit(int view) {
    // Kept between calls and never reset, so the turn carries on from one run into the next. At
    // half a degree a frame, a full circle takes 720 frames.
    static float a = 0;
    a += 0.5f;
    if (view == 0) {
        g_camera->localPosition = {0, 12, -20};
        g_camera->localRotation = Euler(20, a, 0);
    } else {
        // From here the farthest prop, 100 out on both axes, is less than 240 away, well inside
        // the far plane at 400.
        g_camera->localPosition = {0, 190, 0};
        g_camera->localRotation = Euler(90, a, 0);
    }
}

void BM_RenderFrameGL(benchmark::State& state) {
    Platform::Config c;
    c.vsync = false;
    std::string err;
    // Without a window the run is reported as skipped, and it returns before anything is built.
    if (!Platform::Init(c, err)) {
        state.SkipWithError(("no GL window: " + err).c_str());
        return;
    }
    BuildScene();
    for (int i = 0; i < 10; ++i) {  // upload meshes and bake fonts outside the timing
        Engine::Get().Frame(1.0f / 60.0f);
        Platform::Present();
    }
    for (auto _ : state) {
        Platform::PumpEvents();
        Orbit(int(state.range(0)));
        Engine::Get().Frame(1.0f / 60.0f);
        Platform::Present();
    }
    // These are the last frame's figures, not an average; in the turning view they depend on the
    // angle at which the loop stopped.
    const auto& s = RenderSystem::Get().stats();
    state.counters["visible"] = s.renderersVisible;
    state.counters["drawCalls"] = s.drawCalls;
    Engine::Get().ResetAll("Done");
    Platform::Shutdown();
}
// Real time makes the wall clock the measure, so waiting in Present counts as well as CPU work.
BENCHMARK(BM_RenderFrameGL)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderFrameHeadless(benchmark::State& state) {
    Platform::Config c;
    c.headless = true;
    std::string err;
    Platform::Init(c, err);
    // There is no window to take a size from, so it is set by hand for the HUD layout.
    Input::SetScreenSize(1280, 720);
    RenderSystem::Get().prepareWhenHeadless = true;  // culling, batching and UI geometry, no GL
    BuildScene();
    for (auto _ : state) {
        Orbit(int(state.range(0)));
        Engine::Get().Frame(1.0f / 60.0f);
    }
    state.counters["visible"] = RenderSystem::Get().stats().renderersVisible;
    // The render system is shared by the whole process, so the flag is put back for the benchmarks
    // that follow.
    RenderSystem::Get().prepareWhenHeadless = false;
    Engine::Get().ResetAll("Done");
    Platform::Shutdown();
}
BENCHMARK(BM_RenderFrameHeadless)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
