/*
 * Copies vehicle and HUD state onto widgets frame by frame and paints two sprites in code. The
 * display and the key straightener do their work in LateUpdate, while the loading bar counts its
 * own time from the moment it is enabled. The sprite builders work out a pixel's colour from its
 * place relative to the centre; the ring is painted once and shared, but a call for a face paints
 * a new texture.
 */
#include "content/hud/HudDisplay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleControls.h"
#include "game/hud/DeactiveItself.h"
#include "game/level/GameHandler.h"

namespace busway::content {

using namespace engine;

// References are tested before use, so a HUD that lacks some of these widgets still works. Without
// an active vehicle the gauges keep their last values, while the door key, the backdrop and the
// wheel are still updated.
void HudDisplay::LateUpdate() {
    VehicleController* v = VehicleController::activePlayerVehicle.get();
    if (v) {
        // At 70 km/h on the default 140 dial the fill is 0.5; the clamp holds it at 1 beyond full
        // scale and at 0 for a negative speed.
        if (speedFill) speedFill->fillAmount = std::clamp(v->speed / fullScaleSpeed, 0.0f, 1.0f);
        if (speedText) speedText->text = std::to_string(int(std::lround(v->speed)));
        if (driveHint && driveHint->gameObject()->activeInHierarchy()) {
            driveHint->text = v->currentGear < 0 ? "STEER ON THE LEFT, GAS AND BRAKE ON THE RIGHT. SHIFT TO D TO MOVE OFF."
                                                 : "STEER ON THE LEFT, GAS AND BRAKE ON THE RIGHT. PRESS GAS TO MOVE OFF.";
            // Its job is done once the bus moves off: the road ahead is the driver's again.
            // A panel that hands over to the next (the option wheel in courtesy) still does.
            if (v->speed > hintGoneSpeed)
                if (Transform* panel = driveHint->transform()->parent()) {
                    if (auto* self = panel->gameObject()->GetComponent<DeactiveItself>()) self->HideNow();
                    else panel->gameObject()->SetActive(false);
                }
        }
        // The capacity test avoids dividing by zero; a vehicle without a tank size leaves the
        // gauge as it was.
        if (fuelFill && v->fuelTankCapacity > 0) fuelFill->fillAmount = std::clamp(v->fuelTank / v->fuelTankCapacity, 0.0f, 1.0f);
    }
    if (doorKey && wheelGroup) {
        GameHandler* gh = GameHandler::Instance.get();
        bool wheelShowsDoor = wheelGroup->activeInHierarchy() && gh && gh->wheelOpen;
        // The two values are equal exactly when the key is in the wrong state, so SetActive is
        // called on a change and not on every frame.
        if (doorKey->activeSelf() == wheelShowsDoor) doorKey->SetActive(!wheelShowsDoor);
    }
    if (talkBackdrop && answerButton && talkBackdrop->activeSelf())
        if (auto* rt = talkBackdrop->GetComponent<RectTransform>())
            rt->sizeDelta.y = answerButton->activeSelf() ? talkWithAnswersHeight : talkHeight;
    if (steeringWheel) {
        if (auto* w = steeringWheel->GetComponent<VehicleSteeringWheel>())
            steeringWheel->transform().localRotation = Euler(0, 0, -w->angle);  // clockwise on screen
    }
}

void LoadingBar::OnEnable() {
    // Starting over on enable makes a panel that is shown again fill from empty.
    elapsed_ = 0.0f;
    if (bar) bar->fillAmount = 0.0f;
}

void LoadingBar::Update() {
    elapsed_ += Time::deltaTime;
    // With the default 2.2 s, the bar is half full at 1.1 s and stays full once the time is up.
    if (bar) bar->fillAmount = std::clamp(elapsed_ / duration, 0.0f, 1.0f);
}

void UprightKeys::LateUpdate() {
    // The inverse cancels the turn the children inherit: a dial at 30 degrees gives its keys -30.
    // It replaces whatever local rotation a direct child had.
    Quaternion back = glm::inverse(transform()->localRotation);
    for (Transform* key : transform()->children()) key->localRotation = back;
}

std::shared_ptr<Sprite> HudRingSprite() {
    // The static is initialised on the first call, so later callers share one texture.
    static std::shared_ptr<Sprite> sprite = [] {
        const int n = 128;
        auto tex = std::make_shared<Texture2D>(n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float fx = (float(x) + 0.5f) / float(n) * 2 - 1, fy = (float(y) + 0.5f) / float(n) * 2 - 1;
                float r = std::sqrt(fx * fx + fy * fy);
                // Soft edges a pixel and a half wide on both sides of the band.
                float a = std::clamp((0.99f - r) * 64.0f, 0.0f, 1.0f) * std::clamp((r - 0.80f) * 64.0f, 0.0f, 1.0f);
                tex->SetPixel(x, y, Color{1, 1, 1, a});
            }
        tex->Apply();
        return Sprite::Create(tex);
    }();
    return sprite;
}

std::shared_ptr<Sprite> HudFaceSprite(bool happy) {
    const int n = 64;
    auto tex = std::make_shared<Texture2D>(n, n);
    const Color face = happy ? Color::FromHex(0xffc43d) : Color::FromHex(0x8ecae6);
    const Color ink = Color::FromHex(0x1d2433);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float fx = (float(x) + 0.5f) / float(n) * 2 - 1, fy = (float(y) + 0.5f) / float(n) * 2 - 1;
            float r = std::sqrt(fx * fx + fy * fy);
            Color c{0, 0, 0, 0};
            if (r < 0.96f) c = face;
            // Later tests overwrite earlier ones, so the rim, eyes and mouth must come after the
            // face colour.
            if (r >= 0.86f && r < 0.96f) c = ink;
            // Eyes.
            for (float ex : {-0.33f, 0.33f})
                if ((fx - ex) * (fx - ex) + (fy - 0.28f) * (fy - 0.28f) < 0.012f) c = ink;
            // Mouth: an arc below the middle, bent up or down.
            float my = happy ? -0.25f + 0.9f * fx * fx : -0.55f - 0.6f * fx * fx + 0.25f;
            // Happy, the curve rises from -0.25 in the middle to -0.025 at fx 0.5; sad, it falls
            // from -0.30 to -0.45.
            if (std::fabs(fx) < 0.5f && std::fabs(fy - my) < 0.07f) c = ink;
            tex->SetPixel(x, y, c);
        }
    tex->Apply();
    return Sprite::Create(tex);
}

}  // namespace busway::content
