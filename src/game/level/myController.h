#pragma once
// The bus's own side of a level: doors, kneeling, the extra brake pull, seated passengers and
// the cabin switches the option wheel and the passengers' requests share.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Signal.h"

namespace engine {
class Animator;
}

namespace busway {

class myController : public engine::Component {
public:
    engine::Ref<engine::Animator> DoorAnim;
    engine::Ref<engine::Animator> FrontDoorAnim;
    engine::Ref<engine::GameObject> PassengerCam;
    bool haveWifi = false, haveMeal = false, haveRadio = false, haveScreens = false, haveShades = false,
         haveAc = false, haveComfortableSeats = false;
    bool wifi = false, meal = false, radio = false, screen = false, shade = false, ac = false, seats = false,
         lights = false, mirror = false, criuse = false, map = false;
    std::vector<engine::Ref<engine::GameObject>> sittingPos;
    std::vector<engine::Ref<engine::GameObject>> movePos;
    engine::Ref<engine::GameObject> ArrowCanvas;
    engine::Ref<engine::GameObject> tracker;
    float downValue = 0.1f;
    // Scene points: transforms of objects of this bus.
    std::vector<engine::Transform*> PassengerRoute;
    std::vector<engine::Transform*> PassengerRouteExit;
    std::vector<engine::Ref<engine::GameObject>> SittingPassengers;
    engine::Ref<engine::GameObject> SteeringWheelCam;
    float BreakForce = 2.0f;
    engine::Ref<engine::GameObject> LeftIndicator, RightIndicator;
    engine::Ref<engine::GameObject> BrakeLights;
    bool LeftIndicatorStatus = false, RightIndicatorStatus = false;
    engine::Ref<engine::GameObject> StartingCutScene;
    int a = 0;

    // The passengers' request cycle answers these on the level controller's object: all
    // passengers of a stop seated, and a hard collision.
    engine::Signal<void(engine::GameObject* handler)> onAllSeated;
    engine::Signal<void(engine::GameObject* handler)> onAccident;

    void OpenDoor();
    void CloseDoor();
    // Kneeling: every wheel's suspension distance goes 0.2 - t * value over one second.
    engine::Routine wait(float value);
    void LowerTheBus();
    void UpperTheBus();
    void ActivePassenger();
    void SendMessage();
    void Switch(const std::string& type);

    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace busway
