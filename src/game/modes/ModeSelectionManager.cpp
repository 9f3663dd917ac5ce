/*
 * Sends the player from the mode screen to the next scene with a fade and a button sound. The
 * three handlers share the pressed flag, so once one has run the others do nothing.
 */
#include "game/modes/ModeSelectionManager.h"

#include "game/audio/SoundManager.h"
#include "game/state/SaveLoadManager.h"

namespace busway {

namespace {
constexpr float kFade = 0.5f;
void Cue() {
    if (SoundManager::Instance) SoundManager::Instance->PlaySingleSFX(SoundType::ButtonPressed);
}
}  // namespace

void ModeSelectionManager::Start() { SaveLoadManager::LoadGame(); }

void ModeSelectionManager::ModeSelection(const std::string& mode) {
    if (pressed) return;
    // Only the exact text "Free" leads to the free mode; any other string opens level selection.
    FadeToScene(SceneName(mode == "Free" ? FreeModeScene : LevelSelectionScene), kFade);
    SaveLoadManager::SaveGame();
    Cue();
    pressed = true;
}

void ModeSelectionManager::Back() {
    if (pressed) return;
    FadeToScene(SceneName(PreScene), kFade);
    Cue();
    pressed = true;
}

void ModeSelectionManager::Heli() {
    if (pressed) return;
    FadeToScene(SceneName(HelicopterSelection), kFade);
    Cue();
    pressed = true;
}

}  // namespace busway
