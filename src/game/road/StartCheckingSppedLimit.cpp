/*
 * Copies this road's limit and police stop into GameHandler and shows both when the bus enters,
 * which starts the speed tracking; entering again arms the same values again.
 */
#include "game/road/StartCheckingSppedLimit.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/level/GameHandler.h"
#include "game/road/BusTag.h"

namespace busway {

void StartCheckingSppedLimit::OnTriggerEnter(engine::Collider& other) {
    if (!road::IsBusBody(other)) return;
    GameHandler* gh = GameHandler::Instance.get();
    if (!gh) return;
    gh->startTrackingSpeed = true;
    gh->currentSpeedLimit = speedLimit;
    gh->currentPoliceStop = currentPoliceStop;
    if (gh->speedLimitUi) gh->speedLimitUi->SetActive(true);
    if (gh->SpeedLimitTxt) gh->SpeedLimitTxt->text = std::to_string(speedLimit);
    if (currentPoliceStop) currentPoliceStop->SetActive(true);
}

}  // namespace busway
