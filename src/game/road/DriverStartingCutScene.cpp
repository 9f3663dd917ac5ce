/*
 * Walks the driver along waypoints to his seat, opening the bus door on the way. Update moves him
 * each frame until a short ray ahead hits the door, then waits while WaitForDoor watches for it to
 * open. On the last waypoint Update hands over to Seated, which has the door closed. The
 * waitingForDoor flag links Update and the coroutine: one sets it, the other clears it.
 */
#include "game/road/DriverStartingCutScene.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/audio/SoundManager.h"
#include "game/level/Door.h"
#include "game/level/GameHandler.h"
#include "game/level/myController.h"
#include "game/road/ZoneKit.h"

namespace busway {

using namespace engine;

namespace {

void SetBool(const Ref<Animator>& a, const char* name, bool v) {
    if (a) a->SetBool(name, v);
}

Animator* FrontDoor() {
    GameHandler* gh = GameHandler::Instance.get();
    if (!gh || !gh->currentBusController) return nullptr;
    return gh->currentBusController->FrontDoorAnim.get();
}

}  // namespace

void DriverStartingCutScene::Start() { animator = GetComponent<Animator>(); }

// At the seat the door closes behind him. The close is asked for once, and a request the door
// did not take that frame is withdrawn, so it cannot linger and shut the door the moment it
// next opens at a stop.
void DriverStartingCutScene::Seated() {
    SetBool(animator, "IsWalking", false);
    Animator* door = FrontDoor();
    // With no door found the count does not advance, so the close request is still made once a
    // door is there.
    if (!door) return;
    if (closeFrames_ == 0) door->SetTrigger("Close");
    else if (closeFrames_ == 1) door->ResetTrigger("Close");
    // The count runs 0, 1, 2: ask, withdraw, then leave the door alone, though Update keeps
    // calling this each frame.
    if (closeFrames_ < 2) ++closeFrames_;
}

void DriverStartingCutScene::Update() {
    if (waypoints.empty()) return;
    Transform* me = transform();
    Transform* target = waypoints[size_t(currentWaypoint)];
    if (!target) return;
    distance = Distance(me->position(), target->position());
    // He waves while heading for the first waypoint and stops once the index moves on.
    SetBool(animator, "IsWaving", currentWaypoint == 0);
    if (distance < 0.75f) {
        // The index stays on the last waypoint, so with three points it never passes 2 and later
        // frames come back here.
        if (currentWaypoint + 1 >= int(waypoints.size())) {
            Seated();
            return;
        }
        target = waypoints[size_t(++currentWaypoint)];
        if (!target) return;
    }

    Vector3 to = target->position() - me->position();
    RaycastHit hit;
    // The length test keeps a zero vector out of normalize, which would give an unusable
    // direction. The ray reaches one unit, so he halts just short of the door.
    if (glm::length(to) > 1e-5f && Physics::Raycast(me->position(), glm::normalize(to), 1.0f, hit) && hit.collider &&
        hit.collider->CompareTag("Door")) {
        // A wait is already running; returning here keeps him in place and avoids a second
        // coroutine.
        if (waitingForDoor) return;
        waitingForDoor = true;
        SetBool(animator, "IsWalking", false);
        GameObject* door = hit.collider->gameObject();
        StartCoroutine(WaitForDoor(door));
        // Should the ray meet the door again after the wait, he waits again but does not repeat
        // the opening or the texting.
        if (!oneTime) {
            if (auto* a = door->GetComponent<Animator>()) a->SetTrigger("Open");
            zones::SetActive(Remote, true);
            if (animator) animator->SetTrigger("IsTexting");
            oneTime = true;
        }
        return;
    }
    zones::StepToward(*me, target->position(), speed, Time::deltaTime);
    SetBool(animator, "IsWalking", true);
}

Routine DriverStartingCutScene::WaitForDoor(Ref<GameObject> door) {
    for (;;) {
        Door* d = door ? door->GetComponent<Door>() : nullptr;
        // A door that is gone or has no Door component counts as closed, so the wait goes on.
        if (d && d->Open) {
            waitingForDoor = false;
            SetBool(animator, "IsWalking", true);
            co_return;
        }
        SetBool(animator, "IsWalking", false);
        // Gives up the rest of the frame, so the door is checked once per frame.
        co_await EndOfFrame{};
    }
}

void DriverStartingCutScene::PlayRemoteSound() {
    if (!SoundManager::Instance) return;
    SoundManager::Instance->PlaySingleSFX(SoundType::Remote);
    SoundManager::Instance->PlayandGenerateSound(SoundType::OpenDoor);
}

}  // namespace busway
