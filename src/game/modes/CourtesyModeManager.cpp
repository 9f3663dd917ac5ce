/*
 * Shows which courtesy levels can be played and starts the chosen one. CheckUnlockLevel draws the
 * list from the saved unlock count, and SelectLevel passes the choice on through SaveData, then
 * switches on the loading screen found through the MainMenuManager on the same object.
 */
#include "game/modes/CourtesyModeManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frontend/LoadingScreenManager.h"
#include "game/frontend/MainMenuManager.h"
#include "game/services/Analytics.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoadManager.h"

namespace busway {

namespace {

engine::GameObject* Child(engine::GameObject* go, int i) {
    // Accepts null and returns null for a child that is not there, so calls can be nested as in
    // SetOpen.
    if (!go || go->transform().childCount() <= i) return nullptr;
    return go->transform().GetChild(i)->gameObject();
}

void SetOpen(engine::GameObject* level, bool open) {
    if (!level) return;
    if (engine::GameObject* lock = Child(level, 0)) lock->SetActive(!open);
    if (auto* b = level->GetComponent<engine::Button>()) b->interactable = open;
    if (engine::GameObject* label = Child(Child(level, 3), 0))
        if (auto* t = label->GetComponent<engine::Text>()) t->text = open ? "PLAY" : "LOCKED";
}

}  // namespace

void CourtesyModeManager::Start() { CheckUnlockLevel(); }

void CourtesyModeManager::CheckUnlockLevel() {
    for (auto& level : Levels) SetOpen(level.get(), false);
    SaveLoadManager::LoadGame();
    // The saved value is a count, limited to the list: with 5 levels, 8 opens all 5 and a negative
    // value opens none.
    int open = std::clamp(SaveData::Instance->courtesyLevelUnlocked, 0, int(Levels.size()));
    for (int k = 0; k < open; ++k) SetOpen(Levels[size_t(k)].get(), true);
}

void CourtesyModeManager::SelectLevel(int i) {
    // Stored unchecked; CourtesyModeLevels limits it to its own list when the level starts.
    SaveData::Instance->currentLevel = i;
    SaveData::Instance->currentMode = "Courtesy";
    SaveLoadManager::SaveGame();
    auto* menu = GetComponent<MainMenuManager>();
    engine::GameObject* loading = menu ? menu->LoadingScreen.get() : nullptr;
    if (loading)
        if (auto* l = loading->GetComponent<LoadingScreenManager>()) l->currentScene = "CourtesyModeNew";
    Analytics::LogEvent(Analytics::CourtesyModeStarted);
    if (loading) loading->SetActive(true);
}

}  // namespace busway
