/*
 * Runs a driving level from its loading screen to a pass or a fail, and answers the buttons of its
 * HUD. Start waits briefly, looks up the bus controller and applies the saved control type; Update
 * then keeps the clock, the fuel display and the speed check going. Door changes cameras and
 * schedules StartMoving, which sends passengers on or off one at a time through SendPassenger. The
 * passed and failed flags let a level end once. Pause and full-screen ads share Time::timeScale,
 * so Home, Next and Restart set it back to 1.
 */
#include "game/level/GameHandler.h"

#include <cmath>
#include <cstdio>

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAnimation.h"
#include "engine/vehicle/VehicleCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleControls.h"
#include "engine/vehicle/VehicleSettings.h"
#include "game/audio/SoundManager.h"
#include "game/level/WheelInputSystem.h"
#include "game/level/myController.h"
#include "game/modes/CareerMap.h"
#include "game/services/AdsManager.h"
#include "game/services/Analytics.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoadManager.h"

namespace busway {

using engine::Color;
using engine::GameObject;
using engine::Seconds;
using engine::NextFrame;
using engine::Time;

namespace {

const Color kGreen{0, 1, 0, 1};
const Color kWhite{1, 1, 1, 1};
const Color kRed{1, 0, 0, 1};

// Scene references are optional: an unset one is skipped, so callers show and hide panels without
// testing them first.
void Show(const engine::Ref<GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

void Sfx(SoundType t) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySingleSFX(t);
}

void Generate(SoundType t) {
    if (SoundManager::Instance) SoundManager::Instance->PlayandGenerateSound(t);
}

AdsManager* Ads() { return AdsManager::Instance.get(); }

void HideBothBanners() {
    if (auto* ads = Ads()) {
        ads->HideTopBanner();
        ads->HideMediumRectBanner();
    }
}

void InterstitialThenBanner() {
    if (auto* ads = Ads()) {
        ads->ShowInterstitial();
        ads->ShowTopBanner();
    }
}

// SwitchCam deactivates this camera's object and ShiftCamera looks it up again to bring it back,
// so the search has to reach inactive objects too.
engine::VehicleCamera* DrivingCamera() { return engine::FindObjectOfType<engine::VehicleCamera>(true); }

GameObject* ReverseSoundObject() {
    return SoundManager::Instance ? SoundManager::Instance->ReverseSound.get() : nullptr;
}

void DestroyReverseSound() {
    if (auto* r = ReverseSoundObject()) engine::Destroy(r);
}

Color Scaled(std::uint8_t r, std::uint8_t g) { return Color{r / 255.0f, g / 255.0f, 0.0f, 1.0f}; }

// The object itself is searched before its children, so a component on the root wins. A null
// object gives null, which spares the callers a test.
template <class T> T* OnOrBelow(GameObject* o) {
    if (!o) return nullptr;
    if (auto* c = o->GetComponent<T>()) return c;
    return o->GetComponentInChildren<T>(true);
}

// One side's blinker: flare, blinking animator.
void SetBlinker(GameObject* side, bool on) {
    if (auto* anim = OnOrBelow<engine::Animator>(side)) anim->SetEnabled(on);
    // An animator stopped in mid-blink can leave the flare lit, so switching off also sets its
    // brightness to zero. Switching on leaves the brightness to the animator.
    if (!on)
        if (auto* flare = OnOrBelow<engine::LensFlare>(side)) flare->brightness = 0.0f;
}

void HideDoorHint() {
    auto* wheel = WheelInputSystem::Instance.get();
    if (!wheel) return;
    auto idx = size_t(wheeloption::Door);
    if (idx >= wheel->wheelOptions.size()) return;
    GameObject* item = wheel->wheelOptions[idx].Item.get();
    // The hint is the second child of the door's wheel entry; an entry with fewer than two
    // children has nothing to hide.
    if (item && item->transform().childCount() > 1) item->transform().GetChild(1)->gameObject()->SetActive(false);
}

}  // namespace

engine::VehicleController* GameHandler::Vehicle() const { return engine::VehicleController::activePlayerVehicle.get(); }

std::string GameHandler::FormatLevelTime(float seconds) {
    // Fractions are dropped, and negative or NaN input counts as zero. For example 3725.9 becomes
    // 3725, giving h = 1, m = 62 % 60 = 2 and s = 5, so "01:02:05"; 90000 is 25 hours and shows as
    // "01:00:00".
    long long whole = seconds > 0 ? (long long)std::floor(seconds) : 0;
    long long h = (whole / 3600) % 24, m = (whole / 60) % 60, s = whole % 60;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", h, m, s);
    return buf;
}

std::string GameHandler::LevelTag() const {
    if (CourtesyMode) return "Courtesy_Level_" + std::to_string(SaveData::Instance->currentLevel);
    return "Route_" + std::to_string(SaveData::Instance->sat2);
}

// ---- life cycle ----

// Registered as soon as the scene builds it, so components starting before it find it.
void GameHandler::Awake() {
    if (!Instance) Instance = this;
}

void GameHandler::Start() {
    if (!Instance) Instance = this;
    StartCoroutine(StartRoutine());
}

engine::Routine GameHandler::StartRoutine() {
    co_await Seconds{0.2f};
    // The lookup happens once, after the wait, so currentBus has to be set by then for its
    // controller to be found here.
    if (currentBus) currentBusController = currentBus->GetComponent<myController>();
    if (SoundManager::Instance) SoundManager::Instance->PlayMusicLoop(SoundType::GamePlayMusic);
    // Runs about 2.2 seconds after Start: the 0.2 waited above plus these 2. The starting cut
    // scene depends on it, because HideLoadingScreen is what shows it.
    Invoke(&GameHandler::HideLoadingScreen, 2.0f);
    ChangeControlType(SaveData::Instance->CurrentControlType);
    HideBothBanners();
}

void GameHandler::HideLoadingScreen() {
    Show(LoadingScrenPanel, false);
    if (auto* sm = SoundManager::Instance.get(); sm && sm->BgAudioSource) {
        sm->BgAudioSource->clip = sm->GamePlayMusic;
        sm->BgAudioSource->Play();
        sm->BgAudioSource->volume = sm->BgGamePlayVolume;
    }
    if (currentBusController) Show(currentBusController->StartingCutScene, true);
}

// A full-screen ad takes the screen as another app would on a phone: the level, its clocks and
// countdowns hold under it and go on when it closes.
void GameHandler::HoldUnderAds() {
    bool covered = AdsManager::FullScreenShowing();
    // Only a change of state goes further. The scale is saved on the first covered frame and
    // restored on the first clear one; saving it on each covered frame would replace the kept
    // value with the 0 set here.
    if (covered == adHold_) return;
    adHold_ = covered;
    if (covered) {
        heldTimeScale_ = Time::timeScale;
        Time::timeScale = 0.0f;
    } else {
        Time::timeScale = heldTimeScale_;
    }
}

// Leaving a level runs at full speed, even if an ad still covered it.
void GameHandler::OnDestroy() {
    if (adHold_) Time::timeScale = 1.0f;
}

// The desktop's Escape and a phone's back key pause the drive, and resume it from the pause
// panel. An ad on screen, the end panels and the loading panel keep the key to themselves.
void GameHandler::BackPressed() {
    if (AdsManager::FullScreenShowing() || passed || failed) return;
    if (LoadingScrenPanel && LoadingScrenPanel->activeSelf()) return;
    if (PausePanel && PausePanel->activeSelf()) ResumeGame();
    else PauseGame();
}

void GameHandler::Update() {
    HoldUnderAds();
    if (engine::Input::GetKeyDown(engine::Key::Escape) || engine::Input::GetKeyDown(engine::Key::AcBack)) BackPressed();
    if (countTime) GameTime += Time::deltaTime;
    auto* v = Vehicle();
    if (!v) return;
    // The fuel display, the area switch and the empty-tank check wait until the loading panel is
    // hidden. The speed check further down does not.
    if (LoadingScrenPanel && !LoadingScrenPanel->activeSelf()) {
        if (FuelAmmount) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.0f", double(v->fuelTank));
            FuelAmmount->text = buf;
        }
        bool moving = v->speed > 1.0f;
        Show(EngineArea, !moving);
        Show(FuelArea, moving);
        // This does not set failed, so it repeats on each frame while the tank stays under 0.1. An
        // engine switched on again by ChangeEngineStatus is therefore stopped on the next pass.
        if (v->fuelTank < 0.1f && !failed) {
            v->engineRunning = false;
            v->canControl = false;
            Show(FuelEndPanel, true);
        }
    }
    // Fires once per arming: clearing startTrackingSpeed keeps the same offence from being
    // reported on each following frame, and it must be set again before another can count.
    if (startTrackingSpeed && v->speed > float(currentSpeedLimit)) {
        speedLimitExceded = true;
        Show(currentPoliceStop, true);
        startTrackingSpeed = false;
    }
}

