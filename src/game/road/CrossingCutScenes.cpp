/*
 * Plays the crossing scenes: the bus is frozen, a scene camera takes over and the walkers are set
 * off one at a time. The animal and school zones share StartScene and SendOneByOne and differ in
 * their entry conditions, intervals and handling of the signal. Control returns through
 * KidsCutSceneEnd, where the first walker tagged Kid undoes what StartScene did. The cam object is
 * destroyed there, so it has to be the last thing used.
 */
#include "game/road/CrossingCutScenes.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/traffic/TrafficSystem.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleCamera.h"
#include "game/level/GameHandler.h"
#include "game/level/MoveCamera.h"
#include "game/road/TrafficLightStatus.h"

namespace busway {

using engine::Collider;

namespace {

engine::TrafficSystem* Traffic() { return engine::TrafficSystem::Instance.get(); }

engine::Vector3 BusPosition() {
    engine::GameObject* bus = zones::Bus();
    return bus ? bus->transform().position() : engine::Vector3(0.0f);
}

// The bus waits while the scene camera shows the crossing and no traffic drives near it.
void StartScene(const engine::Ref<engine::GameObject>& cam) {
    zones::SetActive(cam, true);
    zones::ShowGameplayPanel(false);
    // Stays in force until KidsCutSceneEnd turns the waypoints back on.
    if (auto* ts = Traffic()) ts->DisableWaypointsInRadius(BusPosition(), 100.0f);
    zones::FreezeBus();
}

// The list is taken by value, so the coroutine keeps its own copy across the waits.
template <class Walker> engine::Routine SendOneByOne(engine::Component& self, std::vector<engine::Ref<Walker>> kids,
                                                     float interval) {
    for (auto& k : kids) {
        // The wait comes before each walker, the first included: four walkers at 1 s start at 1,
        // 2, 3 and 4 s. An empty entry still costs its interval.
        co_await engine::Seconds{interval};
        if (k) k->active = true;
    }
    // Removes the scene component, not its object, once the last walker is off, so the scene does
    // not run again.
    engine::Destroy(&self);
}

}  // namespace

void AnimalCrossingCutScene::OnTriggerEnter(Collider& other) {
    // Enter has to accept the collider as well; OnTriggerExit reports to the same object, so
    // entries and exits stay paired.
    if (!zones::IsBus(other) || !inside_.Enter(other)) return;
    startMoving = true;
    StartScene(cam);
    StartCoroutine(Release());
    Invoke(&AnimalCrossingCutScene::PlayCowSound, 1.0f);
}

void AnimalCrossingCutScene::OnTriggerExit(Collider& other) {
    if (zones::IsBus(other)) inside_.Exit(other);
}

void AnimalCrossingCutScene::PlayCowSound() {
    if (auto* call = GetComponent<engine::AudioSource>()) call->Play();
}

engine::Routine AnimalCrossingCutScene::Release() { return SendOneByOne(*this, kids, 1.0f); }

void SchoolCrossingCutScene::OnTriggerEnter(Collider& other) {
    // Once only: the bus's second collider arrives in the same step as its first.
    if (startMoving || !zones::IsBus(other)) return;
    // Only a long enough red gives the children time to cross.
    if (!trafficLightStatus || trafficLightStatus->time <= 8.0f) return;
    // Set only after the red-light test: an entry refused at 8 s or less leaves the scene free to
    // start on a later one.
    startMoving = true;
    StartScene(cam);
    // With the box off, the bus standing in the zone causes no further entries.
    if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
    if (schoolCrossing) {
        if (GameHandler* gh = GameHandler::Instance.get()) {
            // The player's signal display is forced to red while the children cross.
            zones::SetActive(gh->Singal, true);
            zones::SetActive(gh->Red, true);
            zones::SetActive(gh->Yellow, false);
            zones::SetActive(gh->Green, false);
        }
        // StartScene has closed the waypoints within 100 units; this also clears the traffic
        // within 50.
        if (auto* ts = Traffic()) ts->ClearTrafficInRadius(BusPosition(), 50.0f);
    }
    StartCoroutine(Release());
}

engine::Routine SchoolCrossingCutScene::Release() { return SendOneByOne(*this, kids, 0.25f); }

void KidsCutSceneEnd::OnTriggerEnter(Collider& other) {
    // The first child to arrive ends the scene; those behind it find ended_ set.
    if (!other.CompareTag("Kid") || ended_ || !cam) return;
    ended_ = true;
    // The far clip distance is set through the scene camera's MoveCamera, so this must come before
    // cam is destroyed.
    if (auto* glide = cam->GetComponent<MoveCamera>())
        if (glide->vekCam) glide->vekCam->SetFarClipPlane(500.0f);
    zones::ShowGameplayPanel(true);
    // Releases the body that StartScene froze; without it the bus could not move.
    zones::SetBusKinematic(false);
    if (auto* ts = Traffic()) ts->EnableAllWaypoints();
    GameHandler* gh = GameHandler::Instance.get();
    if (schoolCrossing && gh) {
        // The signal display goes away with its lamps left at red, and the signalTime label comes
        // back.
        zones::SetActive(gh->Singal, false);
        zones::SetActive(gh->Red, true);
        zones::SetActive(gh->Yellow, false);
        zones::SetActive(gh->Green, false);
        if (gh->signalTime) gh->signalTime->gameObject()->SetActive(true);
    }
    engine::Destroy(cam.get());
}

}  // namespace busway
