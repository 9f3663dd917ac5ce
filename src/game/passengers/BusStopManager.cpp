/*
 * Hands a stop's passengers the current bus's boarding route and, on request, makes them the level
 * controller's passenger list. The route is copied once, three seconds after Start;
 * AddPassengertoMain is called from outside when the bus has arrived.
 */
#include "game/passengers/BusStopManager.h"

#include "game/level/GameHandler.h"
#include "game/level/myController.h"
#include "game/passengers/PassengerAI.h"

namespace busway {

void BusStopManager::Start() { StartCoroutine(SetUp()); }

// The level controller picks its bus 0.2 s into the level; by 3 s it is known.
engine::Routine BusStopManager::SetUp() {
    co_await engine::Seconds{3.0f};
    AddPassengerRoute();
}

void BusStopManager::AddPassengerRoute() {
    GameHandler* gh = GameHandler::Instance;
    myController* bus = gh ? gh->currentBusController.get() : nullptr;
    if (!bus) return;
    for (auto& p : passengers)
        if (p)
            if (auto* ai = p->GetComponent<PassengerAI>()) ai->Waypoints = bus->PassengerRoute;
}

void BusStopManager::AddPassengertoMain() {
    GameHandler* gh = GameHandler::Instance;
    if (!gh) return;
    // The list is replaced, not extended, so its indexes start again with this stop's first
    // passenger.
    gh->passenger.clear();
    // An object without a PassengerAI still takes a place, as an empty entry, which
    // PassengerAI::SendAlong skips.
    for (auto& p : passengers)
        if (p) gh->passenger.emplace_back(p->GetComponent<PassengerAI>());
}

}  // namespace busway
