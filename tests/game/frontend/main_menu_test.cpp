/*
 * Runs the main menu scene through the operations bound to its buttons and checks what follows:
 * which panels show, what the labels read and what reached the save file. Each MainMenu test
 * begins with a newly loaded scene on a blank save. Press runs the bound operation and one frame;
 * Saved() then loads the file into SaveData::Instance, so a test that edits the live record by
 * hand has to call SaveGame before the next check.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleSettings.h"
#include "frontend_fixture.h"
#include "engine/sdk/Ads.h"
#include "game/frontend/BackSystem.h"
#include "game/services/AdsManager.h"
#include "game/frontend/LoadingScreenManager.h"
#include "game/frontend/MainMenuManager.h"

namespace busway::testing {
namespace {

class MainMenu : public FrontEndFixture {
protected:
    void SetUp() override {
        FrontEndFixture::SetUp();
        Load("MainMenu");
        ASSERT_EQ(Active(), "MainMenu");
        menu = engine::FindObjectOfType<MainMenuManager>();
        ASSERT_NE(menu, nullptr);
    }
    // Needs an object of this name that carries a Text, since neither lookup is checked. Obj finds
    // hidden objects too, so labels on closed panels can be read.
    std::string TextOf(const std::string& name) { return Obj(name)->GetComponent<engine::Text>()->text; }
    MainMenuManager* menu = nullptr;
};

// Accepting the notice stores PrivacyPolicy, and that alone keeps both panels closed on the second
// load: no profile is saved here.
TEST_F(MainMenu, FreshStartShowsPrivacyNoticeUntilAccepted) {
    EXPECT_TRUE(Shown("GDPRPanel"));
    EXPECT_TRUE(Shown("CreateProfilePanel"));
    EXPECT_EQ(TextOf("uc"), std::to_string(SaveData{}.UserCoins));
    Press("MainMenuManager.AcceptPrivacy");
    EXPECT_FALSE(Shown("GDPRPanel"));
    EXPECT_TRUE(Saved().PrivacyPolicy);

    Load("MainMenu");
    EXPECT_FALSE(Shown("GDPRPanel"));
    EXPECT_FALSE(Shown("CreateProfilePanel"));
}

// The first PlayGame on a save goes to the garage and leaves playedCount at 1; the second goes to
// the mode panel and does not count further.
TEST_F(MainMenu, FirstPlayOpensGarageThenModePanelAndBackRetracesTheStacks) {
    Press("MainMenuManager.PlayGame");
    EXPECT_TRUE(Shown("GaragePanel"));
    EXPECT_FALSE(Shown("MainMenuPanel"));
    EXPECT_FALSE(Shown("ModeSelectionPanel"));
    EXPECT_EQ(Saved().playedCount, 1);

    Press("BackSystem.Back");
    EXPECT_TRUE(Shown("MainMenuPanel"));
    EXPECT_FALSE(Shown("GaragePanel"));
    EXPECT_TRUE(BackSystem::Instance->ActivePanel.empty());

    Press("MainMenuManager.PlayGame");
    EXPECT_TRUE(Shown("ModeSelectionPanel"));
    EXPECT_EQ(Saved().playedCount, 1);
    // Copies, taken with the mode panel open. Opening a panel and going back must leave both
    // stacks exactly as they were, or later Back presses would retrace the wrong panels.
    auto last = BackSystem::Instance->LastPanels;
    auto active = BackSystem::Instance->ActivePanel;

    Press("MainMenuManager.OpenCourtesyMode");
    EXPECT_TRUE(Shown("CoutesyMode"));
    EXPECT_FALSE(Shown("ModeSelectionPanel"));
    EXPECT_EQ(Saved().currentMode, "Courtesy");

    Press("BackSystem.Back");
    EXPECT_TRUE(Shown("ModeSelectionPanel"));
    EXPECT_FALSE(Shown("CoutesyMode"));
    EXPECT_EQ(BackSystem::Instance->LastPanels, last);
    EXPECT_EQ(BackSystem::Instance->ActivePanel, active);

    Press("BackSystem.Back");
    EXPECT_TRUE(Shown("MainMenuPanel"));
    // Empty stacks: nothing changes.
    BackSystem::Instance->Back();
    EXPECT_TRUE(Shown("MainMenuPanel"));
    EXPECT_TRUE(BackSystem::Instance->LastPanels.empty());
}

TEST_F(MainMenu, EscapeIsTheBackControl) {
    Press("MainMenuManager.OpenSettings");
    EXPECT_TRUE(Shown("SettingsPanel"));
    engine::Input::SimulateKey(engine::Key::Escape, true);
    Frame();
    engine::Input::SimulateKey(engine::Key::Escape, false);
    Frame();
    EXPECT_FALSE(Shown("SettingsPanel"));
    EXPECT_TRUE(Shown("MainMenuPanel"));
}

TEST_F(MainMenu, CareerGoesThroughTheLoadingScreenIntoTheCareerScene) {
    // Starts from 3 so that the later check for 0 shows a reset. SaveGame is needed because each
    // Saved() call loads the file over the live record.
    SaveData::Instance->sat1 = 3;
    SaveLoadManager::SaveGame();
    Press("MainMenuManager.PlayGame");
    Press("MainMenuManager.PlayGameGarage");
    Press("MainMenuManager.OpenCarrerMode");
    EXPECT_EQ(Saved().currentMode, "Carrer");
    EXPECT_EQ(Saved().sat1, 0);
    ASSERT_TRUE(Shown("LoadingScreen"));
    auto* loading = Obj("LoadingScreen")->GetComponent<LoadingScreenManager>();
    auto* bar = Obj("LoadingBarFiller")->GetComponent<engine::Image>();
    EXPECT_EQ(loading->currentScene, "CarrerMode");
    float seen = 0;
    // Stops as soon as the scene changes, because bar and loading belong to the menu scene. The
    // limit of 60 frames keeps a stalled load from hanging the test.
    for (int i = 0; i < 60 && Active() == "MainMenu"; ++i) {
        EXPECT_GE(bar->fillAmount, seen);
        EXPECT_FLOAT_EQ(bar->fillAmount, loading->progress);
        seen = bar->fillAmount;
        Frame();
    }
    EXPECT_GT(seen, 0.0f);
    EXPECT_EQ(Active(), "CarrerMode");
}

// The steps run through ButtonControl (0), SteeringControl (1) and Gyro (2) as a ring: 2 + 1 comes
// out at 0, and 0 - 1 at 2. The vehicle's own numbers differ, with Gyro as 1 and SteeringControl
// as 2, so currentControlNo must not be written to mobileController directly.
TEST_F(MainMenu, ControlTypeStepsWrapAndApply) {
    struct Case {
        int from, step;
        const char* name;
        int mobileMode;
    } cases[] = {{2, +1, "ButtonControl", 0}, {0, -1, "Gyro", 1}, {0, +1, "SteeringControl", 2}, {1, -1, "ButtonControl", 0}};
    for (const Case& c : cases) {
        menu->currentControlNo = c.from;
        menu->CheckControls(c.step);
        EXPECT_EQ(menu->currentControl, c.name);
        EXPECT_EQ(engine::VehicleSettings::mobileController, c.mobileMode) << c.name;
        EXPECT_EQ(Saved().CurrentControlType, c.name);
    }
    menu->currentControlNo = 1;
    Press("MainMenuManager.Next(Control)");
    EXPECT_EQ(menu->currentControl, "Gyro");
    EXPECT_EQ(Obj("controlsImg")->GetComponent<engine::Image>()->sprite, menu->Gyro);
}

TEST_F(MainMenu, QualityStepsChangeOnlyTheLabel) {
    SaveData before = Saved();
    Press("MainMenuManager.Next(Quality)");  // authored HIGH wraps to LOW
    EXPECT_EQ(TextOf("Quality"), "LOW");
    Press("MainMenuManager.Pre(Quality)");
    // Two steps back from LOW: the first wraps to HIGH, the second gives MEDIUM.
    Press("MainMenuManager.Pre(Quality)");
    EXPECT_EQ(TextOf("Quality"), "MEDIUM");
    EXPECT_EQ(Saved(), before);
    menu->Pre("Other");
    EXPECT_EQ(TextOf("Quality"), "MEDIUM");
}

// Both toggles act on the one listener volume, which goes 1, 0, 1, 0 here. It outlives the scene,
// so the fixture puts it back to 1 afterwards.
TEST_F(MainMenu, SoundAndMusicTogglesSetTheOverallVolume) {
    Press("MainMenuManager.Music");
    EXPECT_EQ(TextOf("musicStatus"), "OFF");
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);  // effects go quiet too
    Press("MainMenuManager.Music");
    EXPECT_EQ(TextOf("musicStatus"), "ON");
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
    Press("MainMenuManager.Sound");
    EXPECT_EQ(TextOf("soundStatus"), "OFF");
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
}

// 250 in and 100 out leave start + 150. The two calls are static and still refresh the label;
// Reward then adds 1000, which makes start + 1150.
TEST_F(MainMenu, CoinOperationsSaveAndShowTheBalance) {
    int start = Saved().UserCoins;
    MainMenuManager::AddCurrency(250);
    MainMenuManager::DetuctCurrencey(100);
    EXPECT_EQ(Saved().UserCoins, start + 150);
    EXPECT_EQ(TextOf("uc"), std::to_string(start + 150));
    menu->Reward();
    EXPECT_EQ(Saved().UserCoins, start + 1150);
}

// The first row lets the video run half a second past its end and is paid 1000; the second closes
// it after one second and gets nothing, so the total moves by 1000 only.
TEST_F(MainMenu, FreeCoinsPayOnlyForAVideoWatchedToTheEnd) {
    ASSERT_TRUE(AdsManager::Instance);
    const float video = engine::sdk::AdNetwork::settings().videoLength;
    int start = Saved().UserCoins;
    struct Case {
        float watch;
        int paid;
    } cases[] = {{video + 0.5f, 1000}, {1.0f, 0}};  // a watched video reloads the next one
    for (const Case& c : cases) {
        Advance(engine::sdk::AdNetwork::settings().latency + 0.5f);  // a video is loaded
        int before = Saved().UserCoins;
        Press("MainMenuManager.FreeCoins");
        // Without a video on screen the unpaid row would pass for the wrong reason, so this stops
        // the test.
        ASSERT_NE(engine::sdk::AdNetwork::showing(), nullptr) << c.watch;
        Advance(c.watch);
        engine::sdk::AdNetwork::CloseFullScreen();
        Advance(0.5f);
        EXPECT_EQ(Saved().UserCoins, before + c.paid) << c.watch;
        EXPECT_EQ(TextOf("uc"), std::to_string(before + c.paid));
    }
    EXPECT_EQ(Saved().UserCoins, start + 1000);
}

TEST_F(MainMenu, LinksOpenOnlyTheAuthoredAddresses) {
    Press("MainMenuManager.RateUs");
    EXPECT_EQ(engine::Application::lastOpenedURL(), std::string(content::menu_settings::storeAppDetails) + content::menu_settings::bundleId);
    Press("MainMenuManager.MoreGames");
    EXPECT_EQ(engine::Application::lastOpenedURL(), content::menu_settings::storeLink);
    Press("MainMenuManager.OpenPrivacyLink");
    EXPECT_EQ(engine::Application::lastOpenedURL(), content::menu_settings::privacyUrl);
    menu->Android = false;
    // The reset sits between the flag and the call so that the address opened by the privacy link
    // cannot be taken for one opened by RateUs.
    engine::Application::ResetServices();
    menu->RateUs();
    EXPECT_EQ(engine::Application::lastOpenedURL(), "");
}

TEST_F(MainMenu, ExitAsksThenQuits) {
    Press("MainMenuManager.ExitGame");
    EXPECT_TRUE(Shown("ExitPanel"));
    EXPECT_FALSE(engine::Application::quitRequested());
    Press("MainMenuManager.Exit");
    EXPECT_TRUE(engine::Application::quitRequested());
    engine::Application::ClearQuit();
}

// Each field falls back on its own, and only when its text has no characters: two spaces count as
// a name and are saved as typed. Saving a profile also sets PrivacyPolicy, though the notice was
// not accepted here.
TEST_F(MainMenu, ProfileSaveFallsBackOnlyForEmptyFields) {
    struct Case {
        const char *driver, *company, *savedDriver, *savedCompany;
    } cases[] = {{"", "", "Player", "QMB"}, {"  ", "Bus Co", "  ", "Bus Co"}, {"Ana", "", "Ana", "QMB"}};
    for (const Case& c : cases) {
        Obj("DriverNameField")->GetComponent<engine::InputField>()->SetTextWithoutNotify(c.driver);
        Obj("CompanyNameField")->GetComponent<engine::InputField>()->SetTextWithoutNotify(c.company);
        Press("ProfileManager.Save");
        SaveData s = Saved();
        EXPECT_EQ(s.profileName, c.savedDriver);
        EXPECT_EQ(s.CompanyName, c.savedCompany);
        EXPECT_TRUE(s.PrivacyPolicy);
        EXPECT_EQ(TextOf("TopBarName"), c.savedDriver);
    }
    EXPECT_FALSE(Shown("CreateProfilePanel"));
}

TEST_F(MainMenu, NamesTypedIntoTheProfileFieldsAreSaved) {
    Press("MainMenuManager.AcceptPrivacy");
    auto step = [&] {
        Frame();
        engine::Input::BeginFrame();
    };
    // Taps and typing go the way a player's do: mouse on the field, then keyboard text.
    auto typeInto = [&](const std::string& box, const std::string& typed) {
        // The text is sent only after press and release have each had a frame, because typing goes
        // to the field that holds the focus.
        engine::Vector2 at = Obj(box)->GetComponent<engine::RectTransform>()->ScreenCenter();
        engine::Input::SimulateMouse(at, 0, true);
        step();
        engine::Input::SimulateMouse(at, 0, false);
        step();
        engine::Input::SimulateText(typed);
        step();
    };
    // The ë takes two bytes in UTF-8 and has to come through typing, saving and display whole.
    typeInto("DriverNameField", "Zoë Adams");
    EXPECT_EQ(TextOf("Placeholder"), "Player");
    EXPECT_FALSE(Obj("Placeholder")->GetComponent<engine::Text>()->enabled());
    typeInto("CompanyNameField", "Cap Lines");  // tapping the second field ends the first
    EXPECT_FALSE(Obj("DriverNameField")->GetComponent<engine::InputField>()->isFocused());
    Press("ProfileManager.Save");
    SaveData s = Saved();
    EXPECT_EQ(s.profileName, "Zoë Adams");
    EXPECT_EQ(s.CompanyName, "Cap Lines");
    EXPECT_EQ(TextOf("TopBarName"), "Zoë Adams");
}

// The profile panel shows the new picture at once. The top bar is looked at only after a reload,
// which takes the picture from the saved id.
TEST_F(MainMenu, ChoosingAnAvatarMovesTheMarkAndTheTopBarFollowsOnNextStart) {
    Press("ProfileManager.OpenAvatarPanel");
    EXPECT_TRUE(Shown("AvatarPanel"));
    Press("ProfileManager.ChooseAvatar(3)");
    EXPECT_EQ(Saved().avatarId, 3);
    engine::GameObject* list = Obj("AvatarPanelAvatars");
    for (int k = 0; k < list->transform().childCount(); ++k)
        EXPECT_EQ(list->transform().GetChild(k)->GetChild(0)->gameObject()->activeSelf(), k == 3) << k;
    auto pic = content::GetMenuSprites().avatars[3];
    EXPECT_EQ(Obj("ProfilePanelAvatarImg")->GetComponent<engine::Image>()->sprite, pic);
    Load("MainMenu");
    EXPECT_EQ(Obj("TopBarAvatar")->GetComponent<engine::Image>()->sprite, pic);
}

}  // namespace
}  // namespace busway::testing

namespace busway::testing {
namespace {

// AddCoins takes the change as a long long and stops at the ends of int: 2147483000 + 1000 would
// be 2147484000 and ends at 2147483647. The last row's change does not fit an int by itself. The
// lowest int is written as -2147483647 - 1 because the literal 2147483648 is too big for int.
TEST(Coins, ChangesSaturateAtTheIntRange) {
    struct Case {
        int coins;
        long long change;
        int after;
    } cases[] = {
        {2147483000, 1000, 2147483647},
        {2147483647, 2147483647, 2147483647},
        {-2147483000, -1000, -2147483647 - 1},
        {1500, -200, 1300},
        {0, -2147483648LL - 5, -2147483647 - 1},
    };
    for (const Case& c : cases) EXPECT_EQ(AddCoins(c.coins, c.change), c.after) << c.coins << " + " << c.change;
}

TEST_F(FrontEndFixture, RewardOnAFullPurseSavesTheMostNotANegativeBalance) {
    SaveData::Instance->UserCoins = 2147483000;
    SaveLoadManager::SaveGame();
    MainMenuManager::AddCurrency(1000);
    EXPECT_EQ(SaveData::Instance->UserCoins, 2147483647);
    MainMenuManager::DetuctCurrencey(-5);
    EXPECT_EQ(SaveData::Instance->UserCoins, 2147483647);
    std::string reason;
    ASSERT_TRUE(SaveLoadManager::VerifySaveFile(reason)) << reason;
    // A blank record goes in first, so the balance read after LoadGame can only have come from the
    // file.
    SaveData::Instance = std::make_shared<SaveData>();
    SaveLoadManager::LoadGame();
    EXPECT_EQ(SaveData::Instance->UserCoins, 2147483647);
}

}  // namespace
}  // namespace busway::testing
