/*
 * Keeps the camera's inGarage flag, which CameraRotate::Update reads, true while this component is
 * enabled.
 */
#include "game/garage/OnEnableGarage.h"

#include "game/level/CameraRotate.h"

namespace busway {

void OnEnableGarage::OnEnable() {
    if (cam) cam->inGarage = true;
}

void OnEnableGarage::OnDisable() {
    if (cam) cam->inGarage = false;
}

}  // namespace busway
