#include <gtest/gtest.h>

#include <cstdlib>

#include "content/showcase/Showcase.h"
#include "engine/app/Platform.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

struct Shot {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    Color at(int x, int y) const {  // origin top-left
        size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
        return {px[i] / 255.0f, px[i + 1] / 255.0f, px[i + 2] / 255.0f, 1};
    }
    // Share of pixels in a region that pass a test. Regions are given on a 320x240 grid
    // (origin top-left) whatever the window's size.
    template <class F>
    float Share(int gx0, int gy0, int gx1, int gy1, F f) const {
        int x0 = gx0 * w / 320, x1 = gx1 * w / 320, y0 = gy0 * h / 240, y1 = gy1 * h / 240;
        int n = 0, hit = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++n) hit += f(at(x, y)) ? 1 : 0;
        return n ? float(hit) / float(n) : 0.0f;
    }
};

bool Near(Color a, Color b, float tol = 0.12f) {
    return std::fabs(a.r - b.r) < tol && std::fabs(a.g - b.g) < tol && std::fabs(a.b - b.b) < tol;
}

class RenderDisplay : public ::testing::Test {
protected:
    static inline bool ok = false;
    static inline std::string why;
    static void SetUpTestSuite() {
        Platform::Config c;
        c.width = 1280;
        c.height = 720;
        c.vsync = false;
        ok = Platform::Init(c, why);
    }
    static void TearDownTestSuite() {
        Engine::Get().ResetAll("Done");
        Platform::Shutdown();
    }
    void SetUp() override {
        if (!ok) GTEST_SKIP() << "no GL context: " << why;
        Engine::Get().ResetAll("Test");
        RenderSettings::Reset();
    }
    Shot Draw() {
        Platform::PumpEvents();
        Engine::Get().Frame(1.0f / 60.0f);
        Shot s;
        EXPECT_TRUE(RenderSystem::Get().ReadPixels(s.w, s.h, s.px));
        Platform::Present();
        return s;
    }
    Camera* MakeCamera(Color background) {
        auto* go = GameObject::Create("Cam");
        auto* cam = go->AddComponent<Camera>();
        cam->clearFlags = Camera::ClearFlags::SolidColor;
        cam->backgroundColor = background;
        RenderSettings::fog = false;
        return cam;
    }
    GameObject* Box(Vector3 at, std::shared_ptr<Material> m) {
        auto* go = GameObject::Create("Box");
        go->transform().localPosition = at;
        go->AddComponent<MeshRenderer>(Mesh::Box(Vector3(1.5f)), m);
        return go;
    }
    Canvas* MakeCanvas() { return GameObject::Create("Canvas")->AddComponent<Canvas>(); }
    template <class T>
    T* Element(Canvas* c, Vector2 anchor, Vector2 size, Vector2 pos) {
        auto* go = GameObject::Create("E", c->transform());
        go->AddComponent<RectTransform>()->Anchor(anchor, size, pos);
        return go->AddComponent<T>();
    }
};

