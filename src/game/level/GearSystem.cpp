/*
 * Switches the bus between forward and reverse, keeping the gearbox, the dashboard lever and the
 * reversing sound in step. Gear flips the forward flag on each call and applies the new direction
 * to whichever of these exist. Start turns on semi-automatic gears after a second, for the vehicle
 * active by then.
 */
#include "game/level/GearSystem.h"

#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleControls.h"
#include "game/audio/SoundManager.h"
#include "game/level/GameHandler.h"

namespace busway {

using namespace engine;

namespace {
DashboardGearButton* Lever(Component* self) {
    // The lever registered with GameHandler comes first; one on this object is the fallback, and
    // the result may be null.
    if (GameHandler::Instance && GameHandler::Instance->Gear) return GameHandler::Instance->Gear;
    return self->GetComponent<DashboardGearButton>();
}
}  // namespace

void GearSystem::Start() { StartCoroutine(SetSemiAutomatic()); }

Routine GearSystem::SetSemiAutomatic() {
    co_await Seconds{1.0f};
    if (auto* v = VehicleController::activePlayerVehicle.get()) v->semiAutomaticGear = true;
}

void GearSystem::Gear() {
    VehicleController* v = VehicleController::activePlayerVehicle;
    DashboardGearButton* lever = Lever(this);
    if (forward) {
        forward = false;
        if (v) {
            v->StartCoroutine(v->ChangeGear(-1));
            v->NGear = false;
        }
        if (SoundManager::Instance) SoundManager::Instance->PlayandGenerateSound(SoundType::Reverse);
        if (lever) {
            lever->SetValue(1.0f);
            lever->gearDirection = 2;
        }
    } else {
        forward = true;
        if (v) {
            v->StartCoroutine(v->ChangeGear(0));
            v->NGear = false;
        }
        if (lever) {
            lever->SetValue(0.0f);
            lever->gearDirection = 0;
        }
        // The sound started for reverse ends here, when forward is chosen.
        if (SoundManager::Instance && SoundManager::Instance->ReverseSound)
            Destroy(SoundManager::Instance->ReverseSound.get());
    }
}

}  // namespace busway
