#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/math/Math.h"

namespace engine {
class Text;
class Image;
class Animator;
class VehiclePedal;
class DashboardGearButton;
class VehicleController;
}  // namespace engine

namespace busway {

class myController;
class PassengerAI;

// Byte colour, as the engine button animation computes it.
struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

// The level controller of a driving scene, and the HUD controls of its bus.
class GameHandler : public engine::Component {
public:
    using Object = engine::Ref<engine::GameObject>;
    using TextRef = engine::Ref<engine::Text>;
    using ImageRef = engine::Ref<engine::Image>;
    using AnimatorRef = engine::Ref<engine::Animator>;

    // Shared level state
    Object currentBus;
    engine::Ref<myController> currentBusController;
    bool doorOpen = false;
    std::vector<engine::Ref<PassengerAI>> passenger;
    static inline engine::Ref<GameHandler> Instance;

    // HUD references and HUD state
    Object GameplayPanel;
    Object WheelInput;
    Object EngineBtn;
    Color32 color;
    Object InstructionPanel;
    TextRef InstructionText;
    Object Singal, Red, Green, Yellow;
    Object PassengerListPanel;
    int currentCamPos = 0;
    bool wheelOpen = true;
    bool passengerInfoOpen = false;
    AnimatorRef wheelAnim, PassengerInfoAnim;
    Object CLusterControl;
    Object ClusterControlGreenIcon;
    bool clusterControlEnabled = false;
    int clusterControlSpeed = 80;
    TextRef CLustrolCOntrolSpeedText;
    std::vector<Object> ClusterControlBtns;
    engine::Ref<engine::VehiclePedal> GasBtn, BreakBtn;
    Object FuelArea, EngineArea;
    TextRef FuelAmmount;
    bool ReachedLevelPassArea = false;
    Object LevelPassPanel, PausePanel, FuelStationPanel, FuelEndPanel, LoadingScrenPanel, LevelFailedPanel, ActivityPanel;
    bool passed = false, failed = false;
    bool startTrackingSpeed = false;
    bool speedLimitExceded = false;
    int currentSpeedLimit = 0;
    Object currentPoliceStop;
    Object speedLimitUi;
    TextRef SpeedLimitTxt;
    ImageRef SteerControlImg, ButtonControlImg, TiltControlImg;
    ImageRef LeftIndicatorUi, RightIndicatorUi;
    TextRef LevelRewardTxt, LevelTimeTxt, TotalLevelBonusTxt;
    float GameTime = 0.0f;
    engine::Ref<engine::DashboardGearButton> Gear;
    Object BusCheckPanel;
    Object RoutePanel;
    bool countTime = true;
    bool activityArea = false;
    Object Leaves;
    TextRef signalTime;
    Object currentBusStop;
    int ii = 0;
    int count = 2;
    Object SteerControlGp, ArrowControlGp, TiltControlGp;
    int currentcontrol = 0;
    bool CourtesyMode = false;
    Object camChangeBtn;

    // Level operations
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void HideLoadingScreen();
    void ActivityCompleted();
    void ActiveAgain();
    void LevelFailed();
    void LevelPassed();
    void WatchVideoForDoubleReward();
    void DoubleReward();
    void PauseGame();
    void ResumeGame();
    void Home();
    void Next();
    void Restart();
    void GiveInstruction(const std::string& s, bool a);
    void CloseInstructionPanel();

    // HUD bus controls
    void StartEngine();
    engine::Routine ChangeEngineStatus(bool a);
    void Door();
    void AutomaticDoor();
    void AutomaticDoorClose();
    engine::Routine automaticDoorClose();
    void StartMoving();
    engine::Routine moving();
    engine::Routine moving2();
    void ClosePassengerList();
    engine::Routine closePanelwithDelay(Object panel, float d);
    void Indicator(const std::string& p);
    void Horn();
    void Horn2();
    void Wheel();
    void PasengerInfo();
    void EnableClusterCOntrol();
    void ChangeClusterControlSpeed(int v);
    engine::Routine HideClusterControlHud();
    void ChangeControlType(const std::string& i);
    void ChangeControlGp();
    void CamSwitch();
    void SwitchCam();
    void ShiftCamera();

    // One passenger sent along the bus's boarding route (exitRoute false) or exit route, with
    // the seat of the same index. Served by the passengers; unset, the passenger stays put.
    engine::Signal<void(const engine::Ref<PassengerAI>& p, myController& bus, int index, bool exitRoute)> SendPassenger;
    // Tells the career activity stop the bus stands in that its passengers are leaving.
    engine::Signal<void(engine::GameObject& stop)> TellActivityStop;

    // The level tag of the analytics events: "Courtesy_Level_<n>" or "Route_<n>".
    std::string LevelTag() const;
    // Whole seconds as hh:mm:ss, the hours taken modulo a day.
    static std::string FormatLevelTime(float seconds);

private:
    engine::Routine StartRoutine();
    engine::Routine AutomaticDoorRoutine();
    engine::VehicleController* Vehicle() const;
    engine::Coroutine hideTimer_ = 0;
    void HoldUnderAds();
    void BackPressed();
    bool adHold_ = false;
    float heldTimeScale_ = 1.0f;
};

}  // namespace busway
