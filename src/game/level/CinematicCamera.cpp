/*
 * Glides the camera through its viewpoints, then frees the bus for driving. Update chooses the
 * viewpoint by its time and FixedUpdate eases the camera towards it; they share currentPosition,
 * and an empty list idles both. The list loops until EndIntro is called, which releases the bus
 * and destroys the camera's own object.
 */
#include "game/level/CinematicCamera.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "game/audio/SoundManager.h"
#include "game/level/GameHandler.h"

namespace busway {

using namespace engine;

void CinematicCamera::Start() {
    if (currentPosition < int(cameraPositions.size()))
        transform()->SetPosition(cameraPositions[size_t(currentPosition)].position->position());
}

void CinematicCamera::Update() {
    if (cameraPositions.empty()) return;
    timer += Time::deltaTime;
    if (timer > cameraPositions[size_t(currentPosition)].time) {
        currentPosition += 1;
        // The index wraps before the callback runs and before it is used again below, so it stays
        // inside the list.
        if (currentPosition >= int(cameraPositions.size())) {
            currentPosition = 0;
            if (onLastPositionReached) onLastPositionReached();
        }
        timer = 0.0f;
        offset = transform()->position() - cameraPositions[size_t(currentPosition)].position->position();
    }
}

void CinematicCamera::FixedUpdate() {
    if (cameraPositions.empty()) return;
    const CameraPosition& p = cameraPositions[size_t(currentPosition)];
    // With smoothing 2 and a step of 0.02 s, s is 0.04: each step covers 4% of the remaining
    // distance, so the glide slows as it arrives. The clamp keeps a large product from
    // overshooting.
    float s = Mathf::Clamp01(p.smoothing * Time::deltaTime);
    Transform* t = transform();
    t->SetPosition(Lerp(t->position(), p.position->position(), s));
    if (p.target) {
        Vector3 look = p.target->position() - t->position();
        // A camera sitting on its target has no direction to look in, so it keeps its rotation.
        if (glm::length(look) > 1e-5f) t->SetRotation(Slerp(t->rotation(), LookRotation(look), s));
    }
}

void CinematicCamera::EndIntro() {
    GameHandler* gh = GameHandler::Instance;
    if (gh && gh->currentBus) {
        if (auto* box = gh->currentBus->GetComponent<BoxCollider>()) box->SetEnabled(true);
        if (auto* body = gh->currentBus->GetComponent<Rigidbody>()) body->SetKinematic(false);
    }
    if (auto* vc = VehicleController::activePlayerVehicle.get())
        if (auto* body = vc->rigid()) body->SetKinematic(false);
    if (auto* cam = FindObjectOfType<VehicleCamera>()) cam->SetFarClipPlane(500.0f);
    if (gh && gh->BusCheckPanel) gh->BusCheckPanel->SetActive(true);
    if (!cameraPositions.empty() && cameraPositions[0].target) Destroy(cameraPositions[0].target->gameObject());
    if (gh && gh->CourtesyMode && SoundManager::Instance)
        SoundManager::Instance->PlayandGenerateSound(SoundType::CourtesyAnnoucment);
    Destroy(gameObject());
}

}  // namespace busway
