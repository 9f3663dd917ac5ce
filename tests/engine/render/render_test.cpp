#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Light.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShadowMap.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {

// Every triangle of a closed, convex-ish mesh faces away from its centre (clockwise seen from
// outside, which is what the renderer culls by).
TEST(MeshBuilders, TrianglesFaceOutwardAndBoundsFit) {
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        Vector3 extents;
    };
    const Case cases[] = {
        {"box", Mesh::Box({2, 4, 6}), {1, 2, 3}},
        {"cylinder", Mesh::Cylinder(0.5f, 3.0f, 12), {0.5f, 1.5f, 0.5f}},
        {"capsule", Mesh::Capsule(0.5f, 3.0f, 12), {0.5f, 1.5f, 0.5f}},
        {"sphere", Mesh::Sphere(1.0f, 10), {1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh& m = *c.mesh;
        ASSERT_EQ(m.indices.size() % 3, 0u);
        int inward = 0;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            Vector3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]], d = m.vertices[m.indices[i + 2]];
            Vector3 n = glm::cross(b - a, d - a);
            if (glm::length(n) < 1e-6f) continue;  // pole slivers
            if (glm::dot(n, (a + b + d) / 3.0f) <= 0) ++inward;
        }
        EXPECT_EQ(inward, 0);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(m.bounds().extents()[k], c.extents[k], 0.06f);  // low-poly facets
        // Sized exactly up front: props keep these arrays for the whole scene.
        EXPECT_EQ(m.vertices.capacity(), m.vertices.size());
        EXPECT_EQ(m.indices.capacity(), m.indices.size());
    }
}

TEST(MeshBuilders, SharedShapesAreOnePerSizeAndGoWithTheirLastUser) {
    auto a = Mesh::SharedBox({1, 2, 3});
    EXPECT_EQ(a, Mesh::SharedBox({1, 2, 3}));
    EXPECT_NE(a, Mesh::SharedBox({1, 2, 3.5f}));
    EXPECT_NE(Mesh::SharedCylinder(0.5f, 1, 8), Mesh::SharedCylinder(0.5f, 1, 10));
    EXPECT_EQ(Mesh::SharedSphere(0.5f, 8)->vertices.size(), Mesh::Sphere(0.5f, 8)->vertices.size());
    EXPECT_NEAR(a->bounds().extents().z, 1.5f, 1e-5f);
    std::weak_ptr<Mesh> gone = a;
    a.reset();
    EXPECT_TRUE(gone.expired());
}

TEST(MeshBuilders, RibbonRunsAlongTheLineWithItsWidthAndLength) {
    // A road going +Z: its right edge is at +X in the left-handed world.
    auto m = Mesh::Ribbon({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}}, 4.0f, 5.0f, 0.1f, 1.0f);
    EXPECT_NEAR(m->bounds().min.x, -1.0f, 1e-4f);
    EXPECT_NEAR(m->bounds().max.x, 3.0f, 1e-4f);
    EXPECT_NEAR(m->bounds().min.y, 0.1f, 1e-4f);
    float maxV = 0;
    for (auto& uv : m->uv) maxV = std::max(maxV, uv.y);
    EXPECT_NEAR(maxV, 4.0f, 1e-4f);  // 20 units of length at 5 per repeat
    for (size_t i = 0; i < m->indices.size(); i += 3) {
        Vector3 a = m->vertices[m->indices[i]], b = m->vertices[m->indices[i + 1]], c = m->vertices[m->indices[i + 2]];
        EXPECT_GT(glm::cross(b - a, c - a).y, 0);  // faces up
    }
    // Dashes of 3 with gaps of 2 keep their rhythm across the joint: 0-3, 5-8, 10-13, 15-18.
    auto d = Mesh::DashedRibbon({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}}, 0.2f, 3.0f, 2.0f);
    EXPECT_EQ(d->indices.size(), 4u * 6u);
    auto odd = Mesh::DashedRibbon({{0, 0, 0}, {0, 0, 4}, {0, 0, 8}}, 0.2f, 3.0f, 2.0f);
    EXPECT_NEAR(odd->bounds().max.z, 8.0f, 1e-4f);  // 0-3, 5-8
    EXPECT_EQ(odd->indices.size(), 2u * 6u);
}

class RenderHeadless : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Input::Reset();
        Input::SetScreenSize(1280, 720);
    }
    void TearDown() override {
        RenderSystem::Get().prepareWhenHeadless = false;
        SceneFixture::TearDown();
    }
    Camera* MakeCamera(const std::string& name, Vector3 at) {
        auto* go = Make(name);
        go->transform().localPosition = at;
        return go->AddComponent<Camera>();
    }
};

