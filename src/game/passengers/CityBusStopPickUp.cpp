/*
 * Holds the bus at a stop when one of its colliders enters the zone. A single entry runs the whole
 * sequence: the player is asked for the door, the body is made kinematic, listeners are told and
 * BusStopManager fills the level controller's passenger list. The zone is then destroyed and the
 * bus put on its stand. AutomaticDoor comes last, when passengers and position are already set.
 */
#include "game/passengers/CityBusStopPickUp.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"
#include "game/level/GameHandler.h"
#include "game/level/WheelInputSystem.h"
#include "game/passengers/BusStopManager.h"
#include "game/road/BusTag.h"

namespace busway {

using namespace engine;

namespace {

// Falls back to the active player vehicle when the level has no current bus or that bus has no
// VehicleController; null if neither gives one.
Rigidbody* BusBody(GameHandler& gh) {
    VehicleController* v = gh.currentBus ? gh.currentBus->GetComponent<VehicleController>() : nullptr;
    if (!v) v = VehicleController::activePlayerVehicle.get();
    return v ? v->rigid() : nullptr;
}

}  // namespace

void CityBusStopPickUp::OnTriggerEnter(Collider& other) {
    GameHandler* gh = GameHandler::Instance;
    if (fired_ || !gh || !road::IsBus(other)) return;
    // Set before the work starts, so a second collider of the bus cannot count the stop twice.
    fired_ = true;
    gh->SwitchCam();
    if (WheelInputSystem::Instance) WheelInputSystem::Instance->CurrentOption(wheeloption::Door);
    if (gh->GameplayPanel) gh->GameplayPanel->SetActive(false);
    gh->GiveInstruction("PLEASE OPEN THE DOOR FOR PASSENGERS", false);
    Rigidbody* body = BusBody(*gh);
    if (body) body->SetKinematic(true);
    onStopObtained.Emit();
    if (busStopManager) busStopManager->AddPassengertoMain();

    // Read the stand before the zone that holds it goes.
    bool place = resetPos && gh->currentBus;
    // The bus is put two units above the stand: a stand at height 1 places it at height 3.
    Vector3 at = place ? resetPos->position() + Vector3(0, 2, 0) : Vector3(0.0f);
    Quaternion facing = place ? resetPos->rotation() : Quaternion(1, 0, 0, 0);
    if (Transform* parent = transform()->parent()) Destroy(parent->gameObject());
    Destroy(gameObject());

    if (place) {
        Transform& bus = gh->currentBus->transform();
        bus.SetPosition(at);
        bus.SetRotation(facing);
        if (body) {
            body->SetVelocity(Vector3(0.0f));
            body->SetAngularVelocity(Vector3(0.0f));
        }
    }
    gh->AutomaticDoor();
}

}  // namespace busway
