/*
 * Builds the menu screens through the content library's builder functions and checks the resulting
 * object trees without pressing a button. Objects are found by name or path with Lookup, and
 * CheckAll compares a table of expected rows with the live scene, using OpOf to read the operation
 * name stored on a button. Tests on MainMenuBuild share a menu built in SetUp and advanced by one
 * frame; tests on MenuScenes build their own screens in the test body. The remaining tests pin
 * down child positions and list order, because the menu lists are addressed by index rather than
 * by name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../support/SceneFixture.h"
#include "content/menus/Menus.h"
#include "content/prefabs/Bus.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace busway::content;
using engine::GameObject;
using engine::Transform;

namespace {

// The first object of this name anywhere in the scene, shown or hidden, in breadth-first order;
// "Root/child/..." paths start at a root object.
GameObject* Lookup(const std::string& nameOrPath) {
    // A slash selects path mode. "Canvas/GaragePanel/BackBtn" splits at 6 into the root name
    // "Canvas" and the rest, "GaragePanel/BackBtn", which is resolved from that root.
    size_t slash = nameOrPath.find('/');
    for (GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
        if (slash != std::string::npos) {
            if (root->name != nameOrPath.substr(0, slash)) continue;
            // A root with the right name but no such descendant does not end the search; another
            // root of the same name may still hold the path.
            if (Transform* t = root->transform().Find(nameOrPath.substr(slash + 1))) return t->gameObject();
            continue;
        }
        // The queue is refilled for each root, so one root's whole tree is searched before the
        // next root is looked at. A deep match under an earlier root therefore wins over a shallow
        // one under a later root.
        std::vector<Transform*> queue{&root->transform()};
        // The loop goes by index and rereads size() because children are appended while it runs; a
        // range-for over the vector would be left with invalid iterators once it reallocates.
        for (size_t i = 0; i < queue.size(); ++i) {
            if (queue[i]->gameObject()->name == nameOrPath) return queue[i]->gameObject();
            for (Transform* c : queue[i]->children()) queue.push_back(c);
        }
    }
    return nullptr;
}

// Gives the name of the button's first listener. A null object, an object without a Button and a
// Button without listeners all give "", so callers can pass a Lookup result straight in and get a
// failed comparison instead of a null dereference.
std::string OpOf(GameObject* go) {
    auto* b = go ? go->GetComponent<engine::Button>() : nullptr;
    if (!b || b->onClick.listeners.empty()) return "";
    return b->onClick.listeners.front().name;
}

// Selects which component CheckAll demands. Object asks for nothing beyond existence and the
// expected active state.
enum class Kind { Object, Text, Image, Button, Camera };
// Unscoped, unlike Kind, so that a table row can end in a bare Hidden.
enum Start { Shown, Hidden };

// One table row. The fourth member has a default, so a row written with three values expects the
// object to be shown.
struct Expect {
    std::string name;
    Kind kind;
    // Ignored for the Object, Image and Camera kinds. Since "" on a text row switches the
    // comparison off, a row cannot demand that a text be empty.
    std::string value;  // buttons: the operation; texts: the authored string ("" = any)
    Start start = Shown;
};

// Checks the rows in order. The ASSERT macros return from the function they stand in, which must
// return void, so a missing object or component ends the table at that row while the calling test
// carries on after the call. EXPECT mismatches are recorded and the next row still runs.
void CheckAll(const std::vector<Expect>& table) {
    for (const Expect& e : table) {
        SCOPED_TRACE(e.name);
        GameObject* go = Lookup(e.name);
        ASSERT_NE(go, nullptr) << "missing " << e.name;
        // Compares the object's own active flag, so a control can be listed as shown although a
        // panel above it is hidden.
        EXPECT_EQ(go->activeSelf(), e.start == Shown);
        switch (e.kind) {
        case Kind::Object: break;
        case Kind::Text: {
            auto* t = go->GetComponent<engine::Text>();
            ASSERT_NE(t, nullptr);
            if (!e.value.empty()) { EXPECT_EQ(t->text, e.value); }
            break;
        }
        case Kind::Image: EXPECT_NE(go->GetComponent<engine::Image>(), nullptr); break;
        case Kind::Button:
            ASSERT_NE(go->GetComponent<engine::Button>(), nullptr);
            EXPECT_EQ(OpOf(go), e.value);
            // As built, a listener holds an operation name and an empty fn. This catches a builder
            // that attaches a callable itself instead of leaving just the name.
            if (!OpOf(go).empty()) { EXPECT_FALSE(go->GetComponent<engine::Button>()->onClick.listeners.front().fn); }
            break;
        case Kind::Camera: EXPECT_NE(go->GetComponent<engine::Camera>(), nullptr); break;
        }
    }
}

// Gives each test its own freshly built main menu, so a change made by one test cannot leak into
// the next.
class MainMenuBuild : public SceneFixture {
protected:
    void SetUp() override {
        // The base fixture is set up before anything is built, and the frame comes last so that it
        // runs over the finished menu. The tests thus see the state after one frame, not the bare
        // builder output.
        SceneFixture::SetUp();
        scene = BuildMainMenu();
        Frame();
    }
    MainMenuScene scene;
};

// Names are compared character for character, so spelling and case both count: "PlayBtn" starts
// MainMenuManager.PlayGame while "playBtn" is another object, with CarrerModeManager.StartGame.
// Renaming an object or operation in the builder means changing its row here too.
TEST_F(MainMenuBuild, PanelsAndControlsCarryTheirMemberAndOperationNames) {
    // Rows use bare names, so each one tests the first match in Lookup's order; a second object
    // with the same name placed earlier would be tested instead. An argument in parentheses is
    // part of the operation string, which is what separates Pre(Control) from Pre(Quality).
    CheckAll({
        {"MainMenuManager", Kind::Object, ""},
        {"mainCam", Kind::Camera, ""},
        {"target", Kind::Object, ""},
        {"RimCamAngle", Kind::Object, ""},
        // Panels, hidden until a control (or the start of the scene) opens them.
        {"MainMenuPanel", Kind::Object, ""},
        {"ModeSelectionPanel", Kind::Object, "", Hidden},
        {"GaragePanel", Kind::Object, "", Hidden},
        {"SettingsPanel", Kind::Object, "", Hidden},
        {"ExitPanel", Kind::Object, "", Hidden},
        {"NotEnoughCoinPanel", Kind::Object, "", Hidden},
        {"GDPRPanel", Kind::Object, "", Hidden},
        {"CarrerMode", Kind::Object, "", Hidden},
        {"CoutesyMode", Kind::Object, "", Hidden},
        {"LoadingScreen", Kind::Object, "", Hidden},
        {"CreateProfilePanel", Kind::Object, "", Hidden},
        {"AvatarPanel", Kind::Object, "", Hidden},
        {"DailyRewardPanel", Kind::Object, "", Hidden},
        // Main menu and top bar.
        {"PlayBtn", Kind::Button, "MainMenuManager.PlayGame"},
        {"GarageBtn", Kind::Button, "MainMenuManager.OpenGarage"},
        {"SettingsBtn", Kind::Button, "MainMenuManager.OpenSettings"},
        {"ExitBtn", Kind::Button, "MainMenuManager.ExitGame"},
        {"RateBtn", Kind::Button, "MainMenuManager.RateUs"},
        {"MoreGamesBtn", Kind::Button, "MainMenuManager.MoreGames"},
        {"PrivacyBtn", Kind::Button, "MainMenuManager.OpenPrivacyLink"},
        {"FreeCoinsBtn", Kind::Button, "MainMenuManager.FreeCoins"},
        {"uc", Kind::Text, "0"},
        {"TopBarName", Kind::Text, ""},
        {"TopBarAvatar", Kind::Image, ""},
        {"AvatarBtn", Kind::Button, "ProfileManager.OpenAvatarPanel"},
        // Mode panel.
        {"CarrerModeBtn", Kind::Button, "MainMenuManager.OpenCarrerMode"},
        {"CourtesyModeBtn", Kind::Button, "MainMenuManager.OpenCourtesyMode"},
        // Settings.
        {"SoundBtn", Kind::Button, "MainMenuManager.Sound"},
        {"MusicBtn", Kind::Button, "MainMenuManager.Music"},
        {"soundStatus", Kind::Text, "ON"},
        {"musicStatus", Kind::Text, "ON"},
        {"PreControlBtn", Kind::Button, "MainMenuManager.Pre(Control)"},
        {"NextControlBtn", Kind::Button, "MainMenuManager.Next(Control)"},
        {"PreQualityBtn", Kind::Button, "MainMenuManager.Pre(Quality)"},
        {"NextQualityBtn", Kind::Button, "MainMenuManager.Next(Quality)"},
        {"controlsImg", Kind::Image, ""},
        {"Quality", Kind::Text, "HIGH"},
        // Dialogs and loading.
        {"YesBtn", Kind::Button, "MainMenuManager.Exit"},
        {"AcceptBtn", Kind::Button, "MainMenuManager.AcceptPrivacy"},
        {"PrivacyLinkBtn", Kind::Button, "MainMenuManager.OpenPrivacyLink"},
        {"LoadingBarFiller", Kind::Image, ""},
        // Profile.
        {"DriverName", Kind::Text, ""},
        {"CompanyName", Kind::Text, ""},
        {"ProfilePanelAvatarImg", Kind::Image, ""},
        {"SaveBtn", Kind::Button, "ProfileManager.Save"},
        {"AvatarPanelAvatars", Kind::Object, ""},
        {"Avatar3", Kind::Button, "ProfileManager.ChooseAvatar(3)"},
        // Career map.
        {"Station1", Kind::Text, ""},
        {"distance", Kind::Text, "0 KM"},
        {"TimeTxt", Kind::Text, "0 MIN"},
        {"passengerCount", Kind::Text, "0"},
        {"Money", Kind::Text, "0"},
        {"playBtn", Kind::Button, "CarrerModeManager.StartGame"},
        {"Hand1", Kind::Image, ""},
        {"Hand2", Kind::Image, "", Hidden},
        {"stations", Kind::Object, ""},
        {"Sharjah", Kind::Button, "CarrerModeManager.SelectStation(2)"},
        // Garage.
        {"NextBtn", Kind::Button, "GarageManager.Next"},
        {"PreBtn", Kind::Button, "GarageManager.Pre"},
        {"BuyBtn", Kind::Button, "GarageManager.BuyBus", Hidden},
        {"busPrice", Kind::Text, ""},
        {"UpgradeBtnSpec", Kind::Object, ""},
        {"SelectBtn", Kind::Button, "MainMenuManager.PlayGameGarage"},
        {"PaintBtn", Kind::Button, "GarageManager.ChangeOptionsUi(Paints)"},
        {"RimBtn", Kind::Button, "GarageManager.ChangeOptionsUi(Rims)"},
        {"WrapBtn", Kind::Button, "GarageManager.ChangeOptionsUi(Wraps)"},
        {"UpgradeBtn", Kind::Button, "GarageManager.ChangeOptionsUi(Upgrades)"},
        {"PaintsOptions", Kind::Object, ""},
        {"RimsOptions", Kind::Object, "", Hidden},
        {"WrapsOptions", Kind::Object, "", Hidden},
        {"UpgradationSideBar", Kind::Object, "", Hidden},
        {"upgradeText", Kind::Object, "", Hidden},
        {"EngineBtn", Kind::Button, "GarageManager.OperUpgradePanel(Engine)"},
        {"BrakesBtn", Kind::Button, "GarageManager.OperUpgradePanel(Brakes)"},
        {"HandlingBtn", Kind::Button, "GarageManager.OperUpgradePanel(Handling)"},
        {"AccerlationBtn", Kind::Button, "GarageManager.OperUpgradePanel(Accerlation)"},
        {"UpgradeBuyBtn", Kind::Button, "GarageManager.Upgrade"},
        {"EngineUpgradePanel", Kind::Object, ""},
        {"BrakeUpgradePanel", Kind::Object, "", Hidden},
        {"HandlingUpgradePanel", Kind::Object, "", Hidden},
        {"AccerlationUpgradePanel", Kind::Object, "", Hidden},
        {"EnginePer", Kind::Text, "15%"},
        {"BrakePer", Kind::Text, ""},
        {"HandlingPer", Kind::Text, ""},
        {"AccerlationPer", Kind::Text, ""},
        {"EngineVaue", Kind::Image, ""},
        {"BrakeValue", Kind::Image, ""},
        {"HandlingValue", Kind::Image, ""},
        {"Accerlationvalue", Kind::Image, ""},
        {"EngineSpecValue", Kind::Image, ""},
        {"BrakeSpecValue", Kind::Image, ""},
        {"HandlingSpecValue", Kind::Image, ""},
        {"AccerlationSpecValue", Kind::Image, ""},
        {"sparkParticleObjects", Kind::Object, ""},
    });
}

TEST_F(MainMenuBuild, EveryPanelWithABackControlUsesTheBackStack) {
    for (const char* panel : {"ModeSelectionPanel", "GaragePanel", "SettingsPanel", "CarrerMode", "CoutesyMode"}) {
        SCOPED_TRACE(panel);
        // The full path is needed because all five panels have a child called BackBtn; the bare
        // name would find the same first one on each pass.
        GameObject* back = Lookup(std::string("Canvas/") + panel + "/BackBtn");
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(OpOf(back), "BackSystem.Back");
    }
}

TEST_F(MainMenuBuild, CourtesyListShowsAFreshSave) {
    GameObject* list = Lookup("Canvas/CoutesyMode/Levels");
    ASSERT_NE(list, nullptr);
    Transform* levels = &list->transform();
    // Fatal on a mismatch, so the loop below runs only when there is exactly one row for each
    // courtesy level.
    ASSERT_EQ(levels->childCount(), busway::TheCareerMap().CourtesyLevelCount());
    for (int i = 0; i < levels->childCount(); ++i) {
        SCOPED_TRACE(i);
        GameObject* b = levels->GetChild(i)->gameObject();
        // The argument must equal the child's position, otherwise pressing one row would select
        // another level.
        EXPECT_EQ(OpOf(b), "CourtesyModeManager.SelectLevel(" + std::to_string(i) + ")");
        // The list reads the lock as child 0 and the label as child 0 of child 3.
        GameObject* lock = b->transform().GetChild(0)->gameObject();
        auto* label = b->transform().GetChild(3)->GetChild(0)->gameObject()->GetComponent<engine::Text>();
        ASSERT_NE(label, nullptr);
        // Label, lock and clickability must agree. Row 0 reads "PLAY", has its lock hidden and can
        // be pressed; row 1 and those after it read "LOCKED", show the lock and cannot.
        EXPECT_EQ(label->text, i == 0 ? "PLAY" : "LOCKED");
        EXPECT_EQ(lock->activeSelf(), i != 0);
        EXPECT_EQ(b->GetComponent<engine::Button>()->interactable, i == 0);
    }
}

// The option lists are addressed by child index, so inserting or reordering children in the
// builder shifts what each index means. The layouts also differ: a paint has its lock at child 0,
// child 0 and its "Selected" mark at child 1, while a rim set has its lock at child 1.
TEST_F(MainMenuBuild, GarageOptionButtonsHaveTheChildrenTheGarageReads) {
    Transform* paints = &Lookup("PaintsOptions")->transform();
    ASSERT_EQ(paints->childCount(), kPaintCount);
    for (int i = 0; i < kPaintCount; ++i) {
        SCOPED_TRACE(i);
        Transform* b = paints->GetChild(i);
        EXPECT_EQ(OpOf(b->gameObject()), "GarageManager.ChangeBusPaint(" + std::to_string(i) + ")");
        EXPECT_EQ(b->GetChild(0)->GetChild(0)->gameObject()->name, "Lock");
        EXPECT_EQ(b->GetChild(1)->gameObject()->name, "Selected");
    }
    Transform* rims = &Lookup("RimsOptions")->transform();
    ASSERT_EQ(rims->childCount(), kRimSetCount);
    for (int i = 0; i < kRimSetCount; ++i) {
        SCOPED_TRACE(i);
        Transform* badge = rims->GetChild(i)->GetChild(1);
        EXPECT_EQ(badge->gameObject()->name, "Lock");
        // A locked set's own button is not clickable, so its badge buys it.
        EXPECT_EQ(OpOf(badge->gameObject()), "GarageManager.ChangeRims(" + std::to_string(i) + ")");
    }
    Transform* wraps = &Lookup("WrapsOptions")->transform();
    ASSERT_EQ(wraps->childCount(), kWrapCount);
    // Wraps are sampled at index 1 only, besides the count.
    EXPECT_EQ(OpOf(wraps->GetChild(1)->gameObject()), "GarageManager.ChangeWrap(1)");
    for (const char* tab : {"PaintBtn", "RimBtn", "WrapBtn", "UpgradeBtn"})
        EXPECT_EQ(Lookup(tab)->transform().GetChild(0)->gameObject()->name, "Highlight") << tab;
}

TEST_F(MainMenuBuild, ShowroomHoldsEveryBusWithOnlyTheCurrentOneShown) {
    // Stops the test on a size mismatch, before the loop indexes the vector by model number.
    ASSERT_EQ(int(scene.buses.size()), BusModelCount());
    for (int i = 0; i < BusModelCount(); ++i) {
        // Model 0 is the one expected to be active after the build; the other models exist already
        // but are switched off.
        EXPECT_EQ(scene.buses[size_t(i)]->activeSelf(), i == 0) << i;
        EXPECT_TRUE(scene.buses[size_t(i)]->transform().IsChildOf(&scene.showroom->transform())) << i;
    }
    // The pulse and the button are checked separately, since a disabled animator does not by
    // itself make the button unclickable.
    auto* pulse = Lookup("playBtn")->GetComponent<engine::Animator>();
    ASSERT_NE(pulse, nullptr);
    EXPECT_FALSE(pulse->enabled()) << "the start button's pulse waits for a station";
    EXPECT_FALSE(Lookup("playBtn")->GetComponent<engine::Button>()->interactable);
    Transform* sparks = &Lookup("sparkParticleObjects")->transform();
    ASSERT_GE(sparks->childCount(), 1);
    EXPECT_NE(sparks->GetChild(0)->gameObject()->GetComponent<engine::ParticleSystem>(), nullptr);
}

// Child index, station id and operation argument have to line up. "Sharjah" is entry 2, so it must
// be child 2 and carry SelectStation(2); an extra decorative child in the list would break the
// count and could shift the markers.
TEST_F(MainMenuBuild, ListsTheComponentsIndexHoldOnlyTheirEntries) {
    // Markers by station index: the map's station list is read child by child.
    Transform* stations = &Lookup("stations")->transform();
    const std::vector<std::string> names = busway::TheCareerMap().StationIds();
    ASSERT_EQ(stations->childCount(), int(names.size()));
    for (int i = 0; i < stations->childCount(); ++i) {
        EXPECT_EQ(stations->GetChild(i)->gameObject()->name, names[size_t(i)]);
        EXPECT_EQ(OpOf(stations->GetChild(i)->gameObject()), "CarrerModeManager.SelectStation(" + std::to_string(i) + ")");
    }
    // Spells the order out, because the loop above would still pass if the map and the markers
    // were reordered together.
    EXPECT_EQ(names, (std::vector<std::string>{"Dubai", "AbuDhabi", "Sharjah", "Ajman"}));

    // One picture per avatar entry, and the first entry marked for the fresh save's avatar 0.
    Transform* avatars = &Lookup("AvatarPanelAvatars")->transform();
    const MenuSprites& sprites = GetMenuSprites();
    ASSERT_EQ(int(sprites.avatars.size()), avatars->childCount());
    for (int k = 0; k < avatars->childCount(); ++k) {
        EXPECT_NE(sprites.avatars[size_t(k)], nullptr);
        // Child 0 of an entry is its selection mark, expected to be active on entry 0 alone.
        EXPECT_EQ(avatars->GetChild(k)->GetChild(0)->gameObject()->activeSelf(), k == 0) << k;
    }
    for (auto s : {sprites.Steering, sprites.Buttons, sprites.Gyro, sprites.Selected, sprites.UnlockedStrip})
        EXPECT_NE(s, nullptr);
    // A non-null check would not notice the same picture being used for both, which would make a
    // selected station look like an unselected one.
    EXPECT_NE(sprites.Selected, sprites.Station);
}

// Adds no SetUp of its own, so each test starts without the main menu and builds what it needs.
class MenuScenes : public SceneFixture {};

TEST_F(MenuScenes, EveryEnumerationNameButTheDrivingOneIsRegistered) {
    RegisterMenuScenes();
    // Guards the index used next. The check on entry 4 then fixes a position in the list, not just
    // the presence of the name.
    ASSERT_EQ(SceneEnumNames().size(), 7u);
    EXPECT_EQ(SceneEnumNames()[4], "LoadingScreen");
    // "GamePlay" is skipped, not tested for absence, so registering it elsewhere would not fail
    // here.
    for (const std::string& name : SceneEnumNames())
        if (name != "GamePlay") { EXPECT_TRUE(engine::SceneManager::Exists(name)) << name; }
}

// Builds five screens one after another in a single test. No frame is run in between, so the
// values read are those the builders set.
TEST_F(MenuScenes, SelectionScreensCarryTheirControls) {
    BuildModeSelection();
    CheckAll({
        {"ModeSelectionManager", Kind::Object, ""},
        {"FreeModeBtn", Kind::Button, "ModeSelectionManager.ModeSelection(Free)"},
        {"LevelModeBtn", Kind::Button, "ModeSelectionManager.ModeSelection(Levels)"},
        {"HeliBtn", Kind::Button, "ModeSelectionManager.Heli"},
        {"BackBtn", Kind::Button, "ModeSelectionManager.Back"},
    });
    // The reset has to come before the next build because the screens share names. With the old
    // screen still present, Lookup("BackBtn") could return the one carrying
    // ModeSelectionManager.Back where LevelSelectionManager.Back is expected.
    engine::Engine::Get().ResetAll("Test");

    BuildLevelSelection();
    Transform* levels = &Lookup("Levels")->transform();
    ASSERT_EQ(levels->childCount(), kSelectionLevelCount);
    for (int k = 0; k < kSelectionLevelCount; ++k) {
        SCOPED_TRACE(k);
        Transform* b = levels->GetChild(k);
        EXPECT_EQ(OpOf(b->gameObject()), "LevelSelectionManager.SelectLevel(" + std::to_string(k) + ")");
        // Caption text in child 0, lock overlay in child 1, strip image in child 2.
        EXPECT_NE(b->GetChild(0)->gameObject()->GetComponentInChildren<engine::Text>(), nullptr);
        EXPECT_EQ(b->GetChild(1)->gameObject()->name, "Lock");
        EXPECT_NE(b->GetChild(2)->gameObject()->GetComponent<engine::Image>(), nullptr);
    }
    EXPECT_EQ(OpOf(Lookup("BackBtn")), "LevelSelectionManager.Back");
    engine::Engine::Get().ResetAll("Test");

    BuildLoadingScreenScene();
    ASSERT_NE(Lookup("LoadingScreen"), nullptr);
    // Here the loading screen starts active, whereas the object of the same name in the main menu
    // starts hidden.
    EXPECT_TRUE(Lookup("LoadingScreen")->activeSelf());
    EXPECT_EQ(Lookup("LoadingBarFiller")->GetComponent<engine::Image>()->fillAmount, 0.0f);
    engine::Engine::Get().ResetAll("Test");

    BuildSplashScreen();
    EXPECT_NE(Lookup("SplashScreenManager"), nullptr);
    engine::Engine::Get().ResetAll("Test");

    BuildHelicopterSelection();
    // If the button were missing, OpOf would return "" and this would fail as an ordinary
    // mismatch.
    EXPECT_EQ(OpOf(Lookup("BackBtn")), "HelicopterSelectionManager.Back");
}

}  // namespace
