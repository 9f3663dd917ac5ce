/*
 * Prepares the level list and leaves the screen for the chosen level or the previous scene. Start
 * loads the save before the captions and locks are set, since the unlock state comes from
 * SaveData. SelectLevel and Back share the pressed flag, so only the first of them starts a fade.
 */
#include "game/modes/LevelSelectionManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoadManager.h"

namespace busway {

namespace {
constexpr float kFade = 0.5f;
void Cue() {
    if (SoundManager::Instance) SoundManager::Instance->PlaySingleSFX(SoundType::ButtonPressed);
}
engine::GameObject* Child(engine::GameObject* go, int i) {
    if (!go || go->transform().childCount() <= i) return nullptr;
    return go->transform().GetChild(i)->gameObject();
}
}  // namespace

void LevelSelectionManager::Start() {
    SaveLoadManager::LoadGame();
    SetLevelText();
    CheckUnlockLevels();
}

void LevelSelectionManager::SetLevelText() {
    for (size_t k = 0; k < Levels.size(); ++k)
        if (engine::GameObject* cap = Child(Levels[k], 0))
            if (auto* t = cap->GetComponentInChildren<engine::Text>(true)) t->text = "Level " + std::to_string(k + 1);
}

void LevelSelectionManager::CheckUnlockLevels() {
    int last = SaveData::Instance->LevelUnlocked;
    // The saved value is the index of the last open level, not a count: 0 opens one level and 2
    // opens three. Levels beyond it are left as they are, so they must start out locked.
    for (int k = 0; k <= last && k < int(Levels.size()); ++k) {
        engine::GameObject* level = Levels[size_t(k)];
        if (!level) continue;
        if (auto* b = level->GetComponent<engine::Button>()) b->interactable = true;
        if (engine::GameObject* lock = Child(level, 1)) lock->SetActive(false);
        if (engine::GameObject* strip = Child(level, 2))
            if (auto* img = strip->GetComponent<engine::Image>()) img->sprite = UnlockedStrip;
    }
}

void LevelSelectionManager::SelectLevel(int i) {
    if (pressed) return;
    // CurrentLevel is a separate field from the currentLevel used by courtesy mode. It is saved
    // before the fade begins, ready for the next scene.
    SaveData::Instance->CurrentLevel = i;
    SaveLoadManager::SaveGame();
    FadeToScene(SceneName(NextScene), kFade);
    Cue();
    pressed = true;
}

void LevelSelectionManager::Back() {
    if (pressed) return;
    FadeToScene(SceneName(PreScene), kFade);
    Cue();
    pressed = true;
}

}  // namespace busway
