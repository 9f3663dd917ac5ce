/*
 * Checks the main menu's list of ten courtesy levels: which buttons are open for a given unlocked
 * count, and what choosing one leads to. Both tests save their progress before loading the menu
 * scene, so the list opens on those values. The choice is then followed through the save, the
 * analytics events and the loading screen into the level scene.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "../frontend/frontend_fixture.h"
#include "engine/sdk/Analytics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frontend/LoadingScreenManager.h"
#include "game/modes/CourtesyModeManager.h"

namespace busway::testing {
namespace {

class CourtesyList : public FrontEndFixture {
protected:
    engine::GameObject* Level(int i) { return Obj("Level" + std::to_string(i + 1)); }
    std::string Label(int i) { return Level(i)->transform().GetChild(3)->GetChild(0)->gameObject()->GetComponent<engine::Text>()->text; }
    // Reads the lock, the button and its label together, because they must agree: an open level
    // has no lock and says PLAY, a closed one shows the lock and says LOCKED.
    bool Open(int i) {
        engine::GameObject* b = Level(i);
        bool lockShown = b->transform().GetChild(0)->gameObject()->activeSelf();
        bool interactable = b->GetComponent<engine::Button>()->interactable;
        EXPECT_EQ(interactable, !lockShown) << "level " << i;
        EXPECT_EQ(Label(i), interactable ? "PLAY" : "LOCKED") << "level " << i;
        return interactable;
    }
};

TEST_F(CourtesyList, LevelsOpenUpToTheUnlockedCountAndNeverPastTheTenth) {
    for (auto [unlocked, open] : {std::pair{1, 1}, {4, 4}, {11, 10}}) {
        SCOPED_TRACE(unlocked);
        SaveData::Instance->courtesyLevelUnlocked = unlocked;
        SaveLoadManager::SaveGame();
        Load("MainMenu");
        ASSERT_NE(Level(9), nullptr);
        for (int i = 0; i < 10; ++i) EXPECT_EQ(Open(i), i < open) << "level " << i;
    }
}

TEST_F(CourtesyList, ChoosingALevelSavesItAndLoadsTheCourtesyScene) {
    engine::sdk::AnalyticsService::ResetForTests();
    SaveData::Instance->courtesyLevelUnlocked = 3;
    SaveLoadManager::SaveGame();
    Load("MainMenu");
    // The index counts from zero, so 2 is the third level, the last one open here.
    Press("CourtesyModeManager.SelectLevel(2)");
    EXPECT_EQ(Saved().currentLevel, 2);
    EXPECT_EQ(Saved().currentMode, "Courtesy");
    ASSERT_TRUE(Shown("LoadingScreen"));
    EXPECT_EQ(Obj("LoadingScreen")->GetComponent<LoadingScreenManager>()->currentScene, "CourtesyModeNew");
    std::ifstream events(engine::sdk::AnalyticsService::EventsPath());
    std::string all((std::istreambuf_iterator<char>(events)), {});
    EXPECT_NE(all.find("\"Courtesy_Mode_Started\""), std::string::npos);
    // The scene changes some frames later; the limit of 90 makes a stuck load fail instead of
    // looping forever.
    for (int i = 0; i < 90 && Active() == "MainMenu"; ++i) Frame();
    EXPECT_EQ(Active(), "CourtesyModeNew");
}

}  // namespace
}  // namespace busway::testing
