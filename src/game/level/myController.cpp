/*
 * Holds the bus's cabin state and reacts to boarding, braking and collisions. Each ActivePassenger
 * call counts one seated passenger; the last one raises onAllSeated, schedules the route message
 * and leads to either door closing or the passenger list. Kneeling and the extra braking act on
 * the active player vehicle, looked up afresh each frame.
 */
#include "game/level/myController.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleControls.h"
#include "engine/vehicle/WheelCollider.h"
#include "game/level/GameHandler.h"
#include "game/level/WheelInputSystem.h"

namespace busway {

using namespace engine;

void myController::OpenDoor() {
    if (FrontDoorAnim) FrontDoorAnim->SetTrigger("Open");
}

void myController::CloseDoor() {
    if (FrontDoorAnim) FrontDoorAnim->SetTrigger("Close");
}

Routine myController::wait(float value) {
    float t = 0.0f;
    while (t < 1.0f) {
        t += Time::deltaTime;
        // Every run starts from 0.2 whatever the present distance: with the default downValue
        // LowerTheBus ends near 0.1, and UpperTheBus ends near 0.21.
        if (auto* v = VehicleController::activePlayerVehicle.get())
            for (WheelCollider* w : v->allWheelColliders()) w->suspensionDistance = 0.2f - t * value;
        co_await NextFrame{};
    }
}

void myController::LowerTheBus() { StartCoroutine(wait(downValue)); }

void myController::UpperTheBus() { StartCoroutine(wait(-0.01f)); }

void myController::ActivePassenger() {
    if (!SittingPassengers.empty() && SittingPassengers[0]) SittingPassengers[0]->SetActive(true);
    a += 1;
    GameHandler* gh = GameHandler::Instance;
    // With three passengers expected, the first two calls stop here and the third goes on.
    if (!gh || a != int(gh->passenger.size())) return;
    if (WheelInputSystem* wheel = WheelInputSystem::Instance) {
        auto& entries = wheel->wheelOptions;
        size_t door = size_t(wheeloption::Door);
        if (door < entries.size() && entries[door].Item && entries[door].Item->transform().childCount() > 1)
            entries[door].Item->transform().GetChild(1)->gameObject()->SetActive(true);
    }
    onAllSeated.Emit(gh->gameObject());
    Invoke(&myController::SendMessage, 4.0f);
    if (gh->CourtesyMode) {
        gh->StartCoroutine(gh->automaticDoorClose());
        // In courtesy mode the count starts afresh, so the next group can reach its own total.
        a = 0;
    } else if (gh->PassengerListPanel) {
        gh->PassengerListPanel->SetActive(true);
    }
}

void myController::SendMessage() {
    if (GameHandler::Instance) GameHandler::Instance->GiveInstruction("PLEASE FOLLOW THE GREEN PATH ON MAP", true);
}

void myController::Switch(const std::string& type) {
    if (type == "Wifi") {
        if (haveWifi) wifi = !wifi;
    } else if (type == "AC") {
        if (haveAc) ac = !ac;
    } else if (type == "Meal") {
        if (haveMeal) {
            if (meal) {
                meal = false;
            } else {
                meal = true;
                // Clearing haveMeal makes later Meal requests do nothing here, and also stops
                // PressWheelBtn from changing the Meal lamp.
                haveMeal = false;  // served once
            }
        }
    }
}

void myController::Update() {
    GameHandler* gh = GameHandler::Instance;
    VehicleController* v = VehicleController::activePlayerVehicle;
    if (!gh || !v || !gh->BreakBtn || !gh->Gear) return;
    int dir = gh->Gear->gearDirection;
    if (!gh->BreakBtn->pressing || v->speed <= 1.0f || (dir != 0 && dir != 2)) return;
    if (Rigidbody* body = v->rigid()) {
        // The pull removes a share of the velocity: BreakForce 2 over a 0.02 s frame takes 4
        // percent. The clamp keeps a long frame from reversing the motion.
        float s = Mathf::Clamp01(BreakForce * Time::deltaTime);
        Vector3 vel = body->velocity();
        body->SetVelocity(vel + (Vector3(0.0f) - vel) * s);
    }
}

void myController::OnCollisionEnter(const Collision&) {
    VehicleController* v = VehicleController::activePlayerVehicle;
    // A speed of exactly 35 still raises no accident.
    if (!v || v->speed <= 35.0f) return;
    if (GameHandler::Instance) onAccident.Emit(GameHandler::Instance->gameObject());
}

}  // namespace busway
