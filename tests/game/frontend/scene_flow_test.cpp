/*
 * Follows the ways from one scene to the next: splash to main menu, loading panel to its target,
 * and the mode and level screens to the scenes they choose. A test loads a scene, starts a
 * transition by a button or a direct call, lets enough time pass and compares the name of the
 * active scene. Targets such as GamePlay are bare scenes registered by the fixture, so the switch
 * is tested and not the scene behind it.
 */
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/sdk/Fade.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend_fixture.h"
#include "engine/audio/Audio.h"
#include "game/audio/SoundManager.h"
#include "game/frontend/LoadingScreenManager.h"
#include "game/frontend/Scene.h"
#include "game/frontend/SplashScreenManager.h"
#include "game/modes/LevelSelectionManager.h"
#include "game/modes/ModeSelectionManager.h"

namespace busway::testing {
namespace {

class SceneFlow : public FrontEndFixture {};

// The index is cast straight to Scene, so the enumerators must keep the order of SceneEnumNames.
// Lookup by name is case-sensitive: mainmenu finds nothing.
TEST_F(SceneFlow, SceneIdsAreTheirNames) {
    const auto& names = content::SceneEnumNames();
    for (int i = 0; i < int(names.size()); ++i) {
        EXPECT_EQ(SceneName(static_cast<Scene>(i)), names[size_t(i)]);
        Scene s;
        ASSERT_TRUE(SceneFromName(names[size_t(i)], s));
        EXPECT_EQ(static_cast<int>(s), i);
    }
    Scene s;
    EXPECT_FALSE(SceneFromName("mainmenu", s));
}

TEST_F(SceneFlow, SplashWaitsThenFadesToTheMainMenu) {
    Load("SplashScreen");
    auto* splash = engine::FindObjectOfType<SplashScreenManager>();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    // The cue starts with the wait and is not started again before the transition.
    ASSERT_TRUE(SoundManager::Instance);
    engine::AudioSource* sfx = SoundManager::Instance->SfxAudioSource;
    ASSERT_NE(sfx, nullptr);
    EXPECT_EQ(sfx->clip, SoundManager::Instance->GameSplash);
    EXPECT_TRUE(sfx->isPlaying());
    float last = sfx->time();
    // Runs to 0.1 s before the wait ends. A second start of the cue would set its time back and
    // fail the comparison, which is skipped once the clip has played out.
    for (float t = 0; t < splash->waitDuration - 0.1f; t += 1.0f / 60.0f) {
        Frame();
        if (sfx->isPlaying()) { EXPECT_GE(sfx->time(), last); }
        last = sfx->time();
    }
    EXPECT_EQ(Active(), "SplashScreen");
    EXPECT_FALSE(engine::Fade::Instance()->busy());
    // Covers the 0.1 s left of the wait, the fade itself and 0.2 s to spare.
    Advance(0.1f + splash->fadeDuration + 0.2f);
    EXPECT_EQ(Active(), "MainMenu");
}

// A loading panel on its own, loading a scene that builds over several frames.
class LoadingPanel : public FrontEndFixture {
protected:
    void SetUp() override {
        FrontEndFixture::SetUp();
        engine::SceneManager::Register("Slow", [] { engine::GameObject::Create("SlowRoot"); }, 4);
        panel = Make("LoadingScreen");
        // Hidden before the manager is added, because showing the panel is what starts the load;
        // currentScene and the bar must be set by then.
        panel->SetActive(false);
        bar = Make("LoadingBarFiller", &panel->transform())->AddComponent<engine::Image>();
        bar->fillAmount = 0;
        loading = panel->AddComponent<LoadingScreenManager>();
        loading->LoadingBarFiller = bar;
        loading->currentScene = "Slow";
        Frame();
    }
    engine::GameObject* panel = nullptr;
    engine::Image* bar = nullptr;
    LoadingScreenManager* loading = nullptr;
};

TEST_F(LoadingPanel, BarShowsProgressOverNinetyPercent) {
    // Four build steps report 0.225, 0.45, 0.675, 0.9: the bar reads a quarter, a half, three
    // quarters, and is full in the frame of the switch.
    EXPECT_EQ(Active(), "Test");
    panel->SetActive(true);
    std::vector<float> fills;
    for (int i = 0; i < 10 && Active() == "Test"; ++i) {
        Frame();
        // The bar goes with the Test scene, so it is read only while that scene is active. The
        // first frame gives 0; the 0.225 of the first step shows in the second as 0.225 / 0.9 =
        // 0.25.
        if (Active() == "Test") fills.push_back(bar->fillAmount);
    }
    EXPECT_EQ(Active(), "Slow");
    ASSERT_EQ(fills.size(), 4u);
    EXPECT_FLOAT_EQ(fills[0], 0.0f);
    EXPECT_FLOAT_EQ(fills[1], 0.25f);
    EXPECT_FLOAT_EQ(fills[2], 0.5f);
    EXPECT_FLOAT_EQ(fills[3], 0.75f);
}

TEST_F(LoadingPanel, HiddenPanelLoadsNothing) {
    Advance(1.0f);
    EXPECT_EQ(Active(), "Test");
    EXPECT_EQ(bar->fillAmount, 0.0f);
}

class Selection : public FrontEndFixture {
protected:
    // Has to outlast the fade and the switch, since the tests compare the active scene right after
    // it.
    void FadeOut() { Advance(1.5f); }
};

TEST_F(Selection, ModeChoiceFadesToItsSceneOnce) {
    struct Case {
        const char* op;
        const char* to;
    } cases[] = {{"ModeSelectionManager.ModeSelection(Free)", "GamePlay"},
                 {"ModeSelectionManager.ModeSelection(Levels)", "LevelSelection"},
                 {"ModeSelectionManager.Back", "MainMenu"},
                 {"ModeSelectionManager.Heli", "HelicopterSelection"}};
    for (const Case& c : cases) {
        Load("ModeSelection");
        Press(c.op);
        Press("ModeSelectionManager.Back");  // ignored: a transition has started
        FadeOut();
        EXPECT_EQ(Active(), c.to) << c.op;
    }
    Load("ModeSelection");
    auto* ms = engine::FindObjectOfType<ModeSelectionManager>();
    ms->ModeSelection("free");  // only the exact text means the free mode
    FadeOut();
    EXPECT_EQ(Active(), "LevelSelection");
}

TEST_F(Selection, LevelListOpensUnlockedLevelsAndStoresTheChoice) {
    SaveData::Instance->LevelUnlocked = 2;
    SaveLoadManager::SaveGame();
    Load("LevelSelection");
    auto* ls = engine::FindObjectOfType<LevelSelectionManager>();
    ASSERT_NE(ls, nullptr);
    ASSERT_EQ(ls->Levels.size(), size_t(content::kSelectionLevelCount));
    // LevelUnlocked is the highest open index, not a count: with 2, levels 0, 1 and 2 are open and
    // show as Level 1 to Level 3. Child 1 is the lock, child 2 the strip.
    for (int k = 0; k < int(ls->Levels.size()); ++k) {
        engine::GameObject* level = ls->Levels[size_t(k)];
        bool open = k <= 2;
        EXPECT_EQ(level->GetComponent<engine::Button>()->interactable, open) << k;
        EXPECT_EQ(level->transform().GetChild(1)->gameObject()->activeSelf(), !open) << k;
        EXPECT_EQ(level->transform().GetChild(2)->gameObject()->GetComponent<engine::Image>()->sprite == ls->UnlockedStrip, open);
        EXPECT_EQ(level->GetComponentInChildren<engine::Text>(true)->text, "Level " + std::to_string(k + 1));
    }
    ls->SelectLevel(1);
    ls->SelectLevel(2);  // ignored
    // The first choice is stored, as an index: 1 is the entry labelled Level 2.
    EXPECT_EQ(Saved().CurrentLevel, 1);
    FadeOut();
    EXPECT_EQ(Active(), "GamePlay");
}

TEST_F(Selection, FreshSaveOpensOnlyTheFirstLevel) {
    Load("LevelSelection");
    auto* ls = engine::FindObjectOfType<LevelSelectionManager>();
    ASSERT_NE(ls, nullptr);
    EXPECT_TRUE(ls->Levels[0]->GetComponent<engine::Button>()->interactable);
    EXPECT_FALSE(ls->Levels[1]->GetComponent<engine::Button>()->interactable);
}

}  // namespace
}  // namespace busway::testing
