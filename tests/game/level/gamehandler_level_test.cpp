/*
 * Exercises the level controller on a flat road with a real vehicle and bare HUD objects in place
 * of the full interface. Level's SetUp creates the bus, cabin, camera and HUD pieces and assigns
 * them to the controller; tests then call its methods as buttons or zones would, and step time to
 * just before and just after each delay. Results are read from the public fields, the save data,
 * the stored save and the analytics event file. LevelSound adds a sound manager with named clips
 * on top of the same setup.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../../support/SceneFixture.h"
#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/sdk/Analytics.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleControls.h"
#include "engine/vehicle/VehicleFactory.h"
#include "engine/vehicle/VehicleSettings.h"
#include "game/audio/SoundManager.h"
#include "game/level/GameHandler.h"
#include "game/level/myController.h"
#include "game/road/Active.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoadManager.h"

using namespace engine;
using busway::GameHandler;
using busway::SaveData;
using busway::SaveLoadManager;

namespace fs = std::filesystem;

namespace {

// Compares each channel with a tolerance of 1e-4, so colours that were computed step by step still
// match.
bool Same(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f &&
           std::abs(a.a - b.a) < 1e-4f;
}
const Color kGreen{0, 1, 0, 1}, kRed{1, 0, 0, 1}, kWhite{1, 1, 1, 1};

// A level on a flat road: the bus, its cabin controller, the driving camera and the HUD pieces
// the level controller talks to, named as the driving HUD names them.
class Level : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The event log, save data, level pointer and time scale are all static and would carry
        // over from the test before. New save data also gives known starting values for coins and
        // route.
        sdk::AnalyticsService::ResetForTests();
        SaveData::Instance = std::make_shared<SaveData>();
        GameHandler::Instance = nullptr;
        Time::timeScale = 1.0f;

        Make("Road")->AddComponent<BoxCollider>()->SetSize({4000, 1, 4000});
        bus = CreateVehicle(VehicleBlueprint::Bus(), {0, 1, 0});
        bus->tag = "Player";
        vehicle = bus->GetComponent<VehicleController>();
        vehicle->isPlayer = true;
        VehicleController::activePlayerVehicle = vehicle;
        cabin = bus->AddComponent<busway::myController>();
        cabin->PassengerCam = Make("PassengerCam", &bus->transform());
        // The passenger camera and the cut scene start hidden, so a test that finds them active
        // knows the controller switched them on.
        cabin->PassengerCam->SetActive(false);
        cabin->StartingCutScene = Make("StartingCutScene", &bus->transform());
        cabin->StartingCutScene->SetActive(false);
        // Each indicator carries the flare and the animator that Indicator() switches; the
        // animators start disabled, as for an indicator that is off.
        for (const char* side : {"LeftIndicator", "RightIndicator"}) {
            GameObject* o = Make(side, &bus->transform());
            o->AddComponent<LensFlare>();
            o->AddComponent<Animator>()->SetEnabled(false);
            (side[0] == 'L' ? cabin->LeftIndicator : cabin->RightIndicator) = o;
        }
        camera = Make("MainCamera")->AddComponent<VehicleCamera>();

        GameObject* go = Make("GameHandler");
        // The references are filled in before the Frame() at the end of SetUp, so the controller
        // has its HUD when its updates begin.
        gh = go->AddComponent<GameHandler>();
        gh->currentBus = bus;
        // Each pair names a field and the object to make for it; the object is stored through the
        // member pointer and switched off at once. The loading and gameplay panels are then
        // switched on again, since a level starts with them showing.
        for (auto [member, name] : Panels()) (gh->*member = Make(name))->SetActive(false);
        gh->LoadingScrenPanel->SetActive(true);
        gh->GameplayPanel->SetActive(true);
        for (auto [member, name] : Texts()) gh->*member = Make(name)->AddComponent<Text>("");
        for (auto [member, name] : Images()) gh->*member = Make(name)->AddComponent<Image>();
        gh->GasBtn = Make("GasBtn")->AddComponent<VehiclePedal>();
        for (int i = 0; i < 2; ++i) gh->ClusterControlBtns.push_back(Make("ClusterControlBtns" + std::to_string(i)));
        // Engine button: face at child 1 with lamp, ring and label.
        gh->EngineBtn = Make("EngineBtn");
        // The order of creation sets the child index: the shadow must come first so that the face
        // is child 1. On the face, the lamp, ring and label become children 0, 1 and 2.
        Make("Shadow", &gh->EngineBtn->transform());
        GameObject* face = Make("Face", &gh->EngineBtn->transform());
        lamp = Make("Lamp", &face->transform())->AddComponent<Image>();
        ring = Make("Ring", &face->transform())->AddComponent<Image>();
        label = Make("Label", &face->transform())->AddComponent<Text>("Start");
        Frame();
    }
    void TearDown() override {
        // The scene is torn down first and the static pointer cleared afterwards, so nothing that
        // runs during teardown can leave it set.
        SceneFixture::TearDown();
        GameHandler::Instance = nullptr;
        Time::timeScale = 1.0f;
    }

    using ObjectMember = GameHandler::Object GameHandler::*;
    // A table of member pointers lets SetUp create and assign every panel in one loop. A further
    // panel that the controller is to use in these tests needs an entry here, or its field stays
    // unassigned.
    static std::vector<std::pair<ObjectMember, const char*>> Panels() {
        return {{&GameHandler::GameplayPanel, "GameplayPanel"},       {&GameHandler::InstructionPanel, "InstructionPanel"},
                {&GameHandler::PassengerListPanel, "PassengerListPanel"}, {&GameHandler::CLusterControl, "CLusterControl"},
                {&GameHandler::ClusterControlGreenIcon, "ClusterControlGreenIcon"},
                {&GameHandler::FuelArea, "FuelArea"},                 {&GameHandler::EngineArea, "EngineArea"},
                {&GameHandler::LevelPassPanel, "LevelPassPanel"},     {&GameHandler::PausePanel, "PausePanel"},
                {&GameHandler::FuelEndPanel, "FuelEndPanel"},         {&GameHandler::LoadingScrenPanel, "LoadingScrenPanel"},
                {&GameHandler::LevelFailedPanel, "LevelFailedPanel"}, {&GameHandler::ActivityPanel, "ActivityPanel"},
                {&GameHandler::currentPoliceStop, "PoliceStop"},      {&GameHandler::SteerControlGp, "SteerControlGp"},
                {&GameHandler::ArrowControlGp, "ArrowControlGp"},     {&GameHandler::TiltControlGp, "TiltControlGp"},
                {&GameHandler::camChangeBtn, "camChangeBtn"}};
    }
    using TextMember = GameHandler::TextRef GameHandler::*;
    static std::vector<std::pair<TextMember, const char*>> Texts() {
        return {{&GameHandler::InstructionText, "InstructionText"},
                {&GameHandler::CLustrolCOntrolSpeedText, "CLustrolCOntrolSpeedText"},
                {&GameHandler::FuelAmmount, "FuelAmmount"},
                {&GameHandler::LevelRewardTxt, "LevelRewardTxt"},
                {&GameHandler::LevelTimeTxt, "LevelTimeTxt"},
                {&GameHandler::TotalLevelBonusTxt, "TotalLevelBonusTxt"}};
    }
    using ImageMember = GameHandler::ImageRef GameHandler::*;
    static std::vector<std::pair<ImageMember, const char*>> Images() {
        return {{&GameHandler::SteerControlImg, "SteerControlImg"}, {&GameHandler::ButtonControlImg, "ButtonControlImg"},
                {&GameHandler::TiltControlImg, "TiltControlImg"},   {&GameHandler::LeftIndicatorUi, "LeftIndicatorUi"},
                {&GameHandler::RightIndicatorUi, "RightIndicatorUi"}};
    }

    // Past the 0.2 s start wait and the 2 s loading panel.
    void StartLevel() { Advance(2.4f); }

    // Reads the file afresh on each call, one event per line. If the file does not exist the
    // stream fails to open and the list is empty, which is how a test can check that nothing was
    // logged.
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        std::ifstream in(sdk::AnalyticsService::EventsPath());
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    // The name is searched with its quotes, so a longer event name that merely begins the same way
    // does not count as a match.
    bool Logged(const std::string& name) const {
        for (auto& l : Events())
            if (l.find("\"" + name + "\"") != std::string::npos) return true;
        return false;
    }

    GameObject* bus = nullptr;
    VehicleController* vehicle = nullptr;
    busway::myController* cabin = nullptr;
    VehicleCamera* camera = nullptr;
    GameHandler* gh = nullptr;
    Image* lamp = nullptr;
    Image* ring = nullptr;
    Text* label = nullptr;
};

// 3725.9 drops its fraction and splits into 3600 + 2 * 60 + 5, shown as 01:02:05. 90000 seconds
// are 25 hours, and the hours wrap at 24 to show 01.
TEST(LevelTime, WholeSecondsAsHoursMinutesSeconds) {
    struct Case {
        float seconds;
        const char* shown;
    } cases[] = {{0.0f, "00:00:00"}, {59.99f, "00:00:59"}, {3725.9f, "01:02:05"}, {90000.0f, "01:00:00"}};
    for (auto& c : cases) EXPECT_EQ(GameHandler::FormatLevelTime(c.seconds), c.shown) << c.seconds;
}

TEST_F(Level, StartRegistersTakesTheCabinAndHidesLoadingAfterTwoSeconds) {
    // Changed after SetUp's frame and still picked up, because the controller applies the control
    // type after its start wait of 0.2 s.
    SaveData::Instance->CurrentControlType = "SteeringControl";
    EXPECT_EQ(GameHandler::Instance.get(), gh);
    Advance(0.25f);
    EXPECT_EQ(gh->currentBusController.get(), cabin);
    EXPECT_EQ(VehicleSettings::mobileController, 2);
    EXPECT_TRUE(gh->SteerControlGp->activeSelf());
    EXPECT_TRUE(gh->LoadingScrenPanel->activeSelf());
    // Together with the 0.25 s above this passes 2.2 s, the start wait plus the two seconds of
    // loading.
    Advance(2.0f);
    EXPECT_FALSE(gh->LoadingScrenPanel->activeSelf());
    EXPECT_TRUE(cabin->StartingCutScene->activeSelf());
    EXPECT_GT(gh->GameTime, 2.2f);  // the clock ran through the loading phase
}

TEST_F(Level, PassingPaysOnceSavesAndLogsThenDoublesOnReward) {
    // The reference stays bound to the object from before any loading, so checks made after
    // LoadGame() read through SaveData::Instance again.
    auto& save = *SaveData::Instance;
    save.routeReward = 500;
    // This number ends up in the event name, Route_3_Completed.
    save.sat2 = 3;
    save.currentMode = "Carrer";
    int coins = save.UserCoins;
    StartLevel();
    // Set directly so that the time shown does not depend on how long the test has run.
    gh->GameTime = 3725.9f;
    gh->LevelPassed();
    EXPECT_TRUE(gh->LevelPassPanel->activeSelf());
    EXPECT_EQ(gh->LevelTimeTxt->text, "01:02:05");
    EXPECT_EQ(gh->LevelRewardTxt->text, "500");
    EXPECT_EQ(gh->TotalLevelBonusTxt->text, "500");
    EXPECT_TRUE(Logged("Route_3_Completed"));
    SaveLoadManager::LoadGame();  // what the file holds
    EXPECT_EQ(SaveData::Instance->UserCoins, coins + 500);

    gh->LevelPassed();  // a second door opening in the zone
    gh->LevelFailed();  // and a fail after the pass
    EXPECT_EQ(SaveData::Instance->UserCoins, coins + 500);
    EXPECT_FALSE(gh->LevelFailedPanel->activeSelf());

    // Doubling pays the same 500 a second time, for 1000 in all, and both texts show the new sum.
    // The reload afterwards proves that the second payment was saved too.
    gh->DoubleReward();
    EXPECT_EQ(gh->LevelRewardTxt->text, "1000");
    EXPECT_EQ(gh->TotalLevelBonusTxt->text, "1000");
    SaveLoadManager::LoadGame();
    EXPECT_EQ(SaveData::Instance->UserCoins, coins + 1000);
}

TEST_F(Level, PassAfterFailNeitherPaysNorShowsThePassPanel) {
    SaveData::Instance->routeReward = 500;
    int coins = SaveData::Instance->UserCoins;
    // Called while the level is still loading: failing does not depend on the start-up having
    // finished, and it also stops the clock.
    gh->LevelFailed();
    EXPECT_TRUE(gh->LevelFailedPanel->activeSelf());
    EXPECT_FALSE(gh->countTime);
    gh->LevelPassed();
    EXPECT_FALSE(gh->LevelPassPanel->activeSelf());
    EXPECT_EQ(SaveData::Instance->UserCoins, coins);
}

// With level 3 passed, an unlocked count of 4 rises to 5, while 5 and 6 stay. Playing an earlier
// level again neither unlocks more nor takes anything back.
TEST_F(Level, CourtesyPassUnlocksOnlyTheNextLevel) {
    struct Case {
        int unlocked, after;
    } cases[] = {{4, 5}, {5, 5}, {6, 6}};
    for (auto& c : cases) {
        auto& save = *SaveData::Instance;
        save.currentMode = "Courtesy";
        save.currentLevel = 3;
        save.courtesyLevelUnlocked = c.unlocked;
        // A level accepts one result, so both flags are cleared to let the same controller pass
        // again for the next case.
        gh->passed = gh->failed = false;
        gh->LevelPassed();
        EXPECT_EQ(SaveData::Instance->courtesyLevelUnlocked, c.after) << c.unlocked;
    }
    EXPECT_TRUE(Logged("Courtesy_Level_3_Completed"));
}

TEST_F(Level, FuelOutStopsTheBusOnlyBelowATenthOnceLoaded) {
    vehicle->fuelTank = 0.05f;
    Advance(1.0f);  // still loading: nothing is checked
    EXPECT_FALSE(gh->FuelEndPanel->activeSelf());
    // Fuel use is switched off so that the tank keeps the exact value under test.
    vehicle->useFuel = false;
    // Exactly a tenth still counts as fuel; the panel comes at 0.09. The display shows whole
    // units, hence "0" although the bus may still drive.
    vehicle->fuelTank = 0.1f;
    StartLevel();
    EXPECT_FALSE(gh->FuelEndPanel->activeSelf());
    EXPECT_EQ(gh->FuelAmmount->text, "0");
    vehicle->fuelTank = 0.09f;
    Frame();
    EXPECT_TRUE(gh->FuelEndPanel->activeSelf());
    EXPECT_FALSE(vehicle->engineRunning);
    EXPECT_FALSE(vehicle->canControl);
}

TEST_F(Level, SpeedWatchTripsOnlyAboveTheLimitAndOnce) {
    StartLevel();
    // The limit itself is allowed: 40 passes and 41 trips the watch.
    gh->currentSpeedLimit = 40;
    gh->startTrackingSpeed = true;
    gh->currentPoliceStop->SetActive(false);
    // The speed as the vehicle reports it within a frame.
    vehicle->speed = 40.0f;
    // Update() is called directly, since a whole frame would also run the vehicle and could
    // replace the speed just set.
    gh->Update();
    EXPECT_FALSE(gh->speedLimitExceded);
    vehicle->speed = 41.0f;
    gh->Update();
    EXPECT_TRUE(gh->speedLimitExceded);
    EXPECT_TRUE(gh->currentPoliceStop->activeSelf());
    // Tripping switches the tracking off, so the same offence is not reported again in the
    // following frames.
    EXPECT_FALSE(gh->startTrackingSpeed);
}

TEST_F(Level, PauseHoldsTheClockAndResumeGoesOn) {
    StartLevel();
    gh->PauseGame();
    EXPECT_TRUE(gh->PausePanel->activeSelf());
    float held = gh->GameTime;
    // The clock must stand still however long the pause lasts, and go on from the held value after
    // resuming, without catching up.
    Advance(2.0f);
    EXPECT_FLOAT_EQ(gh->GameTime, held);
    gh->ResumeGame();
    EXPECT_FALSE(gh->PausePanel->activeSelf());
    Advance(1.0f);
    EXPECT_NEAR(gh->GameTime, held + 1.0f, 0.05f);
    // The route number is 0 because the new save data was left as it was.
    EXPECT_TRUE(Logged("Route_0_Paused"));
    EXPECT_TRUE(Logged("Route_0_Resumed"));
}

TEST_F(Level, ActivityStopsTheClockUntilActiveAgain) {
    StartLevel();
    gh->activityArea = true;
    gh->ActivityCompleted();
    // Completing an activity clears the area flag, shows the panel and stops the clock;
    // ActiveAgain() starts the clock again.
    EXPECT_FALSE(gh->activityArea);
    EXPECT_TRUE(gh->ActivityPanel->activeSelf());
    float held = gh->GameTime;
    Advance(1.0f);
    EXPECT_FLOAT_EQ(gh->GameTime, held);
    // Frozen by hand so that the check after ActiveAgain() shows the call releasing the bus.
    vehicle->rigid()->SetKinematic(true);
    gh->ActiveAgain();
    EXPECT_FALSE(vehicle->rigid()->isKinematic());
    Advance(0.5f);
    EXPECT_GT(gh->GameTime, held);
}

TEST_F(Level, InstructionClosesAfterThreeSecondsOnlyWhenAuto) {
    gh->GiveInstruction("HELLO", false);
    EXPECT_EQ(gh->InstructionText->text, "HELLO");
    // Without the automatic flag the panel stays past three seconds, until something else closes
    // it.
    Advance(3.5f);
    EXPECT_TRUE(gh->InstructionPanel->activeSelf());
    gh->GiveInstruction("BYE", true);
    // The three seconds count from the second call: the panel is still there at 2.9 s and gone at
    // 3.1 s.
    Advance(2.9f);
    EXPECT_TRUE(gh->InstructionPanel->activeSelf());
    Advance(0.2f);
    EXPECT_FALSE(gh->InstructionPanel->activeSelf());
}

// ---- HUD bus controls ----

TEST_F(Level, EngineAnimationRunsASecondAndEndsInItsColours) {
    StartLevel();
    // Starts from a stopped engine without control, because StartEngine() works as a toggle and
    // takes its direction from engineRunning.
    vehicle->engineRunning = false;
    vehicle->canControl = false;
    gh->StartEngine();
    // The first step already ran: t is one frame, k = floor(255 / 60) = 4.
    EXPECT_EQ(gh->color.r, 1);
    EXPECT_EQ(gh->color.g, 4);
    EXPECT_EQ(gh->color.a, 255);
    // The ring fills by elapsed time over one second, so a single frame of 1/60 s gives 1/60.
    EXPECT_NEAR(ring->fillAmount, 1.0f / 60.0f, 1e-4f);
    Advance(0.9f);
    EXPECT_FALSE(vehicle->engineRunning);  // marked only when the animation ends
    Advance(0.2f);
    EXPECT_TRUE(vehicle->engineRunning);
    EXPECT_TRUE(vehicle->canControl);
    EXPECT_EQ(label->text, "STOP");
    EXPECT_TRUE(Same(ring->color, kGreen));
    // While the engine runs, the lamp and label are red because the next press stops it, and the
    // ring is green. After stopping, the ring and lamp change places.
    EXPECT_TRUE(Same(lamp->color, kRed));
    EXPECT_TRUE(Same(label->color, kRed));

    // The second press runs the ring backwards from full, so after one frame it stands at 59/60.
    gh->StartEngine();
    EXPECT_NEAR(ring->fillAmount, 1.0f - 1.0f / 60.0f, 1e-4f);
    Advance(1.1f);
    EXPECT_FALSE(vehicle->engineRunning);
    EXPECT_FALSE(vehicle->canControl);
    EXPECT_EQ(label->text, "Start");
    EXPECT_TRUE(Same(ring->color, kRed));
    EXPECT_TRUE(Same(lamp->color, kGreen));
}

TEST_F(Level, DoorOpensOnlyBelowFiveAndClosesAtAnySpeed) {
    StartLevel();
    // Exactly 5 is already too fast to open; 4.9 is accepted.
    vehicle->speed = 5.0f;
    gh->Door();
    EXPECT_FALSE(gh->doorOpen);
    vehicle->speed = 4.9f;
    // The body is frozen beforehand so that the test can see the door opening release it.
    vehicle->rigid()->SetKinematic(true);
    gh->Door();
    EXPECT_TRUE(gh->doorOpen);
    EXPECT_FALSE(camera->gameObject()->activeSelf());
    EXPECT_TRUE(cabin->PassengerCam->activeSelf());
    EXPECT_FALSE(vehicle->rigid()->isKinematic());
    EXPECT_FALSE(gh->GameplayPanel->activeSelf());
    // Closing is not bound to the speed, so a bus that has pulled away can still shut its door.
    vehicle->speed = 30.0f;
    gh->Door();
    EXPECT_FALSE(gh->doorOpen);
    EXPECT_TRUE(gh->GameplayPanel->activeSelf());
    // The gameplay panel returns at once, but the passenger camera stays until the second is over.
    Advance(0.9f);
    EXPECT_TRUE(cabin->PassengerCam->activeSelf());
    Advance(0.2f);  // the driving camera returns a second after closing
    EXPECT_TRUE(camera->gameObject()->activeSelf());
    EXPECT_FALSE(cabin->PassengerCam->activeSelf());
}

TEST_F(Level, DoorInTheDestinationZonePassesTheLevelOnce) {
    SaveData::Instance->routeReward = 300;
    int coins = SaveData::Instance->UserCoins;
    StartLevel();
    // Opening the door in the zone starts a delay of 1.5 s before the level passes: not yet at 1.4
    // s, done at 1.6 s.
    gh->ReachedLevelPassArea = true;
    gh->Door();
    Advance(1.4f);
    EXPECT_FALSE(gh->passed);
    Advance(0.2f);
    EXPECT_TRUE(gh->passed);
    gh->Door();  // close
    // The second opening would run the same delay again, but the level has already passed and the
    // reward is not paid twice.
    gh->Door();  // and open again in the zone
    Advance(2.0f);
    EXPECT_EQ(SaveData::Instance->UserCoins, coins + 300);
}

TEST_F(Level, BoardingSkipsPassengersWithoutASeat) {
    StartLevel();
    std::vector<int> sent;
    // Boarding is recorded as i and leaving as -1 - i, so passenger 0 leaving would show as -1 and
    // could not be mistaken for passenger 0 boarding.
    gh->SendPassenger.Connect(gh, [&](const Ref<busway::PassengerAI>&, busway::myController&, int i, bool exit) {
        sent.push_back(exit ? -1 - i : i);
    });
    // Three passengers but two seats: the expected list holds indices 0 and 1, and index 2 has no
    // seat to be sent to. The list entries are empty references, which is enough here because the
    // listener reads just the index.
    gh->passenger.resize(3);
    cabin->sittingPos = {Make("Seat0"), Make("Seat1")};
    cabin->ArrowCanvas = Make("ArrowCanvas");
    cabin->ArrowCanvas->SetActive(false);
    gh->Door();
    Advance(3.1f);
    // The first passenger is sent within 3.1 s of the door opening and the second only later, so
    // they board one after the other.
    EXPECT_EQ(sent, (std::vector<int>{0}));
    Advance(1.5f);
    EXPECT_TRUE(cabin->ArrowCanvas->activeSelf());
    Advance(3.0f);
    EXPECT_EQ(sent, (std::vector<int>{0, 1}));
}

TEST_F(Level, ActivityStopsLetTwoOffEachAndSkipMissingOnes) {
    StartLevel();
    std::vector<int> sent;
    // Boarding calls are ignored here, so the list holds the indices of those who get off.
    gh->SendPassenger.Connect(gh, [&](const Ref<busway::PassengerAI>&, busway::myController&, int i, bool exit) {
        if (exit) sent.push_back(i);
    });
    int told = 0;
    gh->TellActivityStop.Connect(gh, [&](GameObject&) { ++told; });
    gh->currentBusStop = Make("BusStation");
    // Four seats for three passengers: index 3 has a seat but no passenger behind it.
    gh->passenger.resize(3);
    for (int i = 0; i < 4; ++i) cabin->sittingPos.push_back(Make("Seat" + std::to_string(i)));
    gh->activityArea = true;
    gh->Door();
    Advance(1.45f);
    EXPECT_EQ(told, 0);
    Advance(0.1f);  // 1.5 s in an activity area, and the stop is told at once
    EXPECT_EQ(told, 1);
    Advance(3.0f);
    EXPECT_EQ(sent, (std::vector<int>{0, 1}));
    // After the first stop count has moved on to 4, the bound for the next one, which therefore
    // covers indices 2 and 3.
    EXPECT_EQ(gh->count, 4);
    // Closes the door and opens it again, which serves as the second stop.
    gh->Door();
    gh->Door();
    Advance(5.0f);
    EXPECT_EQ(sent, (std::vector<int>{0, 1, 2}));  // passenger 3 is not in the list
    // The missing passenger 3 is stepped over but still counted, so ii reaches 4 and the stop ends
    // instead of waiting for someone who does not exist.
    EXPECT_EQ(gh->ii, 4);
    EXPECT_EQ(gh->count, 6);
}

TEST_F(Level, AutomaticDoorOpensAfterFiveSecondsUnlessOpened) {
    StartLevel();
    // Starts a wait of five seconds: the door is still shut at 4.9 s and open at 5.1 s.
    gh->AutomaticDoor();
    Advance(4.9f);
    EXPECT_FALSE(gh->doorOpen);
    Advance(0.2f);
    EXPECT_TRUE(gh->doorOpen);
    // Closing the list hides its panel within 1.1 s and also leads to the door being shut, which
    // is checked 5.1 s after the call.
    gh->ClosePassengerList();
    Advance(1.1f);
    EXPECT_FALSE(gh->PassengerListPanel->activeSelf());
    Advance(4.0f);
    EXPECT_FALSE(gh->doorOpen);
}

TEST_F(Level, CruiseSpeedClampsAndSwitchingOffFreesTheCap) {
    StartLevel();
    // The cruise button works only with the engine running, so this has to be set before the first
    // press.
    vehicle->engineRunning = true;
    gh->EnableClusterCOntrol();
    EXPECT_TRUE(gh->clusterControlEnabled);
    EXPECT_FLOAT_EQ(vehicle->maxspeed, 80.0f);
    // The speed is held between 80 and 120: 80 - 10 stays at 80, 115 + 10 stops at 120, and 90 +
    // 10 = 100 passes unchanged. The vehicle's top speed and the text follow the held value.
    struct Case {
        int from, step, to;
    } cases[] = {{80, -10, 80}, {115, 10, 120}, {90, 10, 100}};
    for (auto& c : cases) {
        gh->clusterControlSpeed = c.from;
        gh->ChangeClusterControlSpeed(c.step);
        EXPECT_EQ(gh->clusterControlSpeed, c.to);
        EXPECT_FLOAT_EQ(vehicle->maxspeed, float(c.to));
        EXPECT_EQ(gh->CLustrolCOntrolSpeedText->text, std::to_string(c.to));
    }
    // The pedal is held down to show that switching cruise off lets go of it. The top speed
    // returns to 220.
    gh->GasBtn->pressing = true;
    gh->EnableClusterCOntrol();
    EXPECT_FALSE(gh->clusterControlEnabled);
    EXPECT_FLOAT_EQ(vehicle->maxspeed, 220.0f);
    EXPECT_FALSE(gh->GasBtn->pressing);
    gh->EnableClusterCOntrol();
    EXPECT_FLOAT_EQ(vehicle->maxspeed, 100.0f);  // the previous cruise speed

    // Cruise is on at this point, so an unchanged flag shows that the press had no effect.
    vehicle->engineRunning = false;  // engine off: the button does nothing
    gh->EnableClusterCOntrol();
    EXPECT_TRUE(gh->clusterControlEnabled);
}

TEST_F(Level, CruiseButtonsHideFifteenSecondsAfterTheLastChange) {
    StartLevel();
    vehicle->engineRunning = true;
    gh->EnableClusterCOntrol();
    EXPECT_TRUE(gh->ClusterControlBtns[0]->activeSelf());
    EXPECT_FALSE(gh->CLusterControl->activeSelf());
    gh->ChangeClusterControlSpeed(10);
    Advance(10.0f);
    // A change restarts the wait of 15 s. The buttons are still there 14.9 s after this one, which
    // is 24.9 s after the change before it, and are gone at 15.1 s.
    gh->ChangeClusterControlSpeed(10);
    Advance(14.9f);
    EXPECT_TRUE(gh->ClusterControlBtns[1]->activeSelf());
    Advance(0.2f);
    EXPECT_FALSE(gh->ClusterControlBtns[0]->activeSelf());
    EXPECT_FALSE(gh->ClusterControlBtns[1]->activeSelf());
    EXPECT_TRUE(gh->CLusterControl->activeSelf());
    // Hiding the buttons affects the display alone; cruise itself stays on.
    EXPECT_TRUE(gh->clusterControlEnabled);
}

TEST_F(Level, ControlTypesCycleAndEveryTextIsStored) {
    // From the last control, index 2, the change wraps round to 0. The index is not the value
    // given to VehicleSettings: arrows are 0 in both, steering follows as setting 2, and tilt is
    // index 2 but setting 1.
    gh->currentcontrol = 2;
    gh->ChangeControlGp();
    EXPECT_EQ(gh->currentcontrol, 0);
    EXPECT_EQ(VehicleSettings::mobileController, 0);
    EXPECT_TRUE(gh->ArrowControlGp->activeSelf());
    EXPECT_TRUE(Same(gh->ButtonControlImg->color, kGreen));
    gh->ChangeControlGp();
    EXPECT_EQ(SaveData::Instance->CurrentControlType, "SteeringControl");
    EXPECT_EQ(VehicleSettings::mobileController, 2);
    EXPECT_TRUE(gh->SteerControlGp->activeSelf());
    EXPECT_FALSE(gh->ArrowControlGp->activeSelf());
    EXPECT_TRUE(Same(gh->ButtonControlImg->color, kWhite));
    gh->ChangeControlType("Gyro");
    EXPECT_EQ(VehicleSettings::mobileController, 1);
    EXPECT_EQ(gh->currentcontrol, 2);

    // An unknown text is stored and saved as it stands, but the index and the visible control
    // group stay those of the last known type.
    gh->ChangeControlType("Joystick");
    EXPECT_EQ(gh->currentcontrol, 2);
    EXPECT_TRUE(gh->TiltControlGp->activeSelf());
    SaveLoadManager::LoadGame();
    EXPECT_EQ(SaveData::Instance->CurrentControlType, "Joystick");
    // This setting is static and not reset by the fixture, so the test puts it back to 0.
    VehicleSettings::mobileController = 0;
}

TEST_F(Level, CameraCycleAndIndicators) {
    StartLevel();
    // Three presses go through modes 1 and 5 and back to 0, where the position counter has wrapped
    // to 0 as well.
    int modes[] = {1, 5, 0};
    for (int m : modes) {
        gh->CamSwitch();
        EXPECT_EQ(camera->cameraMode, m);
    }
    EXPECT_EQ(gh->currentCamPos, 0);

    auto* leftAnim = cabin->LeftIndicator->GetComponent<Animator>();
    auto* rightAnim = cabin->RightIndicator->GetComponent<Animator>();
    gh->Indicator("Left");
    EXPECT_TRUE(cabin->LeftIndicatorStatus);
    EXPECT_TRUE(leftAnim->enabled());
    EXPECT_TRUE(Same(gh->LeftIndicatorUi->color, kGreen));
    // The two sides exclude each other, so choosing right first switches left off. The flare is
    // also set to zero, because stopping the animator alone could leave it lit in mid-blink.
    gh->Indicator("Right");
    EXPECT_FALSE(cabin->LeftIndicatorStatus);
    EXPECT_FALSE(leftAnim->enabled());
    EXPECT_EQ(cabin->LeftIndicator->GetComponent<LensFlare>()->brightness, 0.0f);
    EXPECT_TRUE(cabin->RightIndicatorStatus);
    EXPECT_TRUE(rightAnim->enabled());
    EXPECT_TRUE(Same(gh->LeftIndicatorUi->color, kWhite));
    // Pressing the side that is already on switches it off.
    gh->Indicator("Right");
    EXPECT_FALSE(cabin->RightIndicatorStatus);
    EXPECT_FALSE(rightAnim->enabled());
    EXPECT_TRUE(Same(gh->RightIndicatorUi->color, kWhite));
    // An unknown side turns neither indicator on.
    gh->Indicator("Up");
    EXPECT_FALSE(cabin->LeftIndicatorStatus || cabin->RightIndicatorStatus);
}

TEST_F(Level, ArrivalZoneFreezesTheBusAndAsksForTheDoor) {
    StartLevel();
    // The first flag decides whether the zone reacts at all; with it off, even a final zone does
    // nothing. The second decides whether the zone counts as the destination.
    struct Case {
        bool live, final;
    } cases[] = {{false, true}, {true, false}, {true, true}};
    for (auto& c : cases) {
        GameObject* zone = Make("Active");
        auto* a = zone->AddComponent<busway::Active>();
        a->disableObj = c.live;
        a->LevelPassed = c.final;
        a->obj = Make("obj", &zone->transform());
        GameObject* marker = Make("marker");
        a->p = {marker};
        // Put back before every case, so that what is found afterwards comes from this zone and
        // not from the one before.
        gh->ReachedLevelPassArea = false;
        gh->InstructionPanel->SetActive(false);
        vehicle->rigid()->SetKinematic(false);
        // The trigger is called directly with a collider of the bus, so the bus does not have to
        // drive into the zone.
        a->OnTriggerEnter(*bus->GetComponentInChildren<Collider>());
        EXPECT_EQ(a->obj->activeSelf(), !c.live);
        EXPECT_EQ(vehicle->rigid()->isKinematic(), c.live);
        EXPECT_EQ(gh->InstructionPanel->activeSelf(), c.live);
        EXPECT_EQ(gh->ReachedLevelPassArea, c.live && c.final);
        // The markers are hidden by a live zone that is not the destination; in the other two
        // cases they stay.
        EXPECT_EQ(marker->activeSelf(), !(c.live && !c.final));
        if (c.live) { EXPECT_EQ(gh->InstructionText->text, "PLEASE OPEN THE DOOR FOR PASSENGERS"); }
    }
}

TEST_F(Level, NextAdvancesCourtesyLevelsUpToTheLastAndCareerOnlyReloads) {
    // Level 8 moves on to 9, and 9 stays as the last one. The event carries the number after the
    // change, so both cases log level 9. Career mode keeps its level and logs nothing.
    struct Case {
        bool courtesy;
        int from, to;
        const char* event;
    } cases[] = {{true, 8, 9, "Courtesy_Level_9_NextLevel"}, {true, 9, 9, "Courtesy_Level_9_NextLevel"}, {false, 4, 4, nullptr}};
    for (auto& c : cases) {
        sdk::AnalyticsService::ResetForTests();
        // The file is removed for each case, so an event from the case before cannot satisfy or
        // spoil the check.
        fs::remove(sdk::AnalyticsService::EventsPath());
        gh->CourtesyMode = c.courtesy;
        SaveData::Instance->currentLevel = c.from;
        SaveLoadManager::SaveGame();
        // Next() may be pressed while time is stopped, so it has to set the scale back to 1
        // itself.
        Time::timeScale = 0.0f;
        gh->Next();
        EXPECT_EQ(Time::timeScale, 1.0f);
        EXPECT_EQ(SaveData::Instance->currentLevel, c.to);
        if (c.event) EXPECT_TRUE(Logged(c.event)) << c.from;
        else EXPECT_TRUE(Events().empty());
    }
}

// Cues as the level plays them, on a sound manager with named clips.
class LevelSound : public Level {
protected:
    void SetUp() override {
        Level::SetUp();
        // Cleared before the new manager is added, so that no pointer from an earlier test is in
        // the way when this one starts.
        busway::SoundManager::Instance = nullptr;
        GameObject* go = Make("SoundManager");
        sm = go->AddComponent<busway::SoundManager>();
        sm->BgAudioSource = Make("Bg", &go->transform())->AddComponent<AudioSource>();
        sm->SfxAudioSource = Make("Sfx", &go->transform())->AddComponent<AudioSource>();
        sm->LevelComplete = Tone("LevelComplete");
        sm->CoinAddingSound = Tone("CoinAddingSound");
        sm->Reverse = Tone("Reverse");
        sm->StartEngine = Tone("StartEngine");
        Frame();
    }
    void TearDown() override {
        Level::TearDown();
        busway::SoundManager::Instance = nullptr;
    }
    // A silent clip of 10000 samples at 1000 Hz lasts ten seconds, so it is still playing when a
    // test asks. The name is what tells the cues apart.
    static ClipRef Tone(const std::string& name) {
        auto c = std::make_shared<AudioClip>();
        c->name = name;
        c->frequency = 1000;
        c->samples.assign(10000, 0.0f);
        return c;
    }
    // Lists the clips of the child objects named "Sounds", which the manager makes for cues with a
    // source of their own. The two fixed sources have other names and are left out; a source
    // without a clip adds an empty string, so it still counts.
    std::vector<std::string> Generated() const {
        std::vector<std::string> out;
        for (Transform* ch : sm->gameObject()->transform().children())
            if (auto* src = ch->gameObject()->GetComponent<AudioSource>(); src && ch->gameObject()->name == "Sounds")
                out.push_back(src->clip ? src->clip->name : "");
        return out;
    }
    busway::SoundManager* sm = nullptr;
};

TEST_F(LevelSound, PassingPlaysTheCompleteAndCoinCuesOnce) {
    vehicle->engineRunning = false;
    gh->StartEngine();
    ASSERT_TRUE(sm->SfxAudioSource->clip);
    EXPECT_EQ(sm->SfxAudioSource->clip->name, "StartEngine");
    gh->LevelPassed();
    // The complete cue replaces the engine clip in the shared effects source, while the coin cue
    // gets its own object. That way both can sound together.
    EXPECT_EQ(sm->SfxAudioSource->clip->name, "LevelComplete");
    EXPECT_TRUE(sm->SfxAudioSource->isPlaying());
    EXPECT_EQ(Generated(), (std::vector<std::string>{"CoinAddingSound"}));
    gh->LevelPassed();
    EXPECT_EQ(Generated().size(), 1u);
}

TEST_F(LevelSound, ReversingSoundPausesWithTheLevelAndGoesWhenLeaving) {
    // This cue has its own object, which the manager keeps in ReverseSound; pausing and resuming
    // must reach it there.
    sm->PlayandGenerateSound(busway::SoundType::Reverse);
    ASSERT_TRUE(sm->ReverseSound);
    auto* src = sm->ReverseSound->GetComponent<AudioSource>();
    EXPECT_TRUE(src->isPlaying());
    gh->PauseGame();
    EXPECT_FALSE(src->isPlaying());
    gh->ResumeGame();
    EXPECT_TRUE(src->isPlaying());
    gh->Restart();
    // The sound object goes away in the next frame, after which the reference reads as false.
    Frame();
    EXPECT_FALSE(sm->ReverseSound);
    EXPECT_TRUE(Logged("Route_0_Restarted"));
}

}  // namespace