// ---- level operations ----

void GameHandler::ActivityCompleted() {
    countTime = false;
    activityArea = false;
    Show(ActivityPanel, true);
    Show(GameplayPanel, true);
    Sfx(SoundType::LevelComplete);
    InterstitialThenBanner();
}

// Undoes the stop made for an activity: the clock runs again, the bus body returns to physics and
// the banners go away.
void GameHandler::ActiveAgain() {
    countTime = true;
    if (auto* v = Vehicle())
        if (auto* rb = v->rigid()) rb->SetKinematic(false);
    HideBothBanners();
}

void GameHandler::LevelFailed() {
    // The first result stands. A level already passed cannot fail afterwards, and a second failure
    // changes nothing.
    if (failed || passed) return;
    countTime = false;
    Show(LevelFailedPanel, true);
    failed = true;
}

void GameHandler::LevelPassed() {
    // A level pays once, and never over its fail panel.
    if (passed || failed) return;
    countTime = false;
    passed = true;
    Show(LevelPassPanel, true);
    if (LevelTimeTxt) LevelTimeTxt->text = FormatLevelTime(GameTime);
    auto& save = *SaveData::Instance;
    std::string reward = std::to_string(save.routeReward);
    if (LevelRewardTxt) LevelRewardTxt->text = reward;
    if (TotalLevelBonusTxt) TotalLevelBonusTxt->text = reward;
    save.UserCoins = AddCoins(save.UserCoins, save.routeReward);
    SaveLoadManager::SaveGame();
    Sfx(SoundType::LevelComplete);
    Generate(SoundType::CoinAdd);
    auto& rec = *SaveData::Instance;
    if (rec.currentMode == "Courtesy") {
        Analytics::LogEvent("Courtesy_Level_" + std::to_string(rec.currentLevel) + "_Completed");
        // Unlocks at most one level per pass, and replaying an old level unlocks nothing. With
        // currentLevel 0 and 1 unlocked, 1 < 2 raises it to 2; passing level 0 again finds 2 < 2
        // false.
        if (rec.courtesyLevelUnlocked < rec.currentLevel + 2) rec.courtesyLevelUnlocked += 1;
        SaveLoadManager::SaveGame();
    } else {
        Analytics::LogEvent("Route_" + std::to_string(rec.sat2) + "_Completed");
    }
    InterstitialThenBanner();
}

