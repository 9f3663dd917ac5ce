#pragma once
// The level crossing: the bus waits at the barriers while the train passes.
#include "engine/core/Component.h"
#include "game/road/RoadZones.h"

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine

namespace busway {

class TrainActivator : public engine::Component {
public:
    engine::Ref<engine::Animator> train;
    engine::Ref<engine::Animator> trainStick1, trainStick2;
    engine::Ref<engine::AudioSource> ringsSound, TrainSound;
    bool oneTime = false;

    void OnTriggerEnter(engine::Collider& other) override;
    void ActiveTrain();
    // Fired by the train's run when it has passed the crossing.
    void OpenStick();
};

// Approach warning before the crossing, on every entry.
class ActiveTrainArea : public BusZone {
public:
    engine::Ref<engine::GameObject> a;

protected:
    void BusEntered() override;
};

}  // namespace busway
