/*
 * Drives the main menu by switching its panels, changing settings and keeping the coin label in
 * step with the save. A typical opener hides one panel, shows another, hands the pair to
 * BackSystem and plays the click. Persistent state lives in SaveData::Instance, which is changed
 * in memory and then written by SaveLoadManager::SaveGame. The coin methods are static, so the
 * garage can charge the player without holding a menu object. They reach the label through the
 * static userCoin, which Start has to fill before a balance can be drawn.
 */
#include "game/frontend/MainMenuManager.h"

#include "engine/app/Application.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleSettings.h"
#include "game/audio/SoundManager.h"
#include "game/frontend/BackSystem.h"
#include "game/frontend/LoadingScreenManager.h"
#include "game/services/AdsManager.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoadManager.h"

namespace busway {

namespace {
// Accepts null, so a panel left unassigned in the scene is skipped and its callers need no checks
// of their own.
void Show(engine::GameObject* panel, bool on) {
    if (panel) panel->SetActive(on);
}
// Wraps an index into 0..2 for steps of one: -1 becomes 2 and 3 becomes 0. A larger overshoot is
// not taken modulo 3, so 5 also gives 0.
int Wrap3(int n) { return n < 0 ? 2 : (n > 2 ? 0 : n); }
}  // namespace

// The save is loaded first because the privacy panel and the coin label both read from it. The
// scene's own label uc is copied to the static userCoin before ShowCoins, which would otherwise
// have no label, or an earlier scene's, to write to.
void MainMenuManager::Start() {
    SaveLoadManager::LoadGame();
    userCoin = uc;
    Show(GDPRPanel, !SaveData::Instance->PrivacyPolicy);
    ShowCoins();
    if (SoundManager::Instance) SoundManager::Instance->PlayMusicLoop(SoundType::MenuMusic);
    if (AdsManager::Instance) AdsManager::Instance->ShowTopBanner();
}

void MainMenuManager::ShowCoins() {
    if (userCoin) userCoin->text = std::to_string(SaveData::Instance->UserCoins);
}

void MainMenuManager::Push(engine::GameObject* last, engine::GameObject* active) {
    if (BackSystem::Instance) BackSystem::Instance->Push(last, active);
}

void MainMenuManager::ButtonPressed() {
    if (SoundManager::Instance) SoundManager::Instance->PlaySingleSFX(SoundType::ButtonPressed);
}

// The first Play is told apart by playedCount being 0. That path goes through OpenGarage, which
// does its own push and click, then stores the count as 1 and returns early so the mode panel is
// not opened on top. Later calls find 1 and go straight to mode selection.
void MainMenuManager::PlayGame() {
    SaveLoadManager::LoadGame();
    if (SaveData::Instance->playedCount == 0) {
        // The very first Play shows the garage before any mode.
        OpenGarage();
        SaveData::Instance->playedCount += 1;
        SaveLoadManager::SaveGame();
        return;
    }
    Show(MainMenuPanel, false);
    Show(ModeSelectionPanel, true);
    Push(MainMenuPanel, ModeSelectionPanel);
    ButtonPressed();
}

void MainMenuManager::OpenGarage() {
    Show(MainMenuPanel, false);
    Show(GaragePanel, true);
    Push(MainMenuPanel, GaragePanel);
    ButtonPressed();
}

// Continues from the garage to the modes. It leaves playedCount alone, since PlayGame has already
// counted the first visit.
void MainMenuManager::PlayGameGarage() {
    Show(GaragePanel, false);
    Show(ModeSelectionPanel, true);
    Push(GaragePanel, ModeSelectionPanel);
    ButtonPressed();
}

// Starts the career through the loading screen, whereas OpenCarrerMap shows the map panel itself.
// The target scene and the saved mode are both set before the loading panel goes active, so
// whatever runs on its activation finds them in place.
void MainMenuManager::OpenCarrerMode() {
    Show(ModeSelectionPanel, false);
    SaveData::Instance->sat1 = 0;
    if (LoadingScreen)
        if (auto* loading = LoadingScreen->GetComponent<LoadingScreenManager>()) loading->currentScene = "CarrerMode";
    SaveData::Instance->currentMode = "Carrer";
    SaveLoadManager::SaveGame();
    Show(LoadingScreen, true);
    Push(ModeSelectionPanel, CarrerMode);
    ButtonPressed();
}

void MainMenuManager::OpenCarrerMap() {
    Show(ModeSelectionPanel, false);
    Show(CarrerMode, true);
    Push(ModeSelectionPanel, CarrerMode);
    ButtonPressed();
}

// The chosen mode is written to the save here, so that it outlasts this scene.
void MainMenuManager::OpenCourtesyMode() {
    Show(ModeSelectionPanel, false);
    Show(CoutesyMode, true);
    SaveData::Instance->currentMode = "Courtesy";
    SaveLoadManager::SaveGame();
    Push(ModeSelectionPanel, CoutesyMode);
    ButtonPressed();
}

void MainMenuManager::OpenSettings() {
    Show(MainMenuPanel, false);
    Show(SettingsPanel, true);
    Push(MainMenuPanel, SettingsPanel);
    ButtonPressed();
}

void MainMenuManager::CloseSettings() {
    Show(SettingsPanel, false);
    ButtonPressed();
}

// Opens the confirmation over the current panel without hiding it or pushing to BackSystem, so
// CloseExit has just this one panel to undo. Quitting itself happens in Exit.
void MainMenuManager::ExitGame() {
    Show(ExitPanel, true);
    ButtonPressed();
}

void MainMenuManager::CloseExit() {
    Show(ExitPanel, false);
    ButtonPressed();
}

void MainMenuManager::Exit() { engine::Application::Quit(); }

// The store page address is StoreAppDetails with BundleId appended directly, so the former must
// already end where the id belongs. With Android false the button still clicks but opens nothing.
void MainMenuManager::RateUs() {
    if (Android) engine::Application::OpenURL(StoreAppDetails + BundleId);
    ButtonPressed();
}

void MainMenuManager::MoreGames() {
    engine::Application::OpenURL(StoreLink);
    ButtonPressed();
}

void MainMenuManager::OpenPrivacyLink() {
    engine::Application::OpenURL(PrivacyUrl);
    ButtonPressed();
}

// Records consent and saves it before hiding the panel; Start reads the same flag to decide
// whether to show the panel again.
void MainMenuManager::AcceptPrivacy() {
    SaveData::Instance->PrivacyPolicy = true;
    SaveLoadManager::SaveGame();
    Show(GDPRPanel, false);
    ButtonPressed();
}

void MainMenuManager::Sound() {
    if (sound) {
        sound = false;
        if (soundStatus) soundStatus->text = "OFF";
        engine::AudioListener::SetVolume(0);
    } else {
        sound = true;
        if (soundStatus) soundStatus->text = "ON";
        engine::AudioListener::SetVolume(1);
    }
    ButtonPressed();
}

void MainMenuManager::Music() {
    // Both toggles act on the one overall volume, so music off silences the effects too.
    if (music) {
        music = false;
        if (musicStatus) musicStatus->text = "OFF";
        engine::AudioListener::SetVolume(0);
    } else {
        music = true;
        if (musicStatus) musicStatus->text = "ON";
        engine::AudioListener::SetVolume(1);
    }
    ButtonPressed();
}

// Steps the setting named by type one place back, and Next steps it forward. A type other than
// "Control" or "Quality" just plays the click.
void MainMenuManager::Pre(const std::string& type) {
    if (type == "Control")
        CheckControls(-1);
    else if (type == "Quality")
        ChangeQuality(-1);
    ButtonPressed();
}

void MainMenuManager::Next(const std::string& type) {
    if (type == "Control")
        CheckControls(1);
    else if (type == "Quality")
        ChangeQuality(1);
    ButtonPressed();
}

// Moves through names in table order and applies the result. From the default 1, a step of 1 gives
// 2, "Gyro", and another gives 3, which wraps to 0, "ButtonControl".
void MainMenuManager::CheckControls(int i) {
    currentControlNo = Wrap3(currentControlNo + i);
    static const char* names[] = {"ButtonControl", "SteeringControl", "Gyro"};
    currentControl = names[currentControlNo];
    ChangeControl(currentControl);
}

// The controller numbers do not follow the order of the names table: "SteeringControl" is index 1
// but controller 2, and "Gyro" is index 2 but controller 1. Keep the two numberings apart when
// adding a scheme.
void MainMenuManager::ChangeControl(const std::string& type) {
    std::shared_ptr<engine::Sprite> picture;
    if (type == "ButtonControl") {
        engine::VehicleSettings::mobileController = 0;
        picture = Buttons;
    } else if (type == "SteeringControl") {
        engine::VehicleSettings::mobileController = 2;
        picture = Steering;
    } else if (type == "Gyro") {
        engine::VehicleSettings::mobileController = 1;
        picture = Gyro;
    }
    // A scheme without an assigned sprite keeps the previous picture instead of blanking the
    // image.
    if (picture && controlsImg) controlsImg->sprite = picture;
    SaveData::Instance->CurrentControlType = type;
    SaveLoadManager::SaveGame();
}

void MainMenuManager::ChangeQuality(int i) {
    currentQuality = Wrap3(currentQuality + i);
    static const char* labels[] = {"LOW", "MEDIUM", "HIGH"};
    if (Quality) Quality->text = labels[currentQuality];
}

void MainMenuManager::CloseNotEnoughCoin() {
    Show(NotEnoughCoinPanel, false);
    ButtonPressed();
}

// Saves before loading, because a load without the save would bring the old balance back. The
// label is redrawn last, from the reloaded value.
void MainMenuManager::AddCurrency(int i) {
    SaveData::Instance->UserCoins = AddCoins(SaveData::Instance->UserCoins, i);
    SaveLoadManager::SaveGame();
    SaveLoadManager::LoadGame();
    ShowCoins();
}

void MainMenuManager::DetuctCurrencey(int i) {
    // The amount is widened to long long before it is negated, since the negative of the smallest
    // int does not fit in an int. The reload below may replace the bus records, so callers fetch
    // theirs again afterwards.
    SaveData::Instance->UserCoins = AddCoins(SaveData::Instance->UserCoins, -(long long)i);
    SaveLoadManager::SaveGame();
    SaveLoadManager::LoadGame();
    ShowCoins();
}

void MainMenuManager::FreeCoins() {
    if (!AdsManager::Instance) return;
    // The callback captures this Ref rather than a bare pointer and tests it before use.
    // AddCurrency is static, so the 1000 coins can be paid without a menu object.
    engine::Ref<MainMenuManager> self(this);
    // The menu may be gone by the time a video ends; the coins are still owed.
    AdsManager::Instance->ShowRewardedVideo([self] {
        if (self)
            self->Reward();
        else
            AddCurrency(1000);
    });
}

void MainMenuManager::Reward() { AddCurrency(1000); }

}  // namespace busway