void GameHandler::WatchVideoForDoubleReward() {
    if (auto* ads = Ads()) {
        // The video's callback may arrive after the level has gone, so it holds a Ref and tests it
        // instead of capturing a bare this.
        engine::Ref<GameHandler> self(this);
        ads->ShowRewardedVideo([self] {
            if (self) self->DoubleReward();
        });
    }
}

void GameHandler::DoubleReward() {
    auto& save = *SaveData::Instance;
    // LevelPassed has already paid the reward once, so only one more is added below while the
    // texts show the total. For a reward of 500 they read 1000 and 500 coins are added. The 2LL
    // keeps the doubling from overflowing an int.
    std::string doubled = std::to_string(2LL * save.routeReward);
    if (TotalLevelBonusTxt) TotalLevelBonusTxt->text = doubled;
    if (LevelRewardTxt) LevelRewardTxt->text = doubled;
    save.UserCoins = AddCoins(save.UserCoins, save.routeReward);
    SaveLoadManager::SaveGame();
}

void GameHandler::PauseGame() {
    // Time stops before the interstitial is requested, so HoldUnderAds saves a scale of 0 and the
    // level is still paused when the ad closes.
    Time::timeScale = 0.0f;
    Show(PausePanel, true);
    if (auto* r = ReverseSoundObject())
        if (auto* src = r->GetComponent<engine::AudioSource>()) src->Pause();
    Analytics::LogEvent(LevelTag() + "_Paused");
    InterstitialThenBanner();
}

void GameHandler::ResumeGame() {
    Time::timeScale = 1.0f;
    Show(PausePanel, false);
    if (auto* r = ReverseSoundObject())
        if (auto* src = r->GetComponent<engine::AudioSource>()) src->Play();
    HideBothBanners();
    Analytics::LogEvent(LevelTag() + "_Resumed");
}

