/*
 * Checks the career map on the main menu: choosing a start station, working out a trip and
 * launching the career scene. The fixture assembles the map from bare objects whose initial states
 * are the opposite of what a selection should produce. Tests call the manager's methods directly,
 * then reload the save so that they see what was stored as well as what is displayed.
 */
#include "career_fixture.h"
#include "engine/anim/Animator.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frontend/LoadingScreenManager.h"
#include "game/frontend/MainMenuManager.h"
#include "game/hud/SmoothCount.h"
#include "game/modes/CarrerModeManager.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoadManager.h"

using namespace engine;
using busway::CarrerModeManager;
using busway::SaveData;
using busway::SaveLoadManager;

namespace {

// The map panel on the main menu's object: four markers at known map positions.
class CareerMap : public CareerData {
protected:
    void SetUp() override {
        CareerData::SetUp();
        // Writes the fresh record before any component wakes, so a load during start-up finds
        // default values.
        SaveLoadManager::SaveGame();

        GameObject* go = Make("MainMenuManager");
        menu = go->AddComponent<busway::MainMenuManager>();
        menu->LoadingScreen = Make("LoadingScreen");
        menu->LoadingScreen->AddComponent<busway::LoadingScreenManager>();
        menu->LoadingScreen->SetActive(false);
        map = go->AddComponent<CarrerModeManager>();
        busway::Country c;
        // Markers 0 and 1 form a 300-400-500 triangle, which gives the trip test a whole-number
        // distance.
        const Vector2 at[4] = {{0, 0}, {300, 400}, {90, 0}, {-60, 80}};
        for (int i = 0; i < 4; ++i) {
            GameObject* m = Make("Marker");
            m->AddComponent<RectTransform>()->anchoredPosition = at[i];
            m->AddComponent<Image>();
            c.stations.emplace_back(m);
        }
        // Names and markers correspond by index, so both lists must keep the same order.
        c.StationNames = {"Dubai", "AbuDhabi", "Sharjah", "Ajman"};
        map->Countries.push_back(c);
        auto text = [&](const char* n) { return Make(n)->AddComponent<Text>("-"); };
        map->Station1 = text("Station1");
        map->distance = text("distance");
        map->TimeTxt = text("TimeTxt");
        map->passengerCount = text("passengerCount");
        map->passengerCount->gameObject()->AddComponent<busway::SmoothCount>();
        map->Money = text("Money");
        map->Money->gameObject()->AddComponent<busway::SmoothCount>();
        // Markers start without a sprite, so comparing against this one pointer shows which marker
        // was selected.
        map->Selected = std::make_shared<Sprite>();
        map->playBtn = Make("playBtn")->AddComponent<Button>();
        // The button and its animator both start disabled, because selecting a station has to
        // enable the two together.
        map->playBtn->interactable = false;
        map->playBtn->gameObject()->AddComponent<Animator>()->SetEnabled(false);
        map->Hand1 = Make("Hand1");
        map->Hand2 = Make("Hand2");
        map->Hand2->SetActive(false);
        Frame();
    }
    Image* Marker(int i) { return map->Countries[0].stations[size_t(i)]->GetComponent<Image>(); }

    busway::MainMenuManager* menu = nullptr;
    CarrerModeManager* map = nullptr;
};

TEST_F(CareerMap, TheFirstStationTappedIsTheStartAndLaterTapsChangeNothing) {
    map->SelectStation(2);
    // One set of expectations serves all three stages, and it reloads the save each time, so a
    // later tap that altered only the stored choice would be caught too.
    auto check = [&] {
        EXPECT_EQ(map->Station1->text, "Sharjah");
        EXPECT_EQ(map->sat1, 2);
        EXPECT_EQ(Marker(2)->sprite, map->Selected);
        EXPECT_EQ(Marker(1)->sprite, nullptr);
        EXPECT_TRUE(map->playBtn->interactable);
        EXPECT_TRUE(map->playBtn->GetComponent<Animator>()->enabled());
        EXPECT_TRUE(map->Hand2->activeSelf());
        EXPECT_FALSE(map->Hand1->activeSelf());
        SaveLoadManager::LoadGame();
        EXPECT_EQ(SaveData::Instance->sat1, 2);
        EXPECT_EQ(SaveData::Instance->currentPath, "Sharjah");
    };
    check();
    map->SelectStation(1);
    check();
    // Leaving and reopening the panel keeps the choice.
    map->gameObject()->SetActive(false);
    // Reactivating the object can rerun its enabling code, which must not make the map accept a
    // new start.
    map->gameObject()->SetActive(true);
    map->SelectStation(3);
    check();
}

TEST_F(CareerMap, TheTripShowsDistanceTimeAndCountsPassengersAndPayUp) {
    map->sat1 = 0;
    map->sat2 = 1;  // 500 map units apart
    map->MakeLine(3, 3);
    EXPECT_EQ(map->distance->text, "500 KM");
    // The minutes are two thirds of the distance, cut to a whole number: 500 gives 333.
    EXPECT_EQ(map->TimeTxt->text, "333 MIN");
    SaveLoadManager::LoadGame();
    int reward = SaveData::Instance->routeReward;
    // Pay is 45 per passenger with a random count. Checking the remainder first makes the division
    // below exact; 20 to 27 passengers give 900 to 1215.
    EXPECT_EQ(reward % 45, 0);
    int a = reward / 45;
    EXPECT_GE(a, 20);
    EXPECT_LE(a, 27);
    // After two seconds the money is still counting up, so its text lies strictly between 0 and
    // the reward. The final amounts are therefore read from desiredCount.
    Advance(2.0f);
    int midway = std::stoi(map->Money->text);
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, reward);
    EXPECT_EQ(map->passengerCount->GetComponent<busway::SmoothCount>()->desiredCount, float(a));
    EXPECT_EQ(map->Money->GetComponent<busway::SmoothCount>()->desiredCount, float(reward));
}

TEST_F(CareerMap, StartSavesTheModeAndOpensTheLoadingScreenOnTheCareerScene) {
    map->StartGame();
    SaveLoadManager::LoadGame();
    EXPECT_EQ(SaveData::Instance->currentMode, "Carrer");
    EXPECT_TRUE(Logged("Career_Mode_Started"));
    EXPECT_TRUE(menu->LoadingScreen->activeSelf());
    // The scene is looked up by this exact spelling, the same string the level tests load.
    EXPECT_EQ(menu->LoadingScreen->GetComponent<busway::LoadingScreenManager>()->currentScene, "CarrerMode");
}

}  // namespace