TEST_F(RenderHeadless, CameraProjectsLeftHandedAndPrefersTheTaggedMain) {
    Camera* a = MakeCamera("A", {0, 0, 0});
    Camera* b = MakeCamera("B", {0, 0, 0});
    Frame();
    EXPECT_EQ(Camera::main(), a);
    b->gameObject()->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), b);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), a);

    Vector3 right = a->WorldToScreenPoint({2, 0, 10});
    Vector3 up = a->WorldToScreenPoint({0, 2, 10});
    EXPECT_GT(right.x, 640);
    EXPECT_NEAR(right.y, 360, 0.5f);
    EXPECT_LT(up.y, 360);  // screen y grows downwards
    EXPECT_NEAR(right.z, 10, 1e-3f);
    Vector3 o, dir;
    a->ScreenPointToRay({right.x, right.y}, o, dir);
    EXPECT_NEAR(glm::dot(dir, glm::normalize(Vector3(2, 0, 10))), 1.0f, 1e-4f);
}

TEST_F(RenderHeadless, CullsWhatTheCameraCannotSeeAndSkipsHidden) {
    MakeCamera("Cam", {0, 0, 0})->farClipPlane = 100;
    auto mesh = Mesh::Box();
    auto mat = Material::Create(Color::red());
    auto place = [&](Vector3 p) {
        auto* go = Make("Box");
        go->transform().localPosition = p;
        go->AddComponent<MeshRenderer>(mesh, mat);
        return go;
    };
    place({0, 0, 10});             // ahead
    place({0, 0, -10});            // behind
    place({0, 0, 150});            // past the far plane
    place({60, 0, 10});            // far off to the side
    place({0, 0, 20})->SetActive(false);
    RenderSystem::Get().prepareWhenHeadless = true;
    Frame();
    EXPECT_EQ(RenderSystem::Get().stats().renderersVisible, 1);
    EXPECT_EQ(RenderSystem::Get().stats().renderersCulled, 3);
    std::string err;
    EXPECT_FALSE(SaveScreenshot("/tmp/never.png", err));
    EXPECT_EQ(err, "no window in headless mode");
}

// As the focus moves, the map's square moves in whole texels: a world point keeps the same place
// within its texel, so shadow edges do not crawl while the bus drives.
TEST(ShadowFit, SquareMovesInWholeTexelsAndHoldsTheFocus) {
    Vector3 sun = glm::normalize(Vector3(0.3f, -0.8f, 0.5f));
    Vector3 point(3.3f, 0.0f, -7.9f);
    float ref[2] = {0, 0};
    for (int i = 0; i < 40; ++i) {
        Vector3 focus(float(i) * 0.37f, 0.0f, float(i) * -0.53f);
        ShadowFrame f = FitShadow(sun, focus, 30.0f, 2048, 150.0f);
        Vector4 clip = f.viewProj * Vector4(point, 1.0f);
        for (int k = 0; k < 2; ++k) {
            float texel = (clip[k] * 0.5f + 0.5f) * 2048.0f;
            float frac = texel - std::floor(texel);
            if (i == 0) ref[k] = frac;
            EXPECT_NEAR(frac, ref[k], 2e-3f) << "step " << i;
        }
        Vector4 fc = f.viewProj * Vector4(focus, 1.0f);
        EXPECT_LT(std::fabs(fc.x), 0.01f);
        EXPECT_LT(std::fabs(fc.y), 0.01f);
        EXPECT_LT(std::fabs(fc.z), 1.0f);
        EXPECT_NEAR(f.texel, 60.0f / 2048.0f, 1e-6f);
    }
}

// Slow frames give up render scale first, then a level, in turn down to low; fast ones bring
// back only the scale; loading stalls and a fixed quality change nothing.
TEST(AutoQuality, StepsDownOnSlowFramesAndGivesBackOnlyTheScale) {
    using L = RenderQuality::Level;
    RenderQuality::level = L::High;
    RenderQuality::renderScale = 1.0f;
    RenderQuality::automatic = false;
    for (int i = 0; i < 600; ++i) RenderQuality::Observe(0.05f);
    EXPECT_EQ(RenderQuality::level, L::High);

    RenderQuality::automatic = true;
    RenderQuality::SceneChanged();
    for (int i = 0; i < 600; ++i) RenderQuality::Observe(0.5f);  // stalls
    EXPECT_EQ(RenderQuality::renderScale, 1.0f);
    // 10 frames a second: every step within a few seconds, in this order.
    std::vector<std::pair<L, float>> steps;
    float firstStepAt = -1, t = 0;
    for (int i = 0; i < 600; ++i, t += 0.1f) {
        RenderQuality::Observe(0.1f);
        if (steps.empty() || steps.back() != std::pair(RenderQuality::level, RenderQuality::renderScale)) {
            steps.emplace_back(RenderQuality::level, RenderQuality::renderScale);
            if (steps.size() == 2) firstStepAt = t;
        }
    }
    std::vector<std::pair<L, float>> want = {{L::High, 1.0f},   {L::High, 0.875f},  {L::High, 0.75f},
                                             {L::Medium, 1.0f}, {L::Medium, 0.875f}, {L::Medium, 0.75f},
                                             {L::Low, 1.0f},    {L::Low, 0.875f},    {L::Low, 0.75f}};
    EXPECT_EQ(steps, want);
    EXPECT_LT(firstStepAt, 2.5f);
    for (int i = 0; i < 3000; ++i) RenderQuality::Observe(0.005f);
    EXPECT_EQ(RenderQuality::renderScale, 1.0f);
    EXPECT_EQ(RenderQuality::level, L::Low);
    RenderQuality::automatic = false;
    RenderQuality::level = L::High;
}

