/*
 * Adds the gliding component to a scene camera and gives it its two end points. With no main
 * camera in the level, vekCam is left as the component set it.
 */
#include "content/props/Crossing.h"

#include "content/wiring/Wiring.h"
#include "engine/vehicle/VehicleCamera.h"
#include "game/level/MoveCamera.h"

namespace busway::content {

void WireSceneCamera(const props::SceneCameraParts& camera, const LevelParts& level) {
    auto* glide = camera.cam->AddComponent<MoveCamera>();
    glide->startPosition = &camera.start->transform();
    glide->endPosition = &camera.end->transform();
    glide->speed = 0.4f;
    if (level.mainCamera) glide->vekCam = level.mainCamera->GetComponent<engine::VehicleCamera>();
}

}  // namespace busway::content
