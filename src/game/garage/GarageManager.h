#pragma once
// The garage of the main menu: browse the catalogue, buy buses, and paint, re-rim, wrap and
// upgrade the owned ones. Everything chosen or bought lives in the bus's record in the save.
// Sits on the main menu controller's object, whose coins, click cue and coin panel it borrows.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Math.h"
#include "game/garage/BusData.h"

namespace engine {
class Camera;
class Texture;
class Image;
class Text;
}  // namespace engine

namespace busway {

class BusDataS;
class InputController;
class MainMenuManager;

class GarageManager : public engine::Component {
public:
    // Record layout: paints, rim sets and wraps a bus's record has room for.
    static constexpr int kPaints = 13;
    static constexpr int kRims = 7;
    static constexpr int kWraps = 2;
    static constexpr int kNoPaint = 13;
    static constexpr int kNoRims = 8;
    static constexpr int kItemPrice = 1000;
    static constexpr int kUpgradePrice = 500;
    static constexpr float kUpgradeStep = 0.2f;

    std::vector<BusData> buses;
    int currentBus = 0;

    engine::Ref<engine::GameObject> BuyBtn, UpgradeBtnSpec;
    engine::Ref<engine::Text> busPrice;
    engine::Ref<engine::GameObject> NextBtn, PreBtn;
    engine::Ref<engine::GameObject> PaintBtn, RimBtn, WrapBtn, UpgradeBtn;  // child 0: highlight

    engine::Ref<engine::GameObject> PaintsOptions, RimsOptions, WrapsOptions;
    std::vector<engine::Ref<engine::GameObject>> PaintsBtns;  // child 0 of child 0: lock; child 1: marker
    std::vector<engine::Ref<engine::GameObject>> RimsBtns;    // child 1: lock badge
    std::vector<engine::Ref<engine::GameObject>> WrapsBtns;   // child 1: lock icon
    std::vector<engine::Ref<engine::GameObject>> sparkParticleObjects;
    engine::Ref<engine::GameObject> RimCamAngle;
    engine::Ref<InputController> inputController;
    engine::Ref<engine::Camera> mainCam;
    engine::Ref<engine::GameObject> UpgradationSideBar;
    engine::Ref<engine::GameObject> EngineUpgradePanel, AccerlationUpgradePanel, HandlingUpgradePanel, BrakeUpgradePanel;
    engine::Ref<engine::Text> BrakePer, EnginePer, HandlingPer, AccerlationPer;
    engine::Ref<engine::Image> EngineVaue, BrakeValue, HandlingValue, Accerlationvalue;
    engine::Ref<engine::Image> EngineSpecValue, BrakeSpecValue, HandlingSpecValue, AccerlationSpecValue;
    engine::Ref<engine::GameObject> upgradeText;
    bool changeAngle = false;
    bool resetAngle = false;
    engine::Vector3 lastCamPos{0.0f};
    engine::Quaternion lastRotPos{1, 0, 0, 0};
    std::string currentUpgradeType;

    void Start() override;
    void Update() override;

    // Catalogue and purchase.
    void Next();
    void Pre();
    void BuyBus();
    void SelectBus(int b);
    void CheckCurrentBus(int i);
    void CheckUnlocekdBus();
    void HideAllBuses();
    void SetFirstTimeBusData();

    // Customisation and upgrades.
    void ChangeOptionsUi(const std::string& name);
    void ChangeBusPaint(int i);
    void CheckCurrentPaint(int b) { ChangeBusPaint(b); }
    void CheckUnlockedPaints();
    void ChangeRims(int i);
    void CheckCurrentRim();
    void CheckUnlockedRims();
    void ChangeWrap(int i);
    void CheckUnlockedWraps();
    void ChangeSparkParticleColor(int paintId);
    void ChangeSparkParticleColor(float r, float g, float b, float a);
    void OperUpgradePanel(const std::string& s);
    void Upgrade();
    void Upgrade(const std::string& type);
    void CheckUpgradeValues();
    void OffAllOptions();
    void CamResetDone();
    void PurchaseBusItems(const std::string& s);

private:
    MainMenuManager* Menu() const;
    void Click() const;
    void NotEnoughCoins() const;
    bool HasBus(int i) const { return i >= 0 && i < int(buses.size()); }
    BusDataS& Record(int i) const;
    bool CurrentOwned() const;
    void ApplyLook(int i);
    void ApplyPaint(int i);
    void ApplyWrap(int i);
    void ApplyRimSet(int i);
    void CameraReturn();
    void PlaySparks(engine::Color c);
    // Puts a texture and a tint on the body materials of the bus on show, with sparks.
    void Dress(const std::shared_ptr<engine::Texture>& texture, engine::Color tint, engine::Color sparks);
    void MoveCamera(engine::Vector3 pos, engine::Quaternion rot);
};

// The fresh record of catalogue bus i: no paint and no rim set chosen, wrap 0 shown, nothing but
// the first paint and wrap owned, the bus itself locked, and starting upgrade levels drawn from
// [0.1, 0.2] times (i + 1).
BusDataS FirstTimeBusData(int i);

}  // namespace busway
