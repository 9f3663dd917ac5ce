/*
 * Stops a moving bus at the pumps and opens the fuel panel, using fuelstationOpened to do so once
 * until the bus has left.
 */
#include "game/road/ActiveFuelStation.h"

#include "engine/physics/Rigidbody.h"
#include "game/level/GameHandler.h"
#include "game/road/BusTag.h"
#include "game/road/ZoneKit.h"

namespace busway {

void ActiveFuelStation::OnTriggerStay(engine::Collider& other) {
    if (!road::IsBusBody(other)) return;
    if (FuelStationIcon) FuelStationIcon->SetActive(false);
    // Tested on each stay call, so a bus that creeps in at 3 or less is caught later if it speeds
    // up inside.
    if (fuelstationOpened || !(road::PlayerSpeed() > 3.0f)) return;
    GameHandler* gh = GameHandler::Instance.get();
    if (!gh) return;
    if (gh->FuelStationPanel) gh->FuelStationPanel->SetActive(true);
    if (auto* rb = zones::BusBody()) rb->SetVelocity(engine::Vector3(0.0f));
    gh->StartEngine();
    // Without this the next call would zero the velocity again and the bus could not drive out.
    fuelstationOpened = true;
}

void ActiveFuelStation::OnTriggerExit(engine::Collider& other) {
    if (!road::IsBusBody(other)) return;
    if (FuelStationIcon) FuelStationIcon->SetActive(true);
    // Coming back within these two seconds does not reopen the panel until the flag clears.
    Invoke(&ActiveFuelStation::ActiveStation, 2.0f);
}

void ActiveFuelStation::ActiveStation() { fuelstationOpened = false; }

}  // namespace busway
