#pragma once
// The front-end scenes: splash, main menu (every menu screen is a panel of it, garage included),
// the two selection screens, the loading screen and the helicopter screen. Objects carry the
// names of the members that refer to them; buttons carry their operation names.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/modes/CareerMap.h"

namespace engine {
struct Sprite;
}

namespace busway::content {

// Scene names by value of the scene enumeration (0 "SplashScreen" .. 6 "HelicopterSelection").
const std::vector<std::string>& SceneEnumNames();

// Registers every front-end scene: each enumeration name except "GamePlay".
void RegisterMenuScenes();

void BuildSplashScreen();
void BuildModeSelection();
void BuildLevelSelection();
void BuildLoadingScreenScene();
void BuildHelicopterSelection();

// What the main-menu builder hands back for wiring the menu components.
struct MainMenuScene {
    engine::GameObject* manager = nullptr;   // "MainMenuManager": the menu, career, courtesy, back, garage and profile object
    engine::GameObject* canvas = nullptr;    // "Canvas"
    engine::GameObject* mainCam = nullptr;   // the orbit camera of the showroom
    engine::GameObject* showroom = nullptr;  // "Showroom", the buses under "Showroom/Buses"
    std::vector<engine::GameObject*> buses;  // catalogue order; only currentBus shown
};
// Builds the main menu. Setting BUSWAY_MENU_PREVIEW to a comma list of object names shows them
// (a leading '!' hides one instead; the main menu panel hides when anything is listed): for
// screenshots of panels that start hidden.
MainMenuScene BuildMainMenu(int currentBus = 0);

// The loading panel ("LoadingScreen", bar "LoadingBarFiller") on a canvas; the menu's starts hidden.
engine::GameObject* BuildLoadingPanel(engine::Transform* canvas, bool startHidden = true);

// The garage showroom: floor, turntable, walls and lights, with every catalogue bus on it.
engine::GameObject* BuildShowroom(std::vector<engine::GameObject*>& buses, int currentBus);

// Pictures the menu components hold as members (not scene objects).
struct MenuSprites {
    std::shared_ptr<engine::Sprite> Steering, Buttons, Gyro;  // MainMenuManager: control types
    std::shared_ptr<engine::Sprite> Selected;                 // CarrerModeManager: the chosen station's marker
    std::shared_ptr<engine::Sprite> Station;                  // an unchosen station's marker
    std::shared_ptr<engine::Sprite> UnlockedStrip;            // LevelSelectionManager
    std::vector<std::shared_ptr<engine::Sprite>> avatars;     // ProfileManager, by avatar id
};
const MenuSprites& GetMenuSprites();

// Authored settings of the front-end components.
namespace menu_settings {
constexpr float splashWaitDuration = 2.5f;  // SplashScreenManager.waitDuration
constexpr float splashFadeDuration = 0.6f;  // SplashScreenManager.fadeDuration
inline const char* splashNextScene = "MainMenu";
// ModeSelectionManager targets, and LevelSelectionManager's.
inline const char* freeModeScene = "GamePlay";
inline const char* levelSelectionScene = "LevelSelection";
inline const char* modePreScene = "MainMenu";
inline const char* helicopterScene = "HelicopterSelection";
inline const char* levelNextScene = "GamePlay";
inline const char* levelPreScene = "ModeSelection";
inline const char* privacyUrl = "https://busway.example/privacy";
inline const char* bundleId = "com.busway.game";
inline const char* storeLink = "https://store.example/developer/busway";
inline const char* storeAppDetails = "https://store.example/details?id=";
constexpr bool android = true;
// The settings screen's authored start: the steering-wheel picture and the "HIGH" label.
constexpr int currentControlNo = 1;
inline const char* currentControl = "SteeringControl";
constexpr int currentQuality = 2;
}  // namespace menu_settings

constexpr int kSelectionLevelCount = 10;

}  // namespace busway::content
