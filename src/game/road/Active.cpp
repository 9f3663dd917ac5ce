/*
 * Stops the bus when it enters a live arrival zone and asks the player for the door. LevelPassed
 * chooses between the level's last stop, which marks the pass area as reached, and an intermediate
 * one, which plays a sound and hides the listed objects. Both paths freeze the bus before
 * AutomaticDoor is called.
 */
#include "game/road/Active.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"
#include "game/audio/SoundManager.h"
#include "game/level/GameHandler.h"
#include "game/level/WheelInputSystem.h"
#include "game/road/BusTag.h"

namespace busway {

namespace {

using road::IsBus;

// The current bus comes first, then the active player vehicle; with neither, nothing is frozen.
void FreezeBus(GameHandler& gh) {
    engine::VehicleController* v = nullptr;
    if (gh.currentBus) v = gh.currentBus->GetComponent<engine::VehicleController>();
    if (!v) v = engine::VehicleController::activePlayerVehicle.get();
    if (v)
        if (auto* rb = v->rigid()) rb->SetKinematic(true);
}

}  // namespace

void Active::OnTriggerEnter(engine::Collider& other) {
    if (!disableObj || !IsBus(other)) return;
    auto* gh = GameHandler::Instance.get();
    // The marker goes even when there is no level controller to run the rest.
    if (obj) obj->SetActive(false);
    if (!gh) return;
    auto askForDoor = [gh] {
        gh->SwitchCam();
        if (WheelInputSystem::Instance) WheelInputSystem::Instance->CurrentOption(wheeloption::Door);
        if (gh->GameplayPanel) gh->GameplayPanel->SetActive(false);
        gh->GiveInstruction("PLEASE OPEN THE DOOR FOR PASSENGERS", false);
    };
    if (LevelPassed) {
        // Raised ahead of AutomaticDoor, so the flag is already true when the door call runs.
        gh->ReachedLevelPassArea = true;
        askForDoor();
        FreezeBus(*gh);
        gh->AutomaticDoor();
    } else {
        FreezeBus(*gh);
        askForDoor();
        if (SoundManager::Instance) SoundManager::Instance->PlaySingleSFX(SoundType::StartJourney);
        gh->AutomaticDoor();
        for (auto& o : p)
            if (o) o->SetActive(false);
    }
}

}  // namespace busway
