/*
 * Handles a bus stop in two stages. When the bus enters the trigger, the player's vehicle is
 * stopped and frozen, and GameHandler receives this object as the current stop before its door
 * step starts. ActivityCompleted later starts a coroutine that waits six seconds, reports to
 * GameHandler, holds the bus again, restores the camera and door through the handler, and destroys
 * the station.
 */
#include "game/modes/CarrerModeActivity.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"
#include "game/audio/SoundManager.h"
#include "game/level/GameHandler.h"
#include "game/level/WheelInputSystem.h"
#include "game/passengers/BusStopManager.h"
#include "game/road/BusTag.h"

namespace busway {

namespace {

void Hold(engine::VehicleController* v) {
    if (!v) return;
    if (auto* rb = v->rigid()) rb->SetKinematic(true);
}

}  // namespace

void CarrerModeActivity::OnTriggerEnter(engine::Collider& other) {
    // The flag is set at the end of the first accepted entry, so a bus that enters again does not
    // repeat the sound, instruction and door step.
    if (oneTime || !road::IsBus(other)) return;
    if (auto* v = engine::VehicleController::activePlayerVehicle.get())
        if (auto* rb = v->rigid()) {
            rb->SetVelocity(engine::Vector3(0.0f));
            rb->SetAngularVelocity(engine::Vector3(0.0f));
            rb->SetKinematic(true);
        }
    GameHandler* gh = GameHandler::Instance.get();
    if (gh) {
        gh->SwitchCam();
        if (WheelInputSystem::Instance) WheelInputSystem::Instance->CurrentOption(wheeloption::Door);
        if (gh->GameplayPanel) gh->GameplayPanel->SetActive(false);
        gh->GiveInstruction("PLEASE OPEN THE DOOR FOR PASSENGERS", false);
        if (gh->currentBus) Hold(gh->currentBus->GetComponent<engine::VehicleController>());
        // The stop handed over is the object carrying this trigger, not BusStation, and it is set
        // before AutomaticDoor runs below.
        gh->currentBusStop = gameObject();
        gh->activityArea = true;
    }
    if (BusStation)
        if (auto* stop = BusStation->GetComponent<BusStopManager>())
            if (stop->particle) stop->particle->SetActive(false);
    if (SoundManager::Instance) SoundManager::Instance->PlayandGenerateSound(SoundType::ReachedBusStation);
    if (gh) gh->AutomaticDoor();
    oneTime = true;
}

void CarrerModeActivity::ActivityCompleted() { StartCoroutine(Completing()); }

engine::Routine CarrerModeActivity::Completing() {
    co_await engine::Seconds{6.0f};
    // Looked up after the wait, so a handler that went away during the six seconds is not used.
    GameHandler* gh = GameHandler::Instance.get();
    if (gh) gh->ActivityCompleted();
    Hold(engine::VehicleController::activePlayerVehicle.get());
    if (gh) {
        gh->ShiftCamera();
        gh->Door();
    }
    if (auto* wheel = WheelInputSystem::Instance.get()) {
        auto door = size_t(wheeloption::Door);
        if (door < wheel->wheelOptions.size())
            if (engine::GameObject* item = wheel->wheelOptions[door].Item.get())
                if (item->transform().childCount() > 1) item->transform().GetChild(1)->gameObject()->SetActive(false);
    }
    if (SoundManager::Instance) SoundManager::Instance->PlayandGenerateSound(SoundType::CoinAdd);
    // Comes last because the steps above must be finished before the station goes.
    if (BusStation) engine::Destroy(BusStation.get());
}

}  // namespace busway