void GameHandler::Home() {
    engine::SceneManager::LoadScene("MainMenu");
    // Leaving from the pause panel happens with the scale at 0. It is shared by all scenes, so
    // without this line the next one would start frozen.
    Time::timeScale = 1.0f;
    DestroyReverseSound();
    Analytics::LogEvent(LevelTag() + "_BackToMainMenu");
}

void GameHandler::Next() {
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name);
    Time::timeScale = 1.0f;
    DestroyReverseSound();
    if (CourtesyMode) {
        SaveData::Instance->currentLevel += 1;
        SaveLoadManager::SaveGame();
        SaveLoadManager::LoadGame();
        // The last level has index count - 1. With 10 levels, finishing level 9 gives 10, which is
        // pulled back to 9 and saved again, so the last level is played once more.
        if (SaveData::Instance->currentLevel > TheCareerMap().CourtesyLevelCount() - 1) {
            SaveData::Instance->currentLevel = TheCareerMap().CourtesyLevelCount() - 1;
            SaveLoadManager::SaveGame();
        }
    }
    HideBothBanners();
    if (CourtesyMode) Analytics::LogEvent("Courtesy_Level_" + std::to_string(SaveData::Instance->currentLevel) + "_NextLevel");
}

void GameHandler::Restart() {
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name);
    Time::timeScale = 1.0f;
    DestroyReverseSound();
    HideBothBanners();
    Analytics::LogEvent(LevelTag() + "_Restarted");
}

void GameHandler::GiveInstruction(const std::string& s, bool a) {
    Show(InstructionPanel, true);
    if (InstructionText) InstructionText->text = s;
    // Without the flag the panel stays up until CloseInstructionPanel is called or the door opens.
    if (a) Invoke(&GameHandler::CloseInstructionPanel, 3.0f);
}

void GameHandler::CloseInstructionPanel() { Show(InstructionPanel, false); }

// ---- engine ----

void GameHandler::StartEngine() {
    auto* v = Vehicle();
    bool running = v && v->engineRunning;
    if (EngineBtn)
        if (auto* anim = EngineBtn->GetComponent<engine::UIAnimation>()) {
            // Switching it off first means an animation still enabled from an earlier press is
            // enabled afresh.
            anim->SetEnabled(false);
            anim->SetEnabled(true);
        }
    if (running) {
        StartCoroutine(ChangeEngineStatus(false));
    } else {
        StartCoroutine(ChangeEngineStatus(true));
        Sfx(SoundType::EngineStart);
    }
}

engine::Routine GameHandler::ChangeEngineStatus(bool a) {
    engine::Image* lamp = nullptr;
    engine::Image* ring = nullptr;
    engine::Text* label = nullptr;
    // The button's second child must hold the lamp, the ring and the label, in that order. With
    // fewer children the three stay null, and the routine still waits and then switches the
    // engine.
    if (EngineBtn && EngineBtn->transform().childCount() > 1) {
        engine::Transform* face = EngineBtn->transform().GetChild(1);
        if (face->childCount() > 2) {
            lamp = face->GetChild(0)->gameObject()->GetComponent<engine::Image>();
            ring = face->GetChild(1)->gameObject()->GetComponent<engine::Image>();
            label = face->GetChild(2)->gameObject()->GetComponent<engine::Text>();
        }
    }
    // The routine is suspended between frames, and the button may be destroyed meanwhile, so the
    // widgets are held as Refs and tested at each use.
    engine::Ref<engine::Image> lampRef(lamp), ringRef(ring);
    engine::Ref<engine::Text> labelRef(label);
    float t = 0.0f;
    // Lasts about one second of game time and stands still while the time scale is 0. The ring
    // fills from 0 to 1 for a start and empties for a stop.
    while (t < 1.0f) {
        t += Time::deltaTime;
        if (ringRef) ringRef->fillAmount = a ? t : 1.0f - t;
        int k = int(std::floor(255.0f * t));
        // Both channels wrap at a byte. At t = 0.5, k is 127, so A is (5 - 127) & 0xff = 134 and B
        // is 127. A counts down from 5 to 0 and goes on from 255, while B counts up.
        auto A = std::uint8_t((5 - k) & 0xff), B = std::uint8_t(k & 0xff);
        color = Color32{A, B, 0, 255};
        Color ab = Scaled(A, B), ba = Scaled(B, A);
        if (ringRef) ringRef->color = a ? ab : ba;
        if (lampRef) lampRef->color = a ? ba : ab;
        if (labelRef) labelRef->color = a ? ba : ab;
        co_await NextFrame{};
    }
    // The last step can carry t past 1, where the channels wrap again, so the final colours are
    // set outright instead of being left to the loop.
    if (ringRef) ringRef->color = a ? kGreen : kRed;
    if (lampRef) lampRef->color = a ? kRed : kGreen;
    if (labelRef) {
        labelRef->color = a ? kRed : kGreen;
        labelRef->text = a ? "STOP" : "Start";
    }
    // The vehicle changes only after the animation, so StartEngine reads the old engineRunning
    // value until then.
    if (auto* v = Vehicle()) {
        v->canControl = a;
        v->engineRunning = a;
    }
}

