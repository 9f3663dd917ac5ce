#include "game/hud/LevelFailCountDown.h"

#include <string>

#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleController.h"
#include "game/level/GameHandler.h"

namespace busway {

void LevelFailCountDown::OnEnable() { StartCoroutine(countDown()); }

engine::Routine LevelFailCountDown::countDown() {
    auto* text = GetComponent<engine::Text>();
    for (int i = 0; i < 7; ++i) {
        if (text) text->text = std::to_string(7 - i);
        co_await engine::Seconds{1.0f};
    }
    // A tank refilled in the meantime (a video, a fuel purchase) saves the level.
    auto* bus = engine::VehicleController::activePlayerVehicle.get();
    if (bus && bus->fuelTank < 0.1f && GameHandler::Instance) GameHandler::Instance->LevelFailed();
}

}  // namespace busway
