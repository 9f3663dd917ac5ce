/*
 * LateUpdate decides whether this bus is the active one seen from the driver's seat and passes the
 * answer to Layout and RunMirrors, then poses the needles and wheel in either view. The first two
 * act on changes only: Layout compares with laidOutForCabin_, RunMirrors with each camera's
 * enabled state.
 */
#include "game/level/CabinGauges.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Quality.h"
#include "engine/ui/RectTransform.h"
#include "engine/vehicle/VehicleCamera.h"
#include "engine/vehicle/VehicleController.h"

namespace busway {

using namespace engine;

// Dials sweep clockwise: the speedometer from lower left round to lower right, the fuel gauge
// over its upper quarter from empty (left) to full (right).
float CabinGauges::SpeedAngle(float kmh, float scaleMax) {
    float t = scaleMax > 0 ? std::clamp(kmh / scaleMax, 0.0f, 1.0f) : 0.0f;
    // On a 120 km/h scale, 60 gives t = 0.5 and an angle of 0; readings beyond the scale stop at
    // -120.
    return 120.0f - 240.0f * t;
}

float CabinGauges::FuelAngle(float fuel, float capacity) {
    float t = capacity > 0 ? std::clamp(fuel / capacity, 0.0f, 1.0f) : 0.0f;
    // A quarter tank gives 45 - 22.5 = 22.5 degrees; a capacity of zero reads as empty.
    return 45.0f - 90.0f * t;
}

bool CabinGauges::inCabinView() const {
    const VehicleCamera* cam = drivingCamera.get();
    return cam && cam->cameraMode == 1 && cam->gameObject()->activeInHierarchy();
}

void CabinGauges::Layout(bool cabin) {
    // Also protects the saved positions: a second cabin call in a row would store the in-cabin
    // spot as the one to return to.
    if (cabin == laidOutForCabin_) return;
    laidOutForCabin_ = cabin;
    if (GameObject* g = hudGauges.get()) g->SetActive(!cabin);
    if (GameObject* d = driverFigure.get()) d->SetActive(!cabin);
    auto move = [cabin](RectTransform* r, Vector2 inCabin, Vector2& away) {
        if (!r) return;
        if (cabin) away = r->anchoredPosition;
        r->anchoredPosition = cabin ? inCabin : away;
    };
    move(engineKey.get(), engineKeyInCabin, engineKeyAway_);
    move(limitSign.get(), limitSignInCabin, limitSignAway_);
}

void CabinGauges::RunMirrors(bool cabin) {
    // Their pictures are a luxury: not at the lowest quality.
    const bool on = cabin && RenderQuality::level != RenderQuality::Level::Low;
    for (size_t i = 0; i < mirrorCameras.size(); ++i) {
        Camera* cam = mirrorCameras[i].get();
        // Checked per camera every frame, so a quality change made in the cabin view switches the
        // mirrors too.
        if (!cam || cam->enabled() == on) continue;
        cam->SetEnabled(on);
        if (i < mirrorGlass.size() && mirrorGlass[i])
            mirrorGlass[i]->mainTexture = on ? std::shared_ptr<Texture>(cam->targetTexture) : mirrorStill;
    }
}

void CabinGauges::LateUpdate() {
    VehicleController* v = vehicle.get();
    if (!v) v = GetComponentInParent<VehicleController>();
    if (!v) return;
    // Only the bus being driven lays out the HUD.
    const bool cabin = v == VehicleController::activePlayerVehicle.get() && inCabinView();
    Layout(cabin);
    RunMirrors(cabin);
    if (GameObject* n = speedNeedle.get()) n->transform().localRotation = Euler(0, 0, SpeedAngle(v->speed, speedScaleMax));
    if (GameObject* n = fuelNeedle.get()) n->transform().localRotation = Euler(0, 0, FuelAngle(v->fuelTank, v->fuelTankCapacity));
    // Negated so that positive steer turns the wheel clockwise, by 135 degrees at full lock with
    // the default wheelTurn.
    if (GameObject* w = steeringWheel.get())
        w->transform().localRotation = Euler(0, 0, -std::clamp(v->appliedSteer(), -1.0f, 1.0f) * wheelTurn);
}

}  // namespace busway
