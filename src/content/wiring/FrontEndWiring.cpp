/*
 * Connects the front-end screens to their managers, one wiring function per scene, with
 * WireFrontEnd choosing by scene name. The functions share a pattern: find the root objects, stop
 * if a needed one is absent, add the manager, fill its settings and references, then bind named
 * button operations on the canvas to its methods. The handlers hold checked references instead of
 * bare pointers, so a press after a manager has gone is ignored. References are filled before any
 * step that reads them, as with the menu's loading panel.
 */
#include <functional>
#include <string>

#include "content/menus/Menus.h"
#include "content/wiring/Wiring.h"
#include "engine/core/Scene.h"
#include "engine/sdk/Fade.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/frontend/BackSystem.h"
#include "game/frontend/LoadingScreenManager.h"
#include "game/frontend/MainMenuManager.h"
#include "game/frontend/ProfileManager.h"
#include "game/frontend/Scene.h"
#include "game/frontend/SplashScreenManager.h"
#include "game/level/CameraRotate.h"
#include "game/modes/LevelSelectionManager.h"
#include "game/modes/ModeSelectionManager.h"

namespace busway::content {
using engine::GameObject;

namespace {

// Looks at the top-level objects of the active scene and not at their children. The first exact
// name match is returned, or null if there is none.
GameObject* Root(const std::string& name) {
    for (GameObject* r : engine::SceneManager::GetActiveScene().GetRootGameObjects())
        if (r->name == name) return r;
    return nullptr;
}

// The result starts as the fallback and is passed to SceneFromName to be overwritten, so the
// fallback stands whenever that call leaves it alone.
Scene SceneOf(const char* name, Scene fallback) {
    Scene s = fallback;
    SceneFromName(name, s);
    return s;
}

// The splash has no buttons to bind; it needs its two durations and the scene to go to, with the
// main menu as fallback.
void WireSplash() {
    GameObject* go = Root("SplashScreenManager");
    if (!go) return;
    auto* splash = go->AddComponent<SplashScreenManager>();
    splash->waitDuration = menu_settings::splashWaitDuration;
    splash->fadeDuration = menu_settings::splashFadeDuration;
    splash->NextScene = SceneOf(menu_settings::splashNextScene, Scene::MainMenu);
}

// Shared by the main menu's loading panel and the separate loading scene. A null panel gives null
// back, so callers can pass on a failed lookup unchecked.
LoadingScreenManager* WireLoadingPanel(GameObject* panel) {
    if (!panel) return nullptr;
    auto* loading = panel->AddComponent<LoadingScreenManager>();
    loading->LoadingBarFiller = Part<engine::Image>(panel, "LoadingBarFiller");
    return loading;
}

// The main menu's panels and labels.
const RefTable<MainMenuManager>& MainMenuManagerRefs() {
    using Wired = MainMenuManager;
    // Built on the first call and reused afterwards. A panel or label added to MainMenuManager
    // needs an entry here to be filled by WireRefs.
    static const RefTable<Wired> table = {
        BUSWAY_REF(MainMenuPanel), BUSWAY_REF(SettingsPanel), BUSWAY_REF(ExitPanel), BUSWAY_REF(ModeSelectionPanel),
        BUSWAY_REF(GaragePanel), BUSWAY_REF(LoadingScreen), BUSWAY_REF(NotEnoughCoinPanel), BUSWAY_REF(CarrerMode),
        BUSWAY_REF(CoutesyMode), BUSWAY_REF(GDPRPanel), BUSWAY_REF(soundStatus), BUSWAY_REF(musicStatus),
        BUSWAY_REF(uc), BUSWAY_REF(controlsImg), BUSWAY_REF(Quality),
    };
    return table;
}

// The profile panels.
const RefTable<ProfileManager>& ProfileManagerRefs() {
    using Wired = ProfileManager;
    // The avatar buttons are not in this table because they form a list; WireMainMenu collects
    // them from the children of one object.
    static const RefTable<Wired> table = {
        BUSWAY_REF(ProfilePanelAvatarImg), BUSWAY_REF(DriverName), BUSWAY_REF(CompanyName),
        BUSWAY_REF(DriverNameField), BUSWAY_REF(CompanyNameField), BUSWAY_REF(AvatarPanel),
        BUSWAY_REF(CreateProfilePanel), BUSWAY_REF(TopBarName), BUSWAY_REF(TopBarAvatar),
    };
    return table;
}

// Both roots are required: the host carries the managers and the canvas carries the controls. If
// either is absent, no component is added.
void WireMainMenu() {
    GameObject* host = Root("MainMenuManager");
    GameObject* canvas = Root("Canvas");
    if (!host || !canvas) return;
    const MenuSprites& pics = GetMenuSprites();

    auto* back = host->AddComponent<BackSystem>();
    auto* menu = host->AddComponent<MainMenuManager>();
    menu->PrivacyUrl = menu_settings::privacyUrl;
    menu->BundleId = menu_settings::bundleId;
    menu->StoreLink = menu_settings::storeLink;
    menu->StoreAppDetails = menu_settings::storeAppDetails;
    menu->Android = menu_settings::android;
    // Fills the panel and label references by looking under the canvas. Code below that reads such
    // a member has to stay after this call.
    WireRefs("MainMenuManager", *menu, canvas, MainMenuManagerRefs());
    menu->Steering = pics.Steering;
    menu->Buttons = pics.Buttons;
    menu->Gyro = pics.Gyro;
    menu->currentControlNo = menu_settings::currentControlNo;
    menu->currentControl = menu_settings::currentControl;
    menu->currentQuality = menu_settings::currentQuality;
    // LoadingScreen was filled by WireRefs just above. Moved before it, this call would not get
    // the panel and the loading bar would stay unwired.
    WireLoadingPanel(menu->LoadingScreen);

    auto* profile = host->AddComponent<ProfileManager>();
    profile->avatars = pics.avatars;
    // The buttons are collected in child order, so their place in the list follows the layout of
    // the panel.
    if (GameObject* list = FindDeep(canvas, "AvatarPanelAvatars"))
        for (engine::Transform* ch : list->transform().children()) profile->AvatarPanelAvatars.emplace_back(ch->gameObject());
    WireRefs("ProfileManager", *profile, canvas, ProfileManagerRefs());
    // The camera may not carry a CameraRotate yet, which leaves this null. WireGarage fills it in
    // later if it is still empty, and for that it needs the ProfileManager added here.
    if (GameObject* cam = Root("mainCam")) profile->cameraRotate = cam->GetComponent<CameraRotate>();

    // The button handlers copy these references, so they stay usable after this function returns
    // and can tell when a manager is gone.
    engine::Ref<MainMenuManager> m(menu);
    engine::Ref<BackSystem> b(back);
    engine::Ref<ProfileManager> p(profile);
    // Operations the game calls itself, or that no control of this menu carries yet, are optional.
    auto on = [&](const std::string& op, void (MainMenuManager::*fn)(), bool optional = false) {
        (optional ? BindIfPresent : Bind)(canvas, "MainMenuManager." + op, [m, fn] {
            if (m) (m.get()->*fn)();
        });
    };
    on("PlayGame", &MainMenuManager::PlayGame);
    on("OpenGarage", &MainMenuManager::OpenGarage);
    on("PlayGameGarage", &MainMenuManager::PlayGameGarage);
    on("OpenCarrerMode", &MainMenuManager::OpenCarrerMode);
    on("OpenCarrerMap", &MainMenuManager::OpenCarrerMap);
    on("OpenCourtesyMode", &MainMenuManager::OpenCourtesyMode);
    on("OpenSettings", &MainMenuManager::OpenSettings);
    on("CloseSettings", &MainMenuManager::CloseSettings, true);
    on("ExitGame", &MainMenuManager::ExitGame);
    on("CloseExit", &MainMenuManager::CloseExit);
    on("Exit", &MainMenuManager::Exit);
    on("RateUs", &MainMenuManager::RateUs);
    on("MoreGames", &MainMenuManager::MoreGames);
    on("OpenPrivacyLink", &MainMenuManager::OpenPrivacyLink);
    on("AcceptPrivacy", &MainMenuManager::AcceptPrivacy);
    on("Sound", &MainMenuManager::Sound);
    on("Music", &MainMenuManager::Music);
    on("CloseNotEnoughCoin", &MainMenuManager::CloseNotEnoughCoin);
    on("FreeCoins", &MainMenuManager::FreeCoins);
    on("ButtonPressed", &MainMenuManager::ButtonPressed, true);
    // The word is used twice: in the operation name the button carries and as the argument to Pre
    // and Next. "Quality" gives "MainMenuManager.Pre(Quality)" and a call of Pre("Quality").
    for (const char* what : {"Control", "Quality"}) {
        std::string arg = what;
        Bind(canvas, "MainMenuManager.Pre(" + arg + ")", [m, arg] {
            if (m) m->Pre(arg);
        });
        Bind(canvas, "MainMenuManager.Next(" + arg + ")", [m, arg] {
            if (m) m->Next(arg);
        });
    }
    Bind(canvas, "BackSystem.Back", [b] {
        if (b) b->Back();
    });
    Bind(canvas, "ProfileManager.Save", [p] {
        if (p) p->Save();
    });
    Bind(canvas, "ProfileManager.OpenAvatarPanel", [p] {
        if (p) p->OpenAvatarPanel();
    });
    Bind(canvas, "ProfileManager.CloseAvatarPanel", [p] {
        if (p) p->CloseAvatarPanel();
    });
    // One operation for each avatar picture, numbered from 0. The count comes from the pictures
    // and not from the buttons found in the panel.
    for (int k = 0; k < int(pics.avatars.size()); ++k)
        Bind(canvas, "ProfileManager.ChooseAvatar(" + std::to_string(k) + ")", [p, k] {
            if (p) p->ChooseAvatar(k);
        });
}

// Sets up the screen that leads to free mode, the level list or the helicopter screen. Each
// destination is a scene name from the settings with a built-in fallback.
void WireModeSelection() {
    GameObject* go = Root("ModeSelectionManager");
    GameObject* canvas = Root("Canvas");
    if (!go || !canvas) return;
    auto* ms = go->AddComponent<ModeSelectionManager>();
    ms->FreeModeScene = SceneOf(menu_settings::freeModeScene, Scene::GamePlay);
    ms->LevelSelectionScene = SceneOf(menu_settings::levelSelectionScene, Scene::LevelSelection);
    ms->PreScene = SceneOf(menu_settings::modePreScene, Scene::MainMenu);
    ms->HelicopterSelection = SceneOf(menu_settings::helicopterScene, Scene::HelicopterSelection);
    engine::Ref<ModeSelectionManager> r(ms);
    // The argument is kept as a std::string copy inside the handler, and the same text completes
    // the operation name.
    for (const char* mode : {"Free", "Levels"}) {
        std::string arg = mode;
        Bind(canvas, "ModeSelectionManager.ModeSelection(" + arg + ")", [r, arg] {
            if (r) r->ModeSelection(arg);
        });
    }
    Bind(canvas, "ModeSelectionManager.Back", [r] {
        if (r) r->Back();
    });
    Bind(canvas, "ModeSelectionManager.Heli", [r] {
        if (r) r->Heli();
    });
}

// Needs its manager object and a canvas. The buttons are bound after the level list is gathered,
// since the list decides how many there are.
void WireLevelSelection() {
    GameObject* go = Root("LevelSelectionManager");
    GameObject* canvas = Root("Canvas");
    if (!go || !canvas) return;
    auto* ls = go->AddComponent<LevelSelectionManager>();
    ls->NextScene = SceneOf(menu_settings::levelNextScene, Scene::GamePlay);
    ls->PreScene = SceneOf(menu_settings::levelPreScene, Scene::ModeSelection);
    ls->UnlockedStrip = GetMenuSprites().UnlockedStrip;
    if (GameObject* levels = FindDeep(canvas, "Levels"))
        for (engine::Transform* ch : levels->transform().children()) ls->Levels.emplace_back(ch->gameObject());
    engine::Ref<LevelSelectionManager> r(ls);
    // Numbers follow child order under Levels: three children give SelectLevel(0) to
    // SelectLevel(2). Reordering the children changes which level a button stands for.
    for (int k = 0; k < int(ls->Levels.size()); ++k)
        Bind(canvas, "LevelSelectionManager.SelectLevel(" + std::to_string(k) + ")", [r, k] {
            if (r) r->SelectLevel(k);
        });
    Bind(canvas, "LevelSelectionManager.Back", [r] {
        if (r) r->Back();
    });
}

void WireLoadingScreenScene() {
    GameObject* canvas = Root("Canvas");
    // A missing canvas or panel ends up as null from WireLoadingPanel, and the scene is then left
    // without a loading manager.
    if (LoadingScreenManager* loading = WireLoadingPanel(canvas ? FindDeep(canvas, "LoadingScreen") : nullptr))
        loading->currentScene = SceneName(Scene::MainMenu);  // the screen on its own leads home
}

void WireHelicopterSelection() {
    // Nothing to choose yet: its back returns to the mode screen the same way it came.
    if (GameObject* canvas = Root("Canvas"))
        Bind(canvas, "HelicopterSelectionManager.Back", [] { FadeToScene(SceneName(Scene::ModeSelection), 0.5f); });
}

}  // namespace

// Names are compared exactly, and a scene that matches none of them is left untouched. A new
// front-end scene needs a branch here as well as its own wiring function.
void WireFrontEnd(const std::string& sceneName) {
    if (sceneName == "SplashScreen")
        WireSplash();
    else if (sceneName == "MainMenu")
        WireMainMenu();
    else if (sceneName == "ModeSelection")
        WireModeSelection();
    else if (sceneName == "LevelSelection")
        WireLevelSelection();
    else if (sceneName == "LoadingScreen")
        WireLoadingScreenScene();
    else if (sceneName == "HelicopterSelection")
        WireHelicopterSelection();
}

}  // namespace busway::content
