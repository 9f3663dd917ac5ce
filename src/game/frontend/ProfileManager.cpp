/*
 * Keeps the player's profile in the save and mirrors it in the top bar and the avatar panel. Save
 * and ChooseAvatar write to SaveData and store it, then call the update methods, which reload the
 * save before drawing. A change must therefore be saved before an update method runs, or the
 * reload may discard it.
 */
#include "game/frontend/ProfileManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/level/CameraRotate.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoadManager.h"

namespace busway {

namespace {
// Gives null for an id outside the list, and the callers then leave the current picture in place.
std::shared_ptr<engine::Sprite> AvatarOf(const std::vector<std::shared_ptr<engine::Sprite>>& avatars, int id) {
    return (id >= 0 && id < int(avatars.size())) ? avatars[size_t(id)] : nullptr;
}
}  // namespace

void ProfileManager::Start() {
    SaveLoadManager::LoadGame();
    // PrivacyPolicy doubles as the sign that a profile exists: Save sets it, so the creation panel
    // stays hidden on later starts.
    if (CreateProfilePanel) CreateProfilePanel->SetActive(!SaveData::Instance->PrivacyPolicy);
    UpdateTopBar();
    UpdateAvatarPanel();
}

void ProfileManager::UpdateTopBar() {
    SaveLoadManager::LoadGame();
    if (TopBarName) TopBarName->text = SaveData::Instance->profileName;
    if (TopBarAvatar)
        if (auto pic = AvatarOf(avatars, SaveData::Instance->avatarId)) TopBarAvatar->sprite = pic;
}

void ProfileManager::UpdateAvatarPanel() {
    SaveLoadManager::LoadGame();
    for (size_t k = 0; k < AvatarPanelAvatars.size(); ++k) {
        engine::GameObject* entry = AvatarPanelAvatars[k];
        if (!entry || entry->transform().childCount() == 0) continue;
        // Child 0 of an entry is its selection mark, switched on for the entry whose position
        // equals the saved id. Entries without children were skipped above because GetChild(0)
        // would have nothing to return.
        entry->transform().GetChild(0)->gameObject()->SetActive(int(k) == SaveData::Instance->avatarId);
    }
}

void ProfileManager::Save() {
    // Prefers the input field, even when it is empty, and reads the label just when no field is
    // assigned.
    auto typed = [](engine::InputField* field, engine::Text* label) -> std::string {
        if (field) return field->text();
        return label ? label->text : "";
    };
    std::string driver = typed(DriverNameField, DriverName);
    std::string company = typed(CompanyNameField, CompanyName);
    // Only an empty field falls back; blanks are a name like any other.
    SaveData::Instance->profileName = driver.empty() ? "Player" : driver;
    SaveData::Instance->CompanyName = company.empty() ? "QMB" : company;
    SaveData::Instance->PrivacyPolicy = true;
    SaveLoadManager::SaveGame();
    if (CreateProfilePanel) CreateProfilePanel->SetActive(false);
    UpdateTopBar();
    // cameraRotate is held as a plain Component, so its type is checked here and any other
    // component is left alone.
    if (auto* cam = dynamic_cast<CameraRotate*>(cameraRotate.get())) cam->resetCamera();
}

void ProfileManager::OpenAvatarPanel() {
    if (AvatarPanel) AvatarPanel->SetActive(true);
}

void ProfileManager::CloseAvatarPanel() {
    if (AvatarPanel) AvatarPanel->SetActive(false);
}

void ProfileManager::ChooseAvatar(int id) {
    if (ProfilePanelAvatarImg)
        if (auto pic = AvatarOf(avatars, id)) ProfilePanelAvatarImg->sprite = pic;
    // The id is stored without a range check; AvatarOf does that check each time a picture is
    // looked up.
    SaveData::Instance->avatarId = id;
    SaveLoadManager::SaveGame();
    UpdateAvatarPanel();
}

}  // namespace busway
