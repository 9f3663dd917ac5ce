// When progress stops reaching the save file the player is told once on screen; the game goes on
// and every later change tries the file again.
#include "content/wiring/Wiring.h"
#include "engine/ui/Text.h"
#include "game/state/SaveWarning.h"
#include "save_fixture.h"
#include "support/SceneFixture.h"

namespace busway::testing {
namespace {

class SaveWarningTest : public SaveFixture {
protected:
    void SetUp() override {
        SaveFixture::SetUp();
        engine::Engine::Get().ResetAll("MainMenu");
        content::WireServices();
        Frame();
    }
    void TearDown() override {
        engine::Engine::Get().ResetAll("Test");
        SaveFixture::TearDown();
    }
    static void Frame() { engine::Engine::Get().Frame(1.0f / 60.0f); }
    static void Advance(float s) { engine::Engine::Get().Advance(s); }
    static engine::GameObject* Panel() { return SaveWarning::Instance ? SaveWarning::Instance->Panel : nullptr; }
};

TEST_F(SaveWarningTest, ShownOnceWhenSavingFailsAndSavingResumesWhenItCan) {
    ASSERT_NE(Panel(), nullptr);
    EXPECT_FALSE(Panel()->activeInHierarchy());
    Advance(1);
    EXPECT_FALSE(Panel()->activeInHierarchy()) << "nothing to say while saves land";

    // The save's place is taken by a folder: the next save cannot land.
    fs::remove(FilePath());
    fs::create_directories(FilePath() + "/in-the-way");
    SaveData::Instance->UserCoins = 2500;
    SaveLoadManager::SaveGame();
    Frame();
    ASSERT_TRUE(Panel()->activeInHierarchy());
    EXPECT_EQ(SaveWarning::Instance->Message->text, "PROGRESS CANNOT BE SAVED");
    Advance(6);
    EXPECT_FALSE(Panel()->activeInHierarchy()) << "the notice goes after a few seconds";

    SaveLoadManager::SaveGame();  // still failing: not told again
    Advance(1);
    EXPECT_FALSE(Panel()->activeInHierarchy());

    fs::remove_all(FilePath());
    SaveLoadManager::SaveGame();  // room again: the same progress lands
    EXPECT_FALSE(SaveLoadManager::ProgressUnsaved());
    SaveData::Instance = std::make_shared<SaveData>();
    SaveLoadManager::LoadGame();
    EXPECT_EQ(SaveData::Instance->UserCoins, 2500);
}

TEST_F(SaveWarningTest, OneWarningSurvivesSceneChanges) {
    SaveWarning* first = SaveWarning::Instance.get();
    ASSERT_NE(first, nullptr);
    content::WireServices();  // the next scene wires its services again
    Frame();
    EXPECT_EQ(SaveWarning::Instance.get(), first);
    EXPECT_EQ(engine::FindObjectsOfType<SaveWarning>().size(), 1u);
}

}  // namespace
}  // namespace busway::testing
