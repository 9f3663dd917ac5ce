/*
 * Holds the bus for a passing train: entering plays ringsSound, makes the bus kinematic and hides
 * the gameplay panel, and the train starts 2 seconds later. OpenStick undoes the hold, so the bus
 * stays frozen until it is called. oneTime keeps the sequence from starting twice.
 */
#include "game/road/TrainActivator.h"

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Collider.h"
#include "game/audio/SoundManager.h"

namespace busway {

void TrainActivator::OnTriggerEnter(engine::Collider& other) {
    if (oneTime || !zones::IsBus(other)) return;
    if (ringsSound) ringsSound->Play();
    Invoke(&TrainActivator::ActiveTrain, 2.0f);
    zones::SetBusKinematic(true);
    zones::ShowGameplayPanel(false);
    oneTime = true;
}

void TrainActivator::ActiveTrain() {
    if (train) train->SetEnabled(true);
    if (TrainSound) TrainSound->Play();
}

void TrainActivator::OpenStick() {
    for (auto* stick : {&trainStick1, &trainStick2})
        if (*stick) (*stick)->SetTrigger("Open");
    zones::SetBusKinematic(false);
    zones::ShowGameplayPanel(true);
}

void ActiveTrainArea::BusEntered() {
    if (SoundManager::Instance) SoundManager::Instance->PlayandGenerateSound(SoundType::TrainJunction);
}

}  // namespace busway
