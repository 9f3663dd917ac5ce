/*
 * Checks the screen fade that hides a scene change: it darkens, loads the scene while covered,
 * then clears, and takes queued requests in order. Registered scene builders record their names,
 * so a test can tell from the list when each load really ran.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/sdk/Fade.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIQueries.h"
#include "support/SceneFixture.h"

using namespace engine;

class FadeTest : public SceneFixture {
protected:
    std::vector<std::string> built;
    void SetUp() override {
        SceneFixture::SetUp();
        Input::Reset();
        // The name is captured by value because the loop variable is gone before a load runs the
        // builder.
        for (std::string n : {"First", "Second", "Third"})
            SceneManager::Register(n, [this, n] {
                built.push_back(n);
                GameObject::Create("Marker");
            });
    }
};

TEST_F(FadeTest, CoversTheLoadThenUncoversAndQueuesRequests) {
    Fade* f = Fade::Instance();
    EXPECT_EQ(f, Fade::Instance());
    f->FadeOutLoadFadeIn("First", 0.5f);
    f->FadeOutLoadFadeIn("Second", 0.2f);
    Time::timeScale = 0;  // fades run on unscaled time
    // Halfway through a 0.5 s fade-out, hence alpha 0.5 and nothing loaded yet.
    Advance(0.25f);
    EXPECT_NEAR(f->alpha(), 0.5f, 0.05f);
    EXPECT_TRUE(built.empty());
    Advance(0.3f);
    // Loaded while covered; the fade object survived the load.
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "First");
    EXPECT_EQ(Fade::Instance(), f);
    EXPECT_GT(f->alpha(), 0.8f);
    Advance(0.4f);
    EXPECT_LT(f->alpha(), 0.35f);
    EXPECT_TRUE(f->busy());  // the second request goes next
    EXPECT_EQ(built.size(), 1u);
    // The first request ends after about 1 s and the second needs 0.2 s each way, so both are over
    // by 1.75 s.
    Advance(0.8f);
    EXPECT_EQ(built, (std::vector<std::string>{"First", "Second"}));
    EXPECT_FALSE(f->busy());
    EXPECT_EQ(f->alpha(), 0.0f);
    Time::timeScale = 1;
}

TEST_F(FadeTest, BlocksTapsOnlyWhileTheScreenIsCovered) {
    Input::SetScreenSize(1280, 720);
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    GameObject* go = GameObject::Create("Go", canvas->transform());
    go->AddComponent<RectTransform>()->Anchor({0.5f, 0.5f}, {200, 200});
    go->AddComponent<Image>();
    int clicks = 0;
    go->AddComponent<Button>()->onClick.AddListener(Operation{"T.Go", [&] { ++clicks; }});
    Fade* f = Fade::Instance();
    Frame();
    EXPECT_EQ(PressButton("@T.Go"), "");
    f->FadeOutLoadFadeIn("Third", 1.0f);
    // Less than a third of the way into the fade, an overlay that is still mostly transparent
    // already blocks the tap.
    Advance(0.3f);
    EXPECT_EQ(PressButton("@T.Go"), "button Canvas/Go is covered by Fade/FadeImage");
    EXPECT_EQ(clicks, 1);
}
