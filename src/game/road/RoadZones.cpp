/*
 * Turns the bus's arrival at a road zone into an effect such as a sound, a message, a traffic
 * density or shown scenery. BusZone filters the trigger events, and its subclasses override
 * BusEntered and, where leaving matters, BusLeft. Two components work without triggers:
 * LeavesSystem, which ActivateLeaves switches on at the current bus, runs a timer, and
 * EnableFlares sets its volume from the distance to that bus on each update.
 */
#include "game/road/RoadZones.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/traffic/TrafficSystem.h"
#include "game/level/GameHandler.h"

namespace busway {

using engine::Collider;

namespace {

void PlayCue(SoundType t) {
    if (SoundManager::Instance) SoundManager::Instance->PlayandGenerateSound(t);
}

void Speak(SoundType t) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySingleSFX(t);
}

void Density(int n) {
    if (auto* ts = engine::TrafficSystem::Instance.get()) ts->SetDensity(n);
}

}  // namespace

void BusZone::OnTriggerEnter(Collider& other) {
    if (zones::IsBus(other) && inside_.Enter(other)) BusEntered();
}

void BusZone::OnTriggerExit(Collider& other) {
    if (zones::IsBus(other) && inside_.Exit(other)) BusLeft();
}

void AccidentPopUp::BusEntered() {
    if (GameHandler* gh = GameHandler::Instance.get()) gh->GiveInstruction("ACCIDENT AHEAD! PLEASE SLOW DOWN", true);
    PlayCue(SoundType::Accident);
}

void Annoucment::BusEntered() { PlayCue(sound); }

void GiveDirection::BusEntered() {
    // Only the first flag found set speaks, in this order; with none set the zone is silent.
    if (Left) Speak(SoundType::TurnLeft);
    else if (Right) Speak(SoundType::TurnRight);
    else if (ExitLeft) Speak(SoundType::ExitLeft);
    else if (ExitRight) Speak(SoundType::ExitRight);
    else if (Forward) Speak(SoundType::GoForward);
}

void DecreaseTraffic::BusEntered() { Density(5); }

void ActiveScene::BusEntered() {
    zones::SetActive(scene, true);
    Density(20);
}

void DeactiveScene::BusEntered() { zones::SetActive(Scene, true); }

void ActivityArea::BusEntered() {
    if (GameHandler* gh = GameHandler::Instance.get(); gh && !done) gh->activityArea = true;
}

void ActivityArea::BusLeft() {
    GameHandler* gh = GameHandler::Instance.get();
    if (!gh || done) return;
    // A flag still up means the activity was not finished, so the area is offered again on the
    // next visit; a cleared flag closes it for good.
    done = !gh->activityArea;
    gh->activityArea = false;
}

void ActivateLeaves::BusEntered() {
    GameHandler* gh = GameHandler::Instance.get();
    if (!gh) return;
    zones::SetActive(gh->Leaves, true);
    if (gh->currentBus)
        if (auto* leaves = gh->currentBus->GetComponent<LeavesSystem>()) leaves->SetEnabled(true);
}

void LeavesSystem::OnEnable() { StartCoroutine(Shed()); }

// Ends the Shed loop, so that switching the component on again does not leave two of them running.
void LeavesSystem::OnDisable() { StopAllCoroutines(); }

engine::Routine LeavesSystem::Shed() {
    for (;;) {
        for (int i = 0; i < 2; ++i) {
            co_await engine::Seconds{25.0f};
            if (GameHandler* gh = GameHandler::Instance.get()) zones::SetActive(gh->Leaves, false);
        }
    }
}

void EnableFlares::Update() {
    GameHandler* gh = GameHandler::Instance.get();
    if (!gh || !gh->currentBus || !audio) return;
    float d = engine::Distance(transform()->position(), gh->currentBus->transform().position());
    // At 15 units the volume is 0.75; beyond 60 the clamp keeps it at 0 rather than negative.
    audio->volume = engine::Mathf::Clamp01(1.0f - d / 60.0f);
}

}  // namespace busway
