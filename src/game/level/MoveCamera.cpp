#include "game/level/MoveCamera.h"

#include "engine/vehicle/VehicleCamera.h"

namespace busway {

using namespace engine;

void MoveCamera::Start() {
    // The vehicle camera draws nothing beyond 1 unit until the intro or the road scene ends.
    if (vekCam) vekCam->SetFarClipPlane(1.0f);
    startTime = float(Time::time);
    journeyLength = Distance(startPosition->position(), endPosition->position());
}

void MoveCamera::Update() {
    float f = journeyLength > 0.0f ? (float(Time::time) - startTime) * speed / journeyLength : 1.0f;
    f = Mathf::Clamp01(f);
    transform()->SetPosition(Lerp(startPosition->position(), endPosition->position(), f));
    transform()->SetRotation(Slerp(startPosition->rotation(), endPosition->rotation(), f));
}

}  // namespace busway
