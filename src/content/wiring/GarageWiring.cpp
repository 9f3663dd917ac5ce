/*
 * Builds the garage inside the main menu scene. WireGarage turns each bus model in the showroom
 * into a catalogue entry with rims, paints, wraps and price, hands these to a GarageManager, and
 * fills that manager's controls from the canvas. It then sets up the orbiting camera and binds the
 * buttons, some of which also refresh the upgrade bars. References come first, because the
 * locked-bus card and the option lists are read from them, and the menu's ProfileManager should
 * already be on the host if it is to share the camera.
 */
#include <string>

#include "content/menus/LockedBusCard.h"
#include "content/prefabs/Bus.h"
#include "content/wiring/Wiring.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/ProfileManager.h"
#include "game/garage/GarageManager.h"
#include "game/garage/OnEnableGarage.h"
#include "game/level/CameraRotate.h"
#include "game/level/InputController.h"

namespace busway::content {
using namespace engine;

namespace {

// Finds a top-level object of the active scene by exact name, or null. Being in the unnamed
// namespace, it does not clash with helpers of the same name elsewhere.
GameObject* Root(const std::string& name) {
    for (GameObject* r : SceneManager::GetActiveScene().GetRootGameObjects())
        if (r->name == name) return r;
    return nullptr;
}

// A null parent gives an empty list, so the result of a failed lookup can be passed straight in.
// The order is that of the children.
std::vector<Ref<GameObject>> ChildrenOf(GameObject* go) {
    std::vector<Ref<GameObject>> out;
    if (go)
        for (Transform* c : go->transform().children()) out.emplace_back(c->gameObject());
    return out;
}

// Collects what the garage can fit to one bus. The model supplies the rims and materials, while i,
// the bus number, sets the price.
BusData Catalogue(int i, GameObject* model) {
    BusData d;
    d.Bus = model;
    for (const BusRimSet& s : BusRims(model)) {
        // The fields are filled by position, with rear right before rear left. The flag says
        // whether there are extra wheels, and the empty list at the end is filled by the loop
        // below.
        Rims r{s.FL, s.FR, s.RR, s.RL, !s.extraWheel.empty(), {}};
        for (GameObject* w : s.extraWheel) r.extraWheel.emplace_back(w);
        d.rims.push_back(std::move(r));
    }
    // Paints and wraps are stored by number, the same numbers that the ChangeBusPaint and
    // ChangeWrap operations carry.
    for (int k = 0; k < kPaintCount; ++k) d.paints.push_back(PaintColor(k));
    for (int k = 0; k < kWrapCount; ++k) d.wraps.push_back(WrapTexture(k));
    d.White = Texture2D::White();
    d.BusMats = BusMaterials(model);
    d.price = BusPrice(i);
    return d;
}

// The showroom camera orbits the turntable; in the garage it rests at its authored pose.
CameraRotate* ShowroomCamera(GameObject* camGo, GameObject* showroom, Ref<GarageManager> g) {
    // Reuses an orbit component already on the camera, so there is no second one competing for the
    // same transform.
    auto* orbit = camGo->GetComponent<CameraRotate>();
    if (!orbit) orbit = camGo->AddComponent<CameraRotate>();
    if (GameObject* target = FindDeep(showroom, "target")) orbit->target = &target->transform();
    // The resting pose is read from the camera as it stands now, so this must run before anything
    // moves it.
    orbit->startposition = camGo->transform().position();
    orbit->startrotation = camGo->transform().eulerAngles();
    orbit->garageManager = g;
    // WireGarage fetches this component right after the call, so it has to exist by the time this
    // function returns.
    if (!camGo->GetComponent<InputController>()) camGo->AddComponent<InputController>();
    return orbit;
}

}  // namespace

// The garage's controls, option lists and upgrade bars.
const RefTable<GarageManager>& GarageManagerRefs() {
    using Wired = GarageManager;
    static const RefTable<Wired> table = {
        BUSWAY_REF(BuyBtn), BUSWAY_REF(UpgradeBtnSpec), BUSWAY_REF(busPrice), BUSWAY_REF(NextBtn), BUSWAY_REF(PreBtn),
        BUSWAY_REF(PaintBtn), BUSWAY_REF(RimBtn), BUSWAY_REF(WrapBtn), BUSWAY_REF(UpgradeBtn),
        BUSWAY_REF(PaintsOptions), BUSWAY_REF(RimsOptions), BUSWAY_REF(WrapsOptions), BUSWAY_REF(UpgradationSideBar),
        BUSWAY_REF(EngineUpgradePanel), BUSWAY_REF(AccerlationUpgradePanel), BUSWAY_REF(HandlingUpgradePanel),
        BUSWAY_REF(BrakeUpgradePanel), BUSWAY_REF(BrakePer), BUSWAY_REF(EnginePer), BUSWAY_REF(HandlingPer),
        BUSWAY_REF(AccerlationPer), BUSWAY_REF(EngineVaue), BUSWAY_REF(BrakeValue), BUSWAY_REF(HandlingValue),
        BUSWAY_REF(Accerlationvalue), BUSWAY_REF(EngineSpecValue), BUSWAY_REF(BrakeSpecValue),
        BUSWAY_REF(HandlingSpecValue), BUSWAY_REF(AccerlationSpecValue), BUSWAY_REF(upgradeText),
    };
    return table;
}

void WireGarage() {
    GameObject* host = Root("MainMenuManager");
    GameObject* canvas = Root("Canvas");
    GameObject* showroom = Root("Showroom");
    // All three roots are needed; without one of them the scene gets no garage and no garage
    // buttons are bound.
    if (!host || !canvas || !showroom) return;

    auto* g = host->AddComponent<GarageManager>();
    // Models that are not found are skipped. With Bus0 and Bus2 present the list has two entries,
    // and the second still has the price of bus 2. List position and bus number agree as long as
    // no number is missing.
    for (int i = 0; i < BusModelCount(); ++i)
        if (GameObject* bus = FindDeep(showroom, "Bus" + std::to_string(i))) g->buses.push_back(Catalogue(i, bus));

    // Must precede the card and the option lists below, which read BuyBtn, PaintsOptions,
    // RimsOptions and WrapsOptions from the manager.
    WireRefs("GarageManager", *g, canvas, GarageManagerRefs());
    if (GameObject* card = FindDeep(canvas, "LockedBusCard")) {
        // The component sits on the card's parent, so hiding the card does not deactivate the
        // object that carries it.
        auto* c = card->transform().parent()->gameObject()->AddComponent<LockedBusCard>();
        c->garage = g;
        c->card = card;
        c->buyBtn = g->BuyBtn;
        c->busName = Part<Text>(card, "LockedBusName");
        // The order fixes the meaning of each stats index: 0 engine, 1 brakes, 2 handling, 3
        // acceleration.
        const char* bars[4] = {"LockedEngineSpecValue", "LockedBrakeSpecValue", "LockedHandlingSpecValue",
                               "LockedAccerlationSpecValue"};
        for (size_t k = 0; k < 4; ++k) c->stats[k] = Part<engine::Image>(card, bars[k]);
    }
    g->PaintsBtns = ChildrenOf(g->PaintsOptions);
    g->RimsBtns = ChildrenOf(g->RimsOptions);
    g->WrapsBtns = ChildrenOf(g->WrapsOptions);
    g->sparkParticleObjects = ChildrenOf(FindDeep(showroom, "sparkParticleObjects"));
    g->RimCamAngle = FindDeep(showroom, "RimCamAngle");

    Ref<GarageManager> gm(g);
    if (GameObject* camGo = Root("mainCam")) {
        g->mainCam = camGo->GetComponent<Camera>();
        CameraRotate* orbit = ShowroomCamera(camGo, showroom, gm);
        g->inputController = camGo->GetComponent<InputController>();
        if (GameObject* panel = FindDeep(canvas, "GaragePanel")) panel->AddComponent<OnEnableGarage>()->cam = orbit;
        // Fills the profile's camera only if it is still empty, so one that was set earlier is
        // kept.
        if (auto* profile = host->GetComponent<ProfileManager>(); profile && !profile->cameraRotate) profile->cameraRotate = orbit;
    }

    // The bars follow the bus on screen: refreshed whenever it changes or the upgrades open.
    auto on = [&](const std::string& op, std::function<void(GarageManager&)> fn, bool refresh) {
        Bind(canvas, "GarageManager." + op, [gm, fn, refresh] {
            if (!gm) return;
            fn(*gm);
            if (refresh) gm->CheckUpgradeValues();
        });
    };
    on("Next", [](GarageManager& m) { m.Next(); }, true);
    on("Pre", [](GarageManager& m) { m.Pre(); }, true);
    on("BuyBus", [](GarageManager& m) { m.BuyBus(); }, true);
    on("Upgrade", [](GarageManager& m) { m.Upgrade(); }, true);
    // Of the four tabs, the upgrades one alone refreshes the bars, since it is the one that opens
    // them.
    for (const char* tab : {"Paints", "Rims", "Wraps", "Upgrades"}) {
        std::string arg = tab;
        on("ChangeOptionsUi(" + arg + ")", [arg](GarageManager& m) { m.ChangeOptionsUi(arg); }, arg == "Upgrades");
    }
    // These spellings are part of the operation names and are also passed to the manager, so both
    // sides must keep them exactly.
    for (const char* kind : {"Engine", "Brakes", "Handling", "Accerlation"}) {
        std::string arg = kind;
        on("OperUpgradePanel(" + arg + ")", [arg](GarageManager& m) { m.OperUpgradePanel(arg); }, true);
    }
    // Paint, rim and wrap changes pass false because they do not call for new upgrade values.
    for (int i = 0; i < kPaintCount; ++i)
        on("ChangeBusPaint(" + std::to_string(i) + ")", [i](GarageManager& m) { m.ChangeBusPaint(i); }, false);
    // Rim buttons and their lock badges: a locked set is bought through its badge.
    for (int i = 0; i < kRimSetCount; ++i)
        on("ChangeRims(" + std::to_string(i) + ")", [i](GarageManager& m) { m.ChangeRims(i); }, false);
    for (int i = 0; i < kWrapCount; ++i)
        on("ChangeWrap(" + std::to_string(i) + ")", [i](GarageManager& m) { m.ChangeWrap(i); }, false);
}

}  // namespace busway::content