TEST_F(RenderDisplay, BoxTextAndHalfImageLandWhereExpected) {
    MakeCamera(Color::black());
    Box({-1.6f, 0, 6}, Material::Create(Color::red(), Material::Shader::Unlit));
    Box({1.6f, 0, 6}, Material::Create(Color::green(), Material::Shader::Unlit));
    Canvas* c = MakeCanvas();
    // Top-right quarter of a 1920x1080 canvas: a blue image filled halfway from the left.
    auto* img = Element<Image>(c, {1, 1}, {600, 300}, {0, 0});
    img->color = Color::blue();
    img->type = Image::Type::Filled;
    img->fillMethod = Image::FillMethod::Horizontal;
    img->fillAmount = 0.5f;
    auto* text = Element<Text>(c, {0, 0}, {900, 200}, {0, 0});
    text->text = "HELLO";
    text->fontSize = 150;
    text->fontStyle = Font::Style::Bold;
    text->color = Color::white();

    Shot s = Draw();
    ASSERT_EQ(s.w, 1280);
    auto red = [](Color p) { return Near(p, Color::red()); };
    auto green = [](Color p) { return Near(p, Color::green()); };
    auto blue = [](Color p) { return Near(p, Color::blue()); };
    auto white = [](Color p) { return p.r > 0.8f && p.g > 0.8f && p.b > 0.8f; };
    // +X is on the right of the view.
    EXPECT_GT(s.Share(95, 100, 130, 140, red), 0.9f);
    EXPECT_GT(s.Share(190, 100, 225, 140, green), 0.9f);
    EXPECT_EQ(s.Share(160, 0, 320, 240, red), 0.0f);
    // The image covers x 220..320, y 0..67 of the grid; only its left half is filled.
    EXPECT_GT(s.Share(225, 5, 265, 60, blue), 0.95f);
    EXPECT_LT(s.Share(275, 5, 315, 60, blue), 0.02f);
    // The text sits in the lower-left corner, covering part of it.
    float inked = s.Share(0, 198, 150, 240, white);
    EXPECT_GT(inked, 0.08f);
    EXPECT_LT(inked, 0.8f);
    EXPECT_EQ(s.Share(0, 0, 160, 90, white), 0.0f);
}

TEST_F(RenderDisplay, MeshNotReadableKeepsDrawingOnceItsArraysAreFreed) {
    MakeCamera(Color::black());
    auto red = Material::Create(Color::red(), Material::Shader::Unlit);
    GameObject* kept = Box({-1.6f, 0, 6}, red);
    GameObject* freed = Box({1.6f, 0, 6}, red);
    Mesh& keptMesh = *kept->GetComponent<MeshRenderer>()->mesh;
    Mesh& freedMesh = *freed->GetComponent<MeshRenderer>()->mesh;
    freedMesh.readable = false;
    const std::uint32_t count = freedMesh.indexCount();
    const Bounds bounds = freedMesh.bounds();
    auto isRed = [](Color p) { return Near(p, Color::red()); };
    for (int frame = 0; frame < 2; ++frame) {  // the second frame draws from the driver's copy alone
        Shot s = Draw();
        EXPECT_GT(s.Share(95, 100, 130, 140, isRed), 0.9f) << frame;
        EXPECT_GT(s.Share(190, 100, 225, 140, isRed), 0.9f) << frame;
    }
    EXPECT_TRUE(freedMesh.released());
    EXPECT_TRUE(freedMesh.vertices.empty() && freedMesh.indices.empty() && freedMesh.colors.empty());
    EXPECT_EQ(freedMesh.indexCount(), count);
    EXPECT_EQ(freedMesh.bounds().center(), bounds.center());
    EXPECT_FALSE(keptMesh.released());
    EXPECT_FALSE(keptMesh.vertices.empty());
}