TEST_F(RenderHeadless, CoveredCamerasAndTexturesNotDueAreNotDrawn) {
    RenderSystem::Get().prepareWhenHeadless = true;
    Camera* under = MakeCamera("Chase", {0, 0, 0});
    Camera* inset = MakeCamera("Inset", {0, 0, 0});
    inset->rect = {0.7f, 0.7f, 0.3f, 0.3f};
    inset->depth = 2;
    Camera* intro = MakeCamera("Intro", {0, 0, 0});
    intro->depth = 1;
    Camera* map = MakeCamera("Map", {0, 100, 0});
    map->targetTexture = std::make_shared<RenderTexture>(64, 64);
    map->updateInterval = 0.25f;
    Frame();
    // The chase camera is under the intro's full picture; the inset draws over it; the map draws.
    EXPECT_EQ(RenderSystem::Get().stats().cameras, 3);
    EXPECT_EQ(RenderSystem::Get().stats().camerasSkipped, 1);
    Frame();  // the map is not due again yet
    EXPECT_EQ(RenderSystem::Get().stats().cameras, 2);
    int mapDrawn = 0;
    for (int i = 0; i < 60; ++i) {  // a second
        Frame();
        mapDrawn += RenderSystem::Get().stats().cameras == 3;
    }
    EXPECT_GE(mapDrawn, 3);
    EXPECT_LE(mapDrawn, 4);
    intro->gameObject()->SetActive(false);
    Frame();
    EXPECT_EQ(RenderSystem::Get().stats().camerasSkipped, 1);  // only the map now
    intro->gameObject()->SetActive(true);
    intro->clearFlags = Camera::ClearFlags::Depth;  // draws over what is below: both draw
    Frame();
    EXPECT_EQ(RenderSystem::Get().stats().cameras, 3);
    (void)under;
}

TEST_F(RenderHeadless, LeavesOutWhatIsPastTheFogOrTooSmallToSee) {
    RenderSystem::Get().prepareWhenHeadless = true;
    MakeCamera("Cam", {0, 0, 0})->farClipPlane = 1000;
    RenderSettings::fog = true;
    RenderSettings::fogEndDistance = 300;
    auto place = [&](Vector3 p, float size) {
        auto* go = Make("Box");
        go->transform().localPosition = p;
        go->AddComponent<MeshRenderer>(Mesh::Box(Vector3(size)), Material::Create(Color::red()));
    };
    place({0, 0, 100}, 2);      // seen
    place({0, 0, 400}, 2);      // wholly in the fog
    place({0, 0, 250}, 0.01f);  // a speck
    place({0, 0, 350}, 200);    // big, reaching into the clear
    Frame();
    EXPECT_EQ(RenderSystem::Get().stats().renderersVisible, 2);
    EXPECT_EQ(RenderSystem::Get().stats().renderersCulled, 2);
}

TEST_F(RenderHeadless, ParticlesEmitOverTimeAndStopCleanly) {
    auto* ps = Make("Smoke")->AddComponent<ParticleSystem>();
    ps->emissionRate = 50;
    ps->startLifetime = 1.0f;
    Frame();
    EXPECT_TRUE(ps->isPlaying());
    Advance(0.5f);
    EXPECT_NEAR(ps->particleCount(), 25, 3);
    Advance(1.0f);
    // Steady state: a second's worth, give or take the lifetime spread.
    EXPECT_GE(ps->particleCount(), 38);
    EXPECT_LE(ps->particleCount(), 52);
    ps->Stop();
    Advance(1.1f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    Advance(0.2f);
    EXPECT_GT(ps->particleCount(), 0);
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(RenderHeadless, LinePointsCanBeSetAllAtOnceOrOneByOne) {
    auto* go = Make("Path");
    go->transform().localPosition = {10, 0, 0};
    auto* lr = go->AddComponent<LineRenderer>();
    lr->SetPositions({{0, 0, 0}, {0, 0, 5}});
    lr->SetPositionCount(3);
    lr->SetPosition(2, {1, 0, 9});
    lr->SetPosition(7, {9, 9, 9});  // out of range: ignored
    ASSERT_EQ(lr->positionCount(), 3);
    EXPECT_EQ(lr->GetPosition(2), Vector3(1, 0, 9));
    lr->useWorldSpace = false;
    EXPECT_EQ(lr->WorldPositions()[2], Vector3(11, 0, 9));
}

}  // namespace
