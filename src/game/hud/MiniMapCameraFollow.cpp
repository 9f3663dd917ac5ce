/*
 * Places the camera height units above the bus and points it straight down, ignoring the bus's
 * heading; without a bus it stays put.
 */
#include "game/hud/MiniMapCameraFollow.h"

#include "engine/core/GameObject.h"
#include "game/level/GameHandler.h"

namespace busway {

void MiniMapCameraFollow::LateUpdate() {
    auto* gh = GameHandler::Instance.get();
    if (!gh || !gh->currentBus) return;
    engine::Vector3 p = gh->currentBus->transform().position();
    transform()->SetPosition({p.x, p.y + height, p.z});
    transform()->SetRotation(engine::Euler(90, 0, 0));
}

}  // namespace busway
