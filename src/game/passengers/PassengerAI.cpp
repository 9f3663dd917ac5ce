/*
 * Walks a passenger point by point along a route copied from the bus, then idles it, seats it and
 * hides it. SendAlong picks the route and raises the matching flag; Update calls Walk while that
 * flag is set, and Walk clears it at the end and calls Arrive. Both routes share currentPoint, so
 * a walk starts from wherever the last one left the index. Arrive books Sit a quarter of a second
 * later.
 */
#include "game/passengers/PassengerAI.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "game/level/GameHandler.h"
#include "game/level/myController.h"

namespace busway {

using namespace engine;

void PassengerAI::Move() {
    // Only an idle figure changes state, so a repeated call does not restart the walk animation.
    if (currentState != AiState::Idle) return;
    currentState = AiState::Walking;
    ChangeAnimation(AiState::Walking);
}

void PassengerAI::ChangeAnimation(AiState state) {
    if (!anim) return;
    switch (state) {
        case AiState::Idle: anim->SetTrigger("Idle"); break;
        case AiState::Sitting: anim->SetTrigger("Sit"); break;
        case AiState::Walking: anim->SetTrigger("Walk"); break;
    }
}

void PassengerAI::Sit() {
    GameHandler* gh = GameHandler::Instance;
    if (gh && gh->currentBusController) gh->currentBusController->ActivePassenger();
    // As a child of the bus the figure travels with it; being inactive, it stays hidden until
    // SendAlong wakes it for the exit route.
    if (gh && gh->currentBus) transform()->SetParent(&gh->currentBus->transform(), true);
    gameObject()->SetActive(false);
    oneTime = false;
}

void PassengerAI::Update() {
    // The flag goes in by reference, so Walk itself ends the walk by clearing it.
    if (active) Walk(Waypoints, +1, active);
    if (activenew) Walk(WaypointsExit, -1, activenew);
}

void PassengerAI::Walk(const std::vector<Transform*>& route, int step, bool& walking) {
    if (route.empty()) {  // nothing to walk: a route left out of the bus
        walking = false;
        return;
    }
    const int last = int(route.size()) - 1;
    // The index may come from a route of another length: boarding that ended at point 5 starts a
    // four-point exit route at point 3.
    currentPoint = std::clamp(currentPoint, 0, last);
    Transform* self = transform();
    Vector3 pos = self->position();
    if (currentTarget) distanceFromDistination = Distance(pos, currentTarget->transform().position());

    // Within 0.1 units the point counts as reached and the index moves by step. Running off either
    // end finishes the walk, and the index is put back in range because the lines below still use
    // it.
    if (Distance(pos, route[size_t(currentPoint)]->position()) <= 0.1f) {
        currentPoint += step;
        if (currentPoint < 0 || currentPoint > last) {
            walking = false;
            currentPoint = last;
            Arrive();
        }
    }

    Vector3 target = route[size_t(currentPoint)]->position();
    // Scaled by frame time: at speed 2 a 0.02 s frame moves the figure 0.04 units.
    Vector3 next = MoveTowards(pos, target, speed * Time::deltaTime);
    self->SetPosition(next);
    Vector3 look = target - next;
    // Standing on the point there is nowhere to look: keep the heading rather than snap round.
    if (glm::length(look) > 1e-4f)
        self->SetRotation(Slerp(self->rotation(), LookRotation(look), Mathf::Clamp01(2.0f * speed * Time::deltaTime)));
    // Only the heading is kept, so the figure stays upright on a sloping route.
    self->SetRotation(Euler(0.0f, self->eulerAngles().y, 0.0f));
}

void PassengerAI::Arrive() {
    // oneTime stays set until Sit has run, so one arrival books one Sit.
    if (oneTime) return;
    currentState = AiState::Idle;
    ChangeAnimation(AiState::Idle);
    Invoke(&PassengerAI::Sit, 0.25f);
    oneTime = true;
}

void PassengerAI::SendAlong(const Ref<PassengerAI>& p, myController& bus, int index, bool exitRoute) {
    PassengerAI* ai = p.get();
    if (!ai) return;
    if (exitRoute) {
        ai->gameObject()->SetActive(true);
        ai->WaypointsExit = bus.PassengerRouteExit;
    } else {
        ai->Waypoints = bus.PassengerRoute;
    }
    ai->currentTarget = bus.movePos.empty() ? nullptr : bus.movePos[0].get();
    // A passenger whose index is past the last seat gets none: index 4 with four seats leaves
    // sittingPos empty.
    ai->sittingPos = index >= 0 && size_t(index) < bus.sittingPos.size() ? bus.sittingPos[size_t(index)].get() : nullptr;
    (exitRoute ? ai->activenew : ai->active) = true;
    ai->Move();
}

}  // namespace busway
