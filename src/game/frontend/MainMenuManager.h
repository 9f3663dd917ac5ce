/*
 * Declares the menu component whose references and addresses are filled in from outside, while its
 * methods serve as button actions. The control and quality fields hold the current choice between
 * presses, and the coin methods are static so that code without a menu instance can use them.
 */
#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Image;
class Text;
struct Sprite;
}  // namespace engine

namespace busway {

// The main-menu scene's panels, coin balance, settings and mode starts.
class MainMenuManager : public engine::Component {
public:
    std::string PrivacyUrl;
    std::string BundleId;
    std::string StoreLink;
    std::string StoreAppDetails;  // the store's app-details address, BundleId follows it
    // Gates RateUs; while it is false no store page is opened from there.
    bool Android = false;

    engine::Ref<engine::GameObject> MainMenuPanel, SettingsPanel, ExitPanel, ModeSelectionPanel, GaragePanel, LoadingScreen,
        NotEnoughCoinPanel, CarrerMode, CoutesyMode, GDPRPanel;

    bool sound = true;
    bool music = true;
    engine::Ref<engine::Text> soundStatus, musicStatus;

    // Static because ShowCoins and the coin methods have no instance to ask. Start points it at
    // uc, the label of the current scene.
    static inline engine::Ref<engine::Text> userCoin;
    engine::Ref<engine::Text> uc;

    // Must name the same scheme as currentControlNo, where 0 is "ButtonControl", 1
    // "SteeringControl" and 2 "Gyro". CheckControls updates both together.
    std::string currentControl = "SteeringControl";
    int currentControlNo = 1;
    engine::Ref<engine::Image> controlsImg;
    std::shared_ptr<engine::Sprite> Steering, Buttons, Gyro;

    // Index in 0..2 into LOW, MEDIUM and HIGH, so the default 2 is HIGH and the next step wraps to
    // LOW.
    int currentQuality = 2;
    engine::Ref<engine::Text> Quality;

    void Start() override;

    void PlayGame();
    void OpenGarage();
    void PlayGameGarage();
    void OpenCarrerMode();
    // The career map, for starting from another station than the first.
    void OpenCarrerMap();
    void OpenCourtesyMode();
    void OpenSettings();
    void CloseSettings();
    void ExitGame();
    void CloseExit();
    void Exit();
    void RateUs();
    void MoreGames();
    void OpenPrivacyLink();
    void AcceptPrivacy();
    void Sound();
    void Music();
    void Pre(const std::string& type);
    void Next(const std::string& type);
    void CheckControls(int i);
    void ChangeControl(const std::string& type);
    void ChangeQuality(int i);
    void CloseNotEnoughCoin();
    // Takes the amount to add, then saves, reloads and redraws the balance.
    static void AddCurrency(int i);
    // Takes the amount as a positive number and subtracts it. It does not check the balance, so
    // callers compare the price with UserCoins first.
    static void DetuctCurrencey(int i);
    void FreeCoins();
    void Reward();
    void ButtonPressed();

private:
    static void ShowCoins();
    void Push(engine::GameObject* last, engine::GameObject* active);
};

}  // namespace busway