// ---- door and boarding ----

void GameHandler::Door() {
    auto* bus = currentBusController.get();
    // One button serves both directions. Closing is possible at any speed and returns early; the
    // driving camera comes back a second later through ShiftCamera.
    if (doorOpen) {
        doorOpen = false;
        if (bus) {
            bus->CloseDoor();
            bus->StartCoroutine(bus->wait(-0.01f));
        }
        Invoke(&GameHandler::ShiftCamera, 1.0f);
        Generate(SoundType::CloseDoor);
        if (WheelInputSystem::Instance) WheelInputSystem::Instance->Diactivate(wheeloption::Door);
        Show(GameplayPanel, true);
        Show(camChangeBtn, true);
        return;
    }
    auto* v = Vehicle();
    // Opening needs an active vehicle slower than 5. Testing the negation also refuses a NaN
    // speed.
    if (!v || !(v->speed < 5.0f)) return;
    doorOpen = true;
    if (bus) {
        bus->OpenDoor();
        bus->StartCoroutine(bus->wait(bus->downValue));
    }
    // StartMoving reads activityArea again when it fires, and that decides between boarding and
    // letting off; here the flag only sets the delay.
    Invoke(&GameHandler::StartMoving, activityArea ? 1.5f : 3.0f);
    SwitchCam();
    if (currentBus)
        if (auto* vc = currentBus->GetComponent<engine::VehicleController>())
            if (auto* rb = vc->rigid()) rb->SetKinematic(false);
    if (WheelInputSystem::Instance) WheelInputSystem::Instance->Active(wheeloption::Door);
    Show(GameplayPanel, false);
    Show(InstructionPanel, false);
    Generate(SoundType::OpenDoor);
    // In the finishing area the opened door is what completes the level. LevelPassed has its own
    // guard, so opening the door again there does not pay twice.
    if (ReachedLevelPassArea) Invoke(&GameHandler::LevelPassed, 1.5f);
}

void GameHandler::AutomaticDoor() { StartCoroutine(AutomaticDoorRoutine()); }

engine::Routine GameHandler::AutomaticDoorRoutine() {
    co_await Seconds{5.0f};
    // The driver may have used the door during the wait. Door is a toggle, so calling it without
    // this test could close a door that was just opened.
    if (!doorOpen) {
        HideDoorHint();
        Door();
    }
}

void GameHandler::AutomaticDoorClose() { StartCoroutine(automaticDoorClose()); }

engine::Routine GameHandler::automaticDoorClose() {
    co_await Seconds{5.0f};
    // The same test the other way round: a door already closed by hand must not be opened again.
    if (doorOpen) {
        HideDoorHint();
        Door();
    }
}

void GameHandler::StartMoving() {
    if (!activityArea) {
        StartCoroutine(moving());
    } else {
        StartCoroutine(moving2());
        if (currentBusStop) TellActivityStop.Emit(*currentBusStop);
    }
}

engine::Routine GameHandler::moving() {
    // Passengers beyond the bus's seats stay at the stop, so the cabin counts only those aboard.
    if (auto* bus = currentBusController.get(); bus && passenger.size() > bus->sittingPos.size())
        passenger.resize(bus->sittingPos.size());
    // The size is read on each round and the bus is fetched anew, since both can change during the
    // wait. Passenger i takes seat i: with 12 passengers and 10 seats the list is cut to 10,
    // indices 0 to 9.
    for (size_t i = 0; i < passenger.size(); ++i) {
        auto* bus = currentBusController.get();
        // A passenger without a seat of its own stays at the stop.
        if (!bus || i >= bus->sittingPos.size()) continue;
        SendPassenger.Emit(passenger[i], *bus, int(i), false);
        // Spaces the passengers out, so the next one is sent 1.5 seconds after this one.
        co_await Seconds{1.5f};
        if (auto* b = currentBusController.get()) Show(b->ArrowCanvas, true);
    }
}

