#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../support/SceneFixture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/hud/AnimatedObject.h"
#include "game/hud/Animationtexture.h"
#include "game/hud/SmoothCount.h"

using namespace engine;
using busway::AnimatedObject;
using busway::Animationtexture;
using busway::SmoothCount;

namespace {

class HudAnimators : public SceneFixture {
protected:
    static constexpr float kFrame30 = 1.0f / 30.0f;
};

TEST_F(HudAnimators, SmoothCountStepsAssumingThirtyFramesASecond) {
    GameObject* go = Make("Money");
    auto* text = go->AddComponent<Text>("-");
    auto* sc = go->AddComponent<SmoothCount>();
    Frame(kFrame30);

    // A target of 0 is never below the counter: the text stays.
    sc->StartSmoothCount(10, 0, 0);
    Advance(1.0f, kFrame30);
    EXPECT_EQ(text->text, "-");
    EXPECT_EQ(sc->runningCoroutines(), 0);

    sc->StartSmoothCount(10, 900, 0);
    std::vector<std::string> shown;
    for (int i = 0; i < 320; ++i) {
        Frame(kFrame30);
        if (shown.empty() || shown.back() != text->text) shown.push_back(text->text);
    }
    ASSERT_EQ(shown.size(), 300u);
    EXPECT_EQ(shown[0], "3");
    EXPECT_EQ(shown[1], "6");
    EXPECT_EQ(shown[2], "9");
    EXPECT_EQ(shown.back(), "900");
    EXPECT_FLOAT_EQ(sc->desiredCount, 900.0f);
    EXPECT_EQ(sc->runningCoroutines(), 0);
}

TEST_F(HudAnimators, SmoothCountWaitsItsDelayAndRestartsOnANewCall) {
    GameObject* go = Make("passengerCount");
    auto* text = go->AddComponent<Text>("0");
    auto* sc = go->AddComponent<SmoothCount>();
    Frame(kFrame30);

    sc->StartSmoothCount(1, 300, 0.5f);  // 10 a frame after half a second
    Advance(0.45f, kFrame30);
    EXPECT_EQ(text->text, "0");
    Advance(0.2f, kFrame30);
    int partway = std::stoi(text->text);
    EXPECT_GT(partway, 0);
    EXPECT_LT(partway, 300);

    // The new count starts from 0 with its own target; the old one is gone.
    sc->StartSmoothCount(1, 60, 0);
    Frame(kFrame30);
    EXPECT_EQ(text->text, "2");
    Advance(2.0f, kFrame30);
    EXPECT_EQ(text->text, "60");

    // The count ends on its target, even where float steps fall just short of it.
    for (float target : {10.0f, 990.0f, 1305.0f, 1350.0f, 1080.0f}) {
        sc->StartSmoothCount(10, target, 0);
        Advance(12.0f, kFrame30);
        EXPECT_EQ(text->text, std::to_string(int(target))) << target;
    }
}

TEST_F(HudAnimators, AnimatedObjectSpinsPerFrameAndGlidesBackAndForth) {
    GameObject* spinner = Make("Coin");
    auto* spin = spinner->AddComponent<AnimatedObject>();
    spin->isRotating = true;
    spin->rotationSpeed = {0, 2, 0};
    GameObject* idle = Make("Idle");
    idle->transform().SetPosition({5, 0, 0});
    auto* still = idle->AddComponent<AnimatedObject>();
    still->isPingPong = true;  // without isMoving nothing moves
    still->moveDistance = {0, 0, 10};
    GameObject* glider = Make("Sign");
    glider->transform().SetPosition({0, 1, 0});
    auto* glide = glider->AddComponent<AnimatedObject>();
    glide->isMoving = true;
    glide->isPingPong = true;
    glide->moveDistance = {0, 0, 4};
    glide->speed = 2;
    Frame();

    EXPECT_EQ(glide->OnAnimate.size(), 2u);
    EXPECT_TRUE(still->OnAnimate.empty());
    EXPECT_EQ(glide->newPosition, Vector3(0, 1, 4));
    EXPECT_EQ(glide->targetPosition, Vector3(0, 1, 4));

    // Degrees per frame, whatever the frame time: 15 frames of 2 degrees, plus the setup frame.
    Advance(0.5f, kFrame30);
    EXPECT_NEAR(spinner->transform().eulerAngles().y, 32.0f, 0.1f);
    EXPECT_EQ(idle->transform().position(), Vector3(5, 0, 0));

    // It turns within 0.1 of each end, so it glides between them without passing either.
    std::vector<float> turnsAt;
    Vector3 target = glide->targetPosition;
    float lo = 10, hi = -10;
    for (int i = 0; i < 6 * 60; ++i) {
        Frame();
        Vector3 p = glider->transform().position();
        lo = std::min(lo, p.z);
        hi = std::max(hi, p.z);
        EXPECT_NEAR(p.x, 0.0f, 1e-5f);
        EXPECT_NEAR(p.y, 1.0f, 1e-5f);
        if (glide->targetPosition != target) {
            turnsAt.push_back(p.z);
            target = glide->targetPosition;
        }
    }
    ASSERT_GE(turnsAt.size(), 3u);
    EXPECT_GT(turnsAt[0], 3.9f);
    EXPECT_LT(turnsAt[1], 0.1f);
    EXPECT_GT(turnsAt[2], 3.9f);
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 4.0f);

    // Hidden: no steps. Shown again: a new path from wherever it stopped.
    glider->SetActive(false);
    EXPECT_TRUE(glide->OnAnimate.empty());
    Vector3 at = glider->transform().position();
    glider->SetActive(true);
    EXPECT_EQ(glide->startPosition, at);
    EXPECT_EQ(glide->newPosition, at + Vector3(0, 0, 4));
    EXPECT_EQ(glide->OnAnimate.size(), 2u);
}

TEST_F(HudAnimators, AnimationtextureScrollsTheFirstMaterialWhileItsRendererIsOn) {
    GameObject* go = Make("Belt");
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetMaterial(std::make_shared<Material>());
    auto* scroll = go->AddComponent<Animationtexture>();
    EXPECT_EQ(scroll->Animationspeed, Vector2(-0.5f, 0));
    Frame();
    Advance(2.0f);
    EXPECT_NEAR(r->material()->mainTextureOffset.x, scroll->uvOffset.x, 1e-6f);
    EXPECT_NEAR(scroll->uvOffset.x, -0.5f * (2.0f + 1.0f / 60.0f), 1e-4f);

    // With the renderer off the offset still grows but the material keeps its last one.
    r->SetEnabled(false);
    float kept = r->material()->mainTextureOffset.x;
    Advance(1.0f);
    EXPECT_EQ(r->material()->mainTextureOffset.x, kept);
    EXPECT_LT(scroll->uvOffset.x, kept - 0.4f);
}

}  // namespace
