// "HudPreview" and its variants: the driving HUD over a plain sky with some panels shown.
#include "content/hud/Hud.h"

#include <string>
#include <vector>

#include "content/hud/HudKit.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"

namespace busway::content::hud {
using namespace engine;

namespace {

// What a preview shows over the plain driving HUD.
struct PreviewState {
    const char* scene;
    bool courtesy;
    // Object names looked up anywhere under the canvas. Show is applied before hide, so a name in
    // both lists ends up hidden.
    std::vector<const char*> show;
    std::vector<const char*> hide;
};

const std::vector<PreviewState>& PreviewStates() {
    // Static because the registered scene builders keep references to these entries. The list is
    // const, so no entry moves once it is built.
    static const std::vector<PreviewState> states = {
        {"HudPreview", false, {}, {}},
        {"HudPreviewSteering", false, {"SteerControlGp", "WheelInput", "speedLimitUi", "InstructionPanel", "PathInstruction4",
                                       "FuelArea"}, {"ArrowControlGp", "EngineArea"}},
        {"HudPreviewTilt", true, {"TiltControlGp", "Singal", "bg", "PassengerDemand", "PositiveResponseBtn",
                                  "NegativeResponseBtn", "ClusterControlBtns0", "ClusterControlBtns1",
                                  "CLustrolCOntrolSpeedText", "ClusterControlGreenIcon"},
         {"ArrowControlGp", "CLusterControl"}},
        {"HudPreviewRoute", false, {"RoutePanel"}, {}},
        {"HudPreviewPass", false, {"LevelPassPanel"}, {}},
        {"HudPreviewPanels", false, {"FuelStationPanel"}, {}},
        {"HudPreviewCheck", false, {"BusCheckPanel", "Checkmark0", "Checkmark1"}, {}},
        {"HudPreviewPause", false, {"PausePanel"}, {}},
        {"HudPreviewList", true, {"PassengerListPanel", "PassengerInfo"}, {}},
        {"HudPreviewReply", true, {"PassengerCommentObject", "FuelEndPanel"}, {}},
    };
    return states;
}

// Builds one preview scene: camera and ground, then the real driving HUD, then the changes the
// state asks for. The HUD has to exist first because the later steps find its objects by name.
void BuildPreview(const PreviewState& state) {
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    auto* cam = camGo->AddComponent<Camera>();
    cam->fieldOfView = 55;
    camGo->transform().localPosition = {0, 4, -12};
    camGo->transform().LookAt({0, 1.5f, 10});
    Solid("Ground", Mesh::Plane({400, 400}, 2, {40, 40}), palette::grass, {0, 0, 0});
    // Raised by 0.02 so that the road does not flicker against the ground plane, which lies at 0.
    Solid("Road", Mesh::Plane({10, 400}, 1, {1, 40}), palette::asphalt, {0, 0.02f, 0});
    GameObject* canvas = BuildDrivingHud(state.courtesy);
    // The map view has no camera here: show a flat map instead of an empty target.
    if (Transform* m = canvas->transform().Find("HUD/MiniMapFrame/MiniMap")) {
        auto* img = m->gameObject()->GetComponent<Image>();
        img->sprite = Sprite::Create(Texture2D::Checker(64, 4, palette::grass, palette::grassDark));
    }
    // With a std::string on one side the characters are compared; two char pointers would compare
    // addresses. The lookup has no null check, so the HUD must have this panel directly under the
    // canvas.
    canvas->transform().Find("LoadingScrenPanel")->gameObject()->SetActive(state.scene == std::string("HudPreviewLoading"));
    auto find = [canvas](const char* n) { return FindDeep(canvas, n); };
    // Names that are not found are skipped. Showing an object leaves its parents as they are, so a
    // hidden parent has to be listed too.
    for (const char* n : state.show)
        if (GameObject* g = find(n)) g->SetActive(true);
    for (const char* n : state.hide)
        if (GameObject* g = find(n)) g->SetActive(false);
    // The sample texts are set in every variant but can be seen only where their panel is on.
    if (GameObject* t = find("InstructionText")) t->GetComponent<Text>()->text = "PLEASE OPEN THE DOOR FOR PASSENGERS";
    if (GameObject* t = find("PassengerDemand")) t->GetComponent<Text>()->text = "IT IS SO HOT IN HERE. CAN YOU TURN ON THE AC?";
    if (GameObject* t = find("PassengerComment")) t->GetComponent<Text>()->text = "THANK YOU, THAT IS MUCH BETTER!";
    if (GameObject* t = find("signalTime")) t->GetComponent<Text>()->text = "12";
}

}  // namespace

}  // namespace busway::content::hud

namespace busway::content {
using namespace engine;
using namespace hud;

void RegisterHudPreviewScene() {
    // The capture refers to the entry in the static list and does not copy it.
    for (const PreviewState& st : PreviewStates()) SceneManager::Register(st.scene, [&st] { BuildPreview(st); });
}

}  // namespace busway::content
