/*
 * Turns pointer movement between frames into rotation of the target object. LateUpdate measures
 * from the position stored on the previous active frame, then stores the new one.
 */
#include "game/level/Touchpad.h"

#include "engine/input/Input.h"

namespace busway {

using namespace engine;

Vector2 Touchpad::Pointer() {
    if (Input::touchCount() == 1) return Input::GetTouch(0).position;
    return Input::mousePosition();
}

void Touchpad::Reset() {
    currentMousePosition = lastMousePosition = Pointer();
    mouseDeltaPosition = Vector2(0.0f);
}

void Touchpad::Start() {
    instance = this;
    Reset();
}

void Touchpad::LateUpdate() {
    if (!istouchpadactive) return;
    currentMousePosition = Pointer();
    mouseDeltaPosition = currentMousePosition - lastMousePosition;
    // A y change of +100 pixels at 0.05 gives -5 degrees.
    if (targetobject) targetobject->transform().Rotate(Vector3(0, 0, -mspeed * mouseDeltaPosition.y));
    lastMousePosition = currentMousePosition;
}

void Touchpad::ActivateTouchpad() {
    // Without this, movement made while inactive would count as one sudden turn.
    Reset();
    istouchpadactive = true;
}

void Touchpad::DeactivateTouchpad() { istouchpadactive = false; }

}  // namespace busway