engine::Routine GameHandler::moving2() {
    // ii and count are members and carry over between stops. The first stop lets off passengers 0
    // and 1 and leaves count at 4, so the next one handles 2 and 3.
    while (ii < count) {
        auto* bus = currentBusController.get();
        size_t i = size_t(ii);
        // Fewer passengers than this stop lets off: the missing ones are skipped.
        if (i >= passenger.size() || !bus || i >= bus->sittingPos.size()) {
            // The index has to advance before continue, or the loop would spin forever on the same
            // missing passenger without reaching a wait.
            ii += 1;
            continue;
        }
        SendPassenger.Emit(passenger[i], *bus, ii, true);
        co_await Seconds{1.5f};
        if (auto* b = currentBusController.get()) Show(b->ArrowCanvas, true);
        ii += 1;
    }
    count += 2;
}

void GameHandler::ClosePassengerList() {
    StartCoroutine(closePanelwithDelay(PassengerListPanel, 1.0f));
    Sfx(SoundType::JourneyStarted);
    StartCoroutine(automaticDoorClose());
}

// The panel is taken by value so that the routine keeps its own reference through the wait; a
// reference to the caller's variable could dangle.
engine::Routine GameHandler::closePanelwithDelay(Object panel, float d) {
    co_await Seconds{d};
    Show(panel, false);
}

// ---- indicators, horns, wheel ----

void GameHandler::Indicator(const std::string& p) {
    auto* bus = currentBusController.get();
    // Only the exact words "Left" and "Right" are accepted; other text changes nothing.
    if (!bus || (p != "Left" && p != "Right")) return;
    bool left = p == "Left";
    // These references name the pressed side and the opposite one, so a single body serves both
    // buttons.
    bool& mine = left ? bus->LeftIndicatorStatus : bus->RightIndicatorStatus;
    bool& other = left ? bus->RightIndicatorStatus : bus->LeftIndicatorStatus;
    GameObject* mineObj = (left ? bus->LeftIndicator : bus->RightIndicator).get();
    GameObject* otherObj = (left ? bus->RightIndicator : bus->LeftIndicator).get();
    ImageRef& mineUi = left ? LeftIndicatorUi : RightIndicatorUi;
    ImageRef& otherUi = left ? RightIndicatorUi : LeftIndicatorUi;
    if (mine) {
        SetBlinker(mineObj, false);
        mine = false;
        if (mineUi) mineUi->color = kWhite;
    } else {
        // The two sides are never left on together: with the right one blinking, pressing left
        // turns it off, whitens its icon and then starts the left one.
        other = false;
        SetBlinker(otherObj, false);
        SetBlinker(mineObj, true);
        mine = true;
        if (mineUi) mineUi->color = kGreen;
        if (otherUi) otherUi->color = kWhite;
    }
}

void GameHandler::Horn() { Sfx(SoundType::Horn2); }
void GameHandler::Horn2() { Sfx(SoundType::Horn1); }

void GameHandler::Wheel() {
    // wheelOpen starts true, so the first press sends "Close". The flag flips even without an
    // animator.
    if (wheelAnim) wheelAnim->SetTrigger(wheelOpen ? "Close" : "Open");
    wheelOpen = !wheelOpen;
}

void GameHandler::PasengerInfo() {
    if (PassengerInfoAnim) PassengerInfoAnim->SetTrigger(passengerInfoOpen ? "Close" : "Open");
    passengerInfoOpen = !passengerInfoOpen;
}

// ---- cruise control ----