// Meshes go to the driver packed; what does not fit the small forms keeps its full range: a
// mesh of more vertices than 16-bit indices reach, colours above 1, uvs that tile. A texture
// that is not readable keeps drawing once its pixels are freed.
TEST_F(RenderDisplay, PackedMeshesKeepColoursUvsAndBigIndexRanges) {
    MakeCamera(Color::blue());
    auto plane = [](Vector3 at, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> m) {
        m->doubleSided = true;
        auto* go = GameObject::Create("Plane");
        go->transform().localPosition = at;
        go->transform().localRotation = Euler(-90, 0, 0);  // facing the camera
        go->AddComponent<MeshRenderer>(std::move(mesh), std::move(m));
    };
    // A quad whose vertices come after 70,000 unused ones.
    auto big = std::make_shared<Mesh>();
    auto quad = Mesh::Plane({2.5f, 2.5f});
    const std::uint32_t skip = 70000;
    big->vertices.assign(skip, Vector3(0.0f));
    big->vertices.insert(big->vertices.end(), quad->vertices.begin(), quad->vertices.end());
    big->normals.assign(big->vertices.size(), Vector3(0, 1, 0));
    big->colors.assign(big->vertices.size(), Color{0.25f, 0.5f, 0.75f, 1});
    for (std::uint32_t i : quad->indices) big->indices.push_back(i + skip);
    big->MarkChanged();
    plane({-3.5f, 0, 6}, big, Material::Create(Color::white(), Material::Shader::Unlit));
    auto bright = Mesh::Plane({2.5f, 2.5f});
    bright->colors.assign(bright->vertices.size(), Color{2, 2, 2, 1});
    bright->MarkChanged();
    plane({0, 0, 6}, bright, Material::Create(Color{0.25f, 0.3f, 0.4f, 1}, Material::Shader::Unlit));
    auto stripes = Texture2D::Stripes(8, 1, Color::black(), Color::white(), true);
    stripes->filterMode = FilterMode::Point;
    auto tiled = Material::Create(Color::white(), Material::Shader::Unlit);
    tiled->mainTexture = stripes;
    plane({3.5f, 0, 6}, Mesh::Plane({2.5f, 2.5f}, 1, {3, 1}), tiled);

    stripes->readable = false;  // its pixels go once uploaded; the driver's copy keeps drawing
    for (int frame = 0; frame < 2; ++frame) {
        Shot s = Draw();
        const int y = s.h / 2;
        EXPECT_TRUE(Near(s.at(55 * s.w / 320, y), {0.25f, 0.5f, 0.75f, 1}, 0.02f));
        EXPECT_TRUE(Near(s.at(s.w / 2, y), {0.5f, 0.6f, 0.8f, 1}, 0.02f));
        int bands = 0;
        int last = -1;  // 0 black, 1 white; the blue background is not counted
        for (int x = 210 * s.w / 320; x < s.w; ++x) {
            Color p = s.at(x, y);
            if (p.b > 0.5f && p.r < 0.5f) continue;
            int shade = p.r > 0.5f ? 1 : 0;
            if (shade != last) last = shade, ++bands;
        }
        EXPECT_EQ(bands, 6) << frame;  // three repeats of a black and a white half
        EXPECT_TRUE(stripes->released() && stripes->pixels.empty());
    }
    stripes->SetPixel(0, 0, Color::red());  // a freed texture takes no pixels
    EXPECT_TRUE(stripes->pixels.empty());
}

TEST_F(RenderDisplay, LightFallsOnTheFaceTowardTheCamera) {
    MakeCamera(Color::black());
    RenderSettings::ambientSkyColor = RenderSettings::ambientGroundColor = Color::black();
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->color = Color::white();
    sun->transform()->localRotation = Euler(0, 0, 0);  // shining along +Z, away from the camera
    Box({0, 0, 6}, Material::Create(Color::white()));
    Shot s = Draw();
    // The near face is fully lit; a wrong winding would show the unlit far face instead.
    EXPECT_GT(s.Share(150, 110, 170, 130, [](Color p) { return p.r > 0.85f; }), 0.9f);
}

TEST_F(RenderDisplay, CameraRendersIntoATextureAnImageShows) {
    MakeCamera(Color::black())->depth = 0;
    auto rt = std::make_shared<RenderTexture>(64, 64);
    Camera* mapCam = MakeCamera(Color{1, 0, 1, 1});
    mapCam->targetTexture = rt;
    Canvas* c = MakeCanvas();
    auto* img = Element<Image>(c, {0, 0}, {540, 540}, {0, 0});
    img->sprite = Sprite::Create(rt);
    Shot s = Draw();
    auto magenta = [](Color p) { return Near(p, {1, 0, 1, 1}); };
    EXPECT_GT(s.Share(5, 160, 85, 235, magenta), 0.95f);
    EXPECT_EQ(s.Share(200, 0, 320, 100, magenta), 0.0f);
}

