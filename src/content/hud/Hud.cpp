/*
 * Assembles the driving canvas in drawing order: touch pad first, then the driving controls, the
 * overlays and finally the full panels, so later ones lie above earlier ones. The part builders
 * create the named objects; once all exist, HudDisplay is given the ones it needs. The mini-map
 * texture is fetched from the finished canvas afterwards.
 */
#include "content/hud/Hud.h"

#include "content/hud/HudDisplay.h"
#include "content/hud/HudParts.h"
#include "engine/render/Texture.h"
#include "engine/ui/PointerArea.h"
#include "engine/ui/RectTransform.h"

namespace busway::content {
using namespace engine;
using namespace hud;

// Follows the path from the canvas to the map image and returns its sprite's texture. A missing
// object, image or sprite gives nullptr, as does a texture that is not a RenderTexture; canvas
// itself must not be null.
std::shared_ptr<RenderTexture> HudMiniMapTexture(GameObject* canvas) {
    Transform* m = canvas->transform().Find("HUD/MiniMapFrame/MiniMap");
    if (!m) return nullptr;
    auto* img = m->gameObject()->GetComponent<Image>();
    if (!img || !img->sprite) return nullptr;
    return std::dynamic_pointer_cast<RenderTexture>(img->sprite->texture);
}

GameObject* BuildDrivingHud(bool courtesy) {
    GameObject* canvas = MakeCanvas("Canvas");
    Transform* root = &canvas->transform();

    // The look-around pad lies under every control, so any control wins a touch.
    GameObject* pad = UIObject("Touchpad", root);
    RT(pad)->Stretch();
    pad->AddComponent<PointerArea>();

    GameObject* hud = UIObject("GameplayPanel", root);
    RT(hud)->Stretch();
    Transform* h = &hud->transform();
    // Sits on the canvas, not on the driving panel, which is switched off below.
    auto* display = canvas->AddComponent<HudDisplay>();

    BuildSteering(h);
    BuildPedals(h);
    BuildDashboard(h, display);
    BuildCabinKeys(h);
    BuildTopBar(h);

    // Overlays that live outside the driving panel, so they stay when it is hidden at a stop.
    GameObject* overlay = UIObject("HUD", root);
    RT(overlay)->Stretch();
    Transform* o = &overlay->transform();
    BuildMiniMap(o, courtesy);
    BuildSignalMirror(o);
    BuildOptionWheel(o);
    BuildPassengerInfo(o);
    BuildPassengerTalk(o);
    BuildInstruction(o);
    BuildTutorialPanel(o);

    // The driving controls appear when the bus check has started the engine.
    hud->SetActive(false);

    BuildRoutePanel(root);
    BuildBusCheckPanel(root);
    BuildPassengerListPanel(root);
    BuildFuelStationPanel(root);
    BuildActivityPanel(root);
    BuildFuelEndPanel(root);
    BuildLevelFailedPanel(root);
    BuildLevelPassPanel(root);
    BuildPausePanel(root);
    BuildLoadingPanel(root);

    // These look-ups must follow the builders and match their names exactly, because each result
    // is dereferenced at once. They go by transform path, as the driving panel and the steering
    // wheel group are already inactive here.
    display->steeringWheel = hud->transform().Find("SteerControlGp/SteeringWheel")->gameObject();
    display->doorKey = hud->transform().Find("DoorBtn")->gameObject();
    display->wheelGroup = overlay->transform().Find("WheelInput")->gameObject();
    display->driveHint = overlay->transform().Find("tutorailPanel/Hint")->gameObject()->GetComponent<Text>();
    display->talkBackdrop = overlay->transform().Find("bg")->gameObject();
    display->answerButton = overlay->transform().Find("PositiveResponseBtn")->gameObject();
    return canvas;
}

}  // namespace busway::content
