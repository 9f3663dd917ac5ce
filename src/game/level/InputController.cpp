/*
 * Turns one pointer's press, drag and release into a direction with both axes within -1 to 1, kept
 * in a static that other components can read. Update picks the handler from the mouse or first
 * touch, then clamps Dir and copies it to m_Dir. A press also remembers the object its ray hits
 * until release.
 */
#include "game/level/InputController.h"

#include <cmath>

#include "engine/app/Application.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace busway {

using namespace engine;

void InputController::OnEnable() {
    Application::SetTargetFrameRate(1000);
    Dir = Vector2(0.0f);
    H_Res = Input::screenSize().x;
}

void InputController::Update() {
    // Returning here skips the fade too, so Dir keeps its last value while input is off.
    if (!Enable_Input) return;
    if (E_inputType == InputTypes::Editor) {
        if (Input::GetMouseButtonDown(0))
            On_PointerDown(Input::mousePosition());
        else if (!Input::GetMouseButton(0))
            On_PointerUp();
        else
            On_PointerDragging(Input::mousePosition());
    } else if (Input::touchCount() > 0) {
        m_Touch = Input::GetTouch(0);
        switch (m_Touch.phase) {
            case TouchPhase::Began: On_PointerDown(m_Touch.position); break;
            case TouchPhase::Moved: On_PointerDragging(m_Touch.position); break;
            default: On_PointerUp(); break;  // a finger held still counts as released
        }
    } else {
        On_PointerUp();
    }
    Dir.x = Mathf::Clamp(Dir.x, -1.0f, 1.0f);
    Dir.y = Mathf::Clamp(Dir.y, -1.0f, 1.0f);
    m_Dir = Dir;
}

void InputController::Decay() {
    float d = Mathf::Clamp01(DeScenctivity * Time::deltaTime);
    Dir += (Vector2(0.0f) - Dir) * d;
}

void InputController::On_PointerDown(Vector2 pos) {
    Ini_Pos = Vector3(pos, 0.0f);
    raycatHit_Obj = nullptr;
    if (Camera* cam = mainCamera ? mainCamera.get() : Camera::main()) {
        Vector3 origin, dir;
        cam->ScreenPointToRay(pos, origin, dir);
        RaycastHit hit;
        if (Physics::Raycast(origin, dir, Ray_length, hit, LayerMask_Interactable) && hit.collider)
            raycatHit_Obj = hit.collider->gameObject();
    }
    move = true;
}

void InputController::On_PointerDragging(Vector2 p) {
    DeltaPos = p - Vector2(Ini_Pos);
    // Both axes are divided by the screen width, so a 192 pixel offset at width 1920 gives 0.1
    // either way.
    Delta_X = std::fabs(DeltaPos.x) / H_Res;
    Delta_Y = std::fabs(DeltaPos.y) / H_Res;
    float s = Mathf::Clamp01(Scenctivity * Time::deltaTime);
    // The anchor chases the pointer, so a mouse held still soon falls under the threshold and Dir
    // fades.
    Ini_Pos += (Vector3(p, 0.0f) - Ini_Pos) * s;
    Ini_Pos.z = 0.0f;
    if (glm::length(DeltaPos) > Min_Input_Treshhold)
        Dir = Vector2(Delta_X * (DeltaPos.x >= 0.0f ? 1.0f : -1.0f), Delta_Y * (DeltaPos.y >= 0.0f ? 1.0f : -1.0f));
    else
        Decay();
    if (mainCamera && mainCamera->fieldOfView < 80.0f) mainCamera->fieldOfView += 10.0f * Time::deltaTime;
}

// Runs on every idle frame, not just at release, which lets Dir and the field of view ease back
// gradually.
void InputController::On_PointerUp() {
    Decay();
    raycatHit_Obj = nullptr;
    if (mainCamera && mainCamera->fieldOfView > 60.0f) mainCamera->fieldOfView -= 10.0f * Time::deltaTime;
    move = false;
}

}  // namespace busway