// Warming a new scene as it is built must neither use up a texture camera's first draw nor
// wipe the picture a slow one keeps between its draws.
TEST_F(RenderDisplay, WarmingLeavesRenderTexturesAlone) {
    static Camera* mapCam = nullptr;
    SceneManager::Register("WarmedScene", [this] {
        MakeCamera(Color::black())->depth = 0;
        auto rt = std::make_shared<RenderTexture>(64, 64);
        mapCam = MakeCamera(Color{1, 0, 1, 1});
        mapCam->targetTexture = rt;
        mapCam->updateInterval = 100;
        Element<Image>(MakeCanvas(), {0, 0}, {540, 540}, {0, 0})->sprite = Sprite::Create(rt);
    });
    SceneManager::LoadScene("WarmedScene");
    Draw();  // builds the scene, which warms it
    auto magenta = [](Color p) { return Near(p, {1, 0, 1, 1}); };
    EXPECT_GT(Draw().Share(5, 160, 85, 235, magenta), 0.95f);
    mapCam->backgroundColor = Color{0, 1, 0, 1};
    RenderSystem::Get().Warm();
    EXPECT_GT(Draw().Share(5, 160, 85, 235, magenta), 0.95f);
}

// A box over a floor, the sun straight above it, looked at from above and to the side.
class ShadowScene : public RenderDisplay {
protected:
    void Build() {
        auto* cam = MakeCamera(Color::black());
        cam->gameObject()->tag = "MainCamera";
        cam->transform()->localPosition = {0, 12, -10};
        cam->transform()->localRotation = LookRotation(Vector3(0, -12, 10));
        RenderSettings::ambientSkyColor = RenderSettings::ambientGroundColor = Color{0.2f, 0.2f, 0.2f, 1};
        RenderSettings::shadowStrength = 1.0f;
        sun = GameObject::Create("Sun")->AddComponent<Light>();
        sun->color = Color::white();
        sun->transform()->localRotation = Euler(90, 0, 0);  // straight down
        auto* floor = GameObject::Create("Floor");
        floor->AddComponent<MeshRenderer>(Mesh::Plane({30, 30}), Material::Create(Color::white()))->castShadows = false;
        box = Box({0, 3, 0}, Material::Create(Color{0.9f, 0.2f, 0.2f, 1}));
    }
    // The floor straight below the box (the view's centre, seen past the box) and well beside it.
    float Under(const Shot& s) const { return s.at(s.w / 2, s.h / 2).g; }
    float Beside(const Shot& s) const { return s.at(s.w / 5, s.h / 2).g; }
    Light* sun = nullptr;
    GameObject* box = nullptr;
};

TEST_F(ShadowScene, BoxShadowDarkensTheFloorBelowItOnly) {
    for (auto level : {RenderQuality::Level::High, RenderQuality::Level::Medium}) {
        RenderQuality::level = level;
        Engine::Get().ResetAll("Test");
        Build();
        Shot s = Draw();
        float under = Under(s), beside = Beside(s);
        EXPECT_GT(beside, 0.8f) << RenderQuality::Name(level);
        EXPECT_LT(under, 0.4f) << RenderQuality::Name(level);
        EXPECT_GT(RenderSystem::Get().stats().shadowCasters, 0);

        sun->shadows = false;
        Shot lit = Draw();
        EXPECT_GT(Under(lit), 0.8f) << "the dark patch is the shadow, not the box";
        // The same frame drawn twice is the same picture, to the byte.
        sun->shadows = true;
        Shot a = Draw(), b = Draw();
        EXPECT_EQ(a.px, b.px);
    }
    RenderQuality::level = RenderQuality::Level::High;
}

// What stands still is kept in the shadow map from frame to frame: a caster that stood long
// enough to be kept and then moves takes its shadow with it in that same frame.
TEST_F(ShadowScene, AKeptCasterThatMovesLeavesNoShadowBehind) {
    Build();
    Box({5, 3, 0}, Material::Create(Color::white()));  // stays: the kept part is not empty after the move
    for (int i = 0; i < 100; ++i) {
        Platform::PumpEvents();
        Engine::Get().Frame(1.0f / 60.0f);
        Platform::Present();
    }
    EXPECT_LT(Under(Draw()), 0.4f);
    box->transform().localPosition = {-4, 3, 0};
    Shot s = Draw();
    EXPECT_GT(Under(s), 0.8f) << "the shadow stayed where the box stood";
    Vector3 p = Camera::main()->WorldToScreenPoint({-4, 0, 0});
    EXPECT_LT(s.at(int(p.x), int(p.y)).g, 0.4f);
}

