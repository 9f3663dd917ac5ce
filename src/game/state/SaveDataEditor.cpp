/*
 * Each command passes straight to SaveLoadManager; the delete also saves a fresh default record
 * when a file exists.
 */
#include "game/state/SaveDataEditor.h"

#include "game/state/SaveLoadManager.h"

namespace busway {

void SaveDataEditor::LoadGameData() { SaveLoadManager::LoadGame(); }
void SaveDataEditor::SaveGameData() { SaveLoadManager::SaveGame(); }
void SaveDataEditor::DeleteGameData() { SaveLoadManager::ResetSavedGame(); }

}  // namespace busway
