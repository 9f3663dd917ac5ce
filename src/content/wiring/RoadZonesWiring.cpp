#include "content/wiring/Wiring.h"
#include "engine/anim/Animator.h"
#include "game/road/DriverStartingCutScene.h"
#include "game/road/RoadZones.h"

namespace busway::content {

using namespace engine;

namespace {

// Each bus's opening scene: its driver walks the authored waypoints to the seat.
void WireDriver(GameObject* bus) {
    GameObject* cut = FindDeep(bus, "StartingCutScene");
    GameObject* driver = FindDeep(cut, "Driver");
    if (!driver) return;
    auto* walk = driver->AddComponent<DriverStartingCutScene>();
    if (GameObject* wps = FindDeep(cut, "waypoints"))
        for (Transform* p : wps->transform().children()) walk->waypoints.push_back(p);
    walk->Remote = FindDeep(driver, "Remote");
    // The click of the key remote as the hand comes up.
    if (auto* a = driver->GetComponent<Animator>(); a && a->controller && a->controller->states.count("Text"))
        if (auto& clip = a->controller->states.at("Text").clip) {
            Ref<DriverStartingCutScene> weak(walk);
            clip->AddEvent(0.3f, [weak] {
                if (weak) weak->PlayRemoteSound();
            });
        }
}

}  // namespace

void WireRoadZones(const LevelParts& parts) {
    for (GameObject* bus : parts.buses)
        if (bus) bus->AddComponent<LeavesSystem>()->SetEnabled(false);
    for (GameObject* bus : parts.buses)
        if (bus) WireDriver(bus);
}

}  // namespace busway::content