// The shadow map takes the faces toward the sun: a single upward face (a roof, a canopy) casts,
// and a closed box casts the same as it did with both faces.
TEST_F(ShadowScene, AFaceTowardTheSunCastsOnItsOwn) {
    Build();
    box->SetActive(false);
    auto* roof = GameObject::Create("Roof");
    roof->transform().localPosition = {0, 3, 0};
    roof->AddComponent<MeshRenderer>(Mesh::Plane({3, 3}), Material::Create(Color::white()));
    EXPECT_LT(Under(Draw()), 0.4f);
}

// Low quality draws no shadow map; a blob lies on the ground under the lowest point of the
// object that has one.
TEST_F(ShadowScene, LowQualityDrawsBlobsInsteadOfAShadowMap) {
    RenderQuality::level = RenderQuality::Level::Low;
    Build();
    Shot s = Draw();
    EXPECT_EQ(RenderSystem::Get().stats().shadowCasters, 0);
    EXPECT_GT(Under(s), 0.8f);
    box->transform().localPosition = {0, 0.75f, 0};  // resting on the floor
    box->AddComponent<BlobShadow>()->size = {5, 5};
    Shot b = Draw();
    Vector3 p = Camera::main()->WorldToScreenPoint({0, 0, -0.95f});  // floor just in front of the box
    EXPECT_LT(b.at(int(p.x), int(p.y)).g, 0.8f * Beside(b));
    EXPECT_GT(Beside(b), 0.8f);
    RenderQuality::level = RenderQuality::Level::High;
}

// A tilted box's edges are smoothed (pixels between its colour and the background) at medium
// and high quality and stair-stepped at low; a UI image drawn over it keeps hard edges.
TEST_F(RenderDisplay, WorldEdgesAreSmoothedAndTheUiStaysCrisp) {
    for (auto level : {RenderQuality::Level::Low, RenderQuality::Level::Medium, RenderQuality::Level::High}) {
        Engine::Get().ResetAll("Test");
        RenderQuality::level = level;
        MakeCamera(Color::black());
        Box({0, 0, 6}, Material::Create(Color::red(), Material::Shader::Unlit))->transform().localRotation = Euler(0, 0, 27);
        auto* img = Element<Image>(MakeCanvas(), {0, 0}, {300, 300}, {0, 0});
        img->color = Color::blue();
        Shot s = Draw();
        auto between = [](Color p) { return p.r > 0.15f && p.r < 0.85f; };
        float soft = s.Share(110, 70, 210, 170, between);
        if (level == RenderQuality::Level::Low) EXPECT_LT(soft, 0.001f);
        else EXPECT_GT(soft, 0.002f) << RenderQuality::Name(level);
        // The image's corner, 200x200 window pixels at 1280x720: hard on both sides.
        int e = 300 * 720 / 1080;
        EXPECT_TRUE(Near(s.at(e - 1, s.h - e), Color::blue(), 0.02f));
        EXPECT_TRUE(Near(s.at(e + 1, s.h - e - 2), Color::black(), 0.02f));
    }
    RenderQuality::level = RenderQuality::Level::High;
}

TEST_F(RenderDisplay, ShowcaseDrawsSkyGroundAndHud) {
    busway::content::RegisterShowcaseScene();
    SceneManager::LoadScene("EngineShowcase");
    for (int i = 0; i < 30; ++i) Draw();
    Shot s = Draw();
    auto skyish = [](Color p) { return p.b > p.r && p.b > 0.6f; };
    auto grassy = [](Color p) { return p.g > p.r && p.g > p.b; };
    EXPECT_GT(s.Share(120, 60, 200, 70, skyish), 0.5f);
    EXPECT_GT(s.Share(0, 200, 320, 240, grassy), 0.2f);
    if (const char* out = std::getenv("BUSWAY_SHOWCASE_PNG")) {
        std::string err;
        EXPECT_TRUE(SaveScreenshot(out, err)) << err;
    }
}

}  // namespace
