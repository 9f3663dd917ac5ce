/*
 * Checks ads by colour: a real window is drawn, its pixels are read back, and the share of yellow
 * or dark ones in a region is measured. One window serves the whole suite, while each test starts
 * from a reset scene with a single white camera, so ad colours stand out. Draw steps one frame and
 * hands its pixels to a Shot for measuring.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/app/Application.h"
#include "engine/app/Platform.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/sdk/Ads.h"

using namespace engine;
using namespace engine::sdk;

namespace {

struct Shot {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    Color at(int x, int y) const {  // origin top-left
        // Four bytes per pixel, rows from the top: at width 1280, pixel (2, 1) starts at (1280 +
        // 2) * 4 = 5128.
        size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
        return {px[i] / 255.0f, px[i + 1] / 255.0f, px[i + 2] / 255.0f, 1};
    }
    // Share of a region (fractions of the window, origin top-left) whose pixels pass a test.
    template <class F>
    float Share(float fx0, float fy0, float fx1, float fy1, F f) const {
        // Ends are exclusive, so fractions up to 1 stay inside the picture; 0.2 to 0.4 of 1280
        // covers columns 256 to 511.
        int x0 = int(fx0 * w), x1 = int(fx1 * w), y0 = int(fy0 * h), y1 = int(fy1 * h);
        int n = 0, hit = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++n) hit += f(at(x, y)) ? 1 : 0;
        return n ? float(hit) / float(n) : 0.0f;
    }
};

class AdsDisplay : public ::testing::Test {
protected:
    static inline bool ok = false;
    static inline std::string why;
    static void SetUpTestSuite() {
        Platform::Config c;
        c.width = 1280;
        c.height = 720;
        c.vsync = false;
        // A failure is kept, not asserted, so SetUp can skip with the reason.
        ok = Platform::Init(c, why);
    }
    static void TearDownTestSuite() {
        AdNetwork::ResetForTests();
        Engine::Get().ResetAll("Done");
        Platform::Shutdown();
    }
    void SetUp() override {
        if (!ok) GTEST_SKIP() << "no GL context: " << why;
        Engine::Get().ResetAll("Test");
        AdNetwork::ResetForTests();
        auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
        cam->clearFlags = Camera::ClearFlags::SolidColor;
        cam->backgroundColor = Color::white();
    }
    Shot Draw() {
        Platform::PumpEvents();
        Engine::Get().Frame(1.0f / 60.0f);
        Shot s;
        // Read before Present, since a buffer swap may leave the back buffer undefined.
        EXPECT_TRUE(RenderSystem::Get().ReadPixels(s.w, s.h, s.px));
        Platform::Present();
        return s;
    }
};

// The white background fails on blue: 1 is above 0.35.
bool Yellowish(Color p) { return p.r > 0.7f && p.g > 0.6f && p.b < 0.35f; }
bool Dark(Color p) { return p.r < 0.2f && p.g < 0.2f && p.b < 0.25f; }

TEST_F(AdsDisplay, BannerStripAndFullScreenAdAreDrawnOverTheGame) {
    auto banner = BannerView::Create("top", AdSize::AdaptiveFullWidth, AdPosition::Top);
    banner->LoadAd(AdRequest{});
    Shot loading = Draw();
    EXPECT_LT(loading.Share(0.2f, 0, 0.4f, 0.04f, Yellowish), 0.05f);  // nothing until it fills
    Engine::Get().Advance(1.2f);
    Shot s = Draw();
    EXPECT_GT(s.Share(0.2f, 0.0f, 0.4f, 0.04f, Yellowish), 0.8f);    // the strip along the top
    EXPECT_LT(s.Share(0.2f, 0.4f, 0.8f, 0.6f, Dark), 0.05f);         // the game below shows

    auto ad = InterstitialAd::Create("full");
    ad->LoadAd(AdRequest{});
    Engine::Get().Advance(1.2f);
    ad->Show();
    // This frame is discarded; the next one is measured.
    Draw();
    Shot full = Draw();
    EXPECT_GT(full.Share(0.1f, 0.7f, 0.9f, 0.95f, Dark), 0.9f);  // covers the screen
    AdNetwork::CloseFullScreen();
    Draw();
    Shot after = Draw();
    EXPECT_LT(after.Share(0.1f, 0.7f, 0.9f, 0.95f, Dark), 0.05f);
}

}  // namespace
