/*
 * Orbits the target by the input direction, eases to the garage pose, or drifts round slowly, in
 * that order of priority. Without a target the orbit centre is the world origin.
 */
#include "game/level/CameraRotate.h"

#include "game/garage/GarageManager.h"
#include "game/level/InputController.h"

namespace busway {

using namespace engine;

void CameraRotate::Update() {
    Transform* t = transform();
    Vector3 centre = target ? target->position() : Vector3(0.0f);
    if (InputController::move) {
        t->RotateAround(centre, Vector3(0, 1, 0), speed * 360.0f * InputController::Dir.x * Time::deltaTime);
    } else if (inGarage) {
        if (garageManager && garageManager->changeAngle) return;
        // Per frame on purpose: the garage camera settles at a frame-rate pace.
        t->SetRotation(Slerp(t->rotation(), Euler(startrotation), speed));
        t->SetPosition(MoveTowards(t->position(), startposition, speed));
    } else {
        // With a speed of 1 this is 18 degrees a second, a twentieth of the rate at Dir.x = 1.
        t->RotateAround(centre, Vector3(0, 1, 0), speed * 360.0f * 0.05f * Time::deltaTime);
    }
}

}  // namespace busway