void GameHandler::EnableClusterCOntrol() {
    auto* v = Vehicle();
    // Cruise control cannot be switched in either direction while the engine is off.
    if (!v || !v->engineRunning) return;
    if (!clusterControlEnabled) {
        Show(CLusterControl, false);
        // Works by lowering the vehicle's top speed to the chosen value.
        v->maxspeed = float(clusterControlSpeed);
        clusterControlEnabled = true;
        Show(ClusterControlGreenIcon, true);
        for (auto& b : ClusterControlBtns) Show(b, true);
        if (CLustrolCOntrolSpeedText) {
            CLustrolCOntrolSpeedText->gameObject()->SetActive(true);
            CLustrolCOntrolSpeedText->text = std::to_string(clusterControlSpeed);
        }
        hideTimer_ = StartCoroutine(HideClusterControlHud());
    } else {
        // Switching off sets the limit to a fixed 220, whatever it was before cruise control came
        // on.
        v->maxspeed = 220.0f;
        clusterControlEnabled = false;
        Show(CLusterControl, true);
        Show(ClusterControlGreenIcon, false);
        if (CLustrolCOntrolSpeedText) CLustrolCOntrolSpeedText->gameObject()->SetActive(false);
        if (GasBtn) GasBtn->pressing = false;
        for (auto& b : ClusterControlBtns) Show(b, false);
    }
}

void GameHandler::ChangeClusterControlSpeed(int v) {
    clusterControlSpeed += v;
    // Keeps the speed within 80 to 120: at 115 a step of 10 gives 125, cut to 120.
    if (clusterControlSpeed > 120) clusterControlSpeed = 120;
    if (clusterControlSpeed < 80) clusterControlSpeed = 80;
    if (auto* veh = Vehicle()) veh->maxspeed = float(clusterControlSpeed);
    if (CLustrolCOntrolSpeedText) CLustrolCOntrolSpeedText->text = std::to_string(clusterControlSpeed);
    // Each change restarts the 15 seconds, so the buttons stay up while the driver is still
    // adjusting.
    if (hideTimer_) StopCoroutine(hideTimer_);
    hideTimer_ = StartCoroutine(HideClusterControlHud());
}

engine::Routine GameHandler::HideClusterControlHud() {
    co_await Seconds{15.0f};
    // Only the widgets change here: clusterControlEnabled and the speed limit stay, so the next
    // call to EnableClusterCOntrol switches cruise control off.
    for (auto& b : ClusterControlBtns) Show(b, false);
    Show(CLusterControl, true);
}

// ---- control type and cameras ----

void GameHandler::ChangeControlType(const std::string& i) {
    struct Row {
        const char* name;
        int mode;
        int index;
    };
    // The engine's mode and the HUD index differ: "SteeringControl" is mode 2 but index 1. The
    // icon and group arrays below must follow the index order.
    static const Row rows[] = {{"ButtonControl", 0, 0}, {"SteeringControl", 2, 1}, {"Gyro", 1, 2}};
    for (const Row& r : rows) {
        if (i != r.name) continue;
        engine::VehicleSettings::mobileController = r.mode;
        ImageRef icons[] = {ButtonControlImg, SteerControlImg, TiltControlImg};
        Object groups[] = {ArrowControlGp, SteerControlGp, TiltControlGp};
        for (int k = 0; k < 3; ++k) {
            if (icons[k]) icons[k]->color = k == r.index ? kGreen : kWhite;
            Show(groups[k], k == r.index);
        }
        currentcontrol = r.index;
    }
    SaveData::Instance->CurrentControlType = i;
    SaveLoadManager::SaveGame();
}

void GameHandler::ChangeControlGp() {
    currentcontrol = currentcontrol + 1 >= 3 ? 0 : currentcontrol + 1;
    // The order must match the index column in ChangeControlType, which writes currentcontrol
    // back; otherwise the cycle would skip or repeat a type.
    static const char* names[] = {"ButtonControl", "SteeringControl", "Gyro"};
    ChangeControlType(names[currentcontrol]);
}

void GameHandler::CamSwitch() {
    auto* cam = DrivingCamera();
    // Cycles through camera modes 1, 5 and 0. currentCamPos moves on even when no camera is found.
    switch (currentCamPos) {
        case 0:
            if (cam) cam->cameraMode = 1;
            currentCamPos = 1;
            break;
        case 1:
            if (cam) cam->cameraMode = 5;
            currentCamPos = 2;
            break;
        case 2:
            if (cam) cam->cameraMode = 0;
            currentCamPos = 0;
            break;
        default:
            break;
    }
}

void GameHandler::SwitchCam() {
    if (auto* cam = DrivingCamera()) cam->gameObject()->SetActive(false);
    if (currentBusController) Show(currentBusController->PassengerCam, true);
}

void GameHandler::ShiftCamera() {
    if (auto* cam = DrivingCamera()) cam->gameObject()->SetActive(true);
    if (currentBusController) Show(currentBusController->PassengerCam, false);
}

}  // namespace busway
