#pragma once
// Animals or school children crossing the road while the bus waits, and the zone on the far
// side that hands the bus back to the player.
#include <vector>

#include "engine/core/Component.h"
#include "game/road/CrossingWalkers.h"
#include "game/road/ZoneKit.h"

namespace busway {

class TrafficLightStatus;

class AnimalCrossingCutScene : public engine::Component {
public:
    std::vector<engine::Ref<AnimalAi>> kids;
    engine::Ref<engine::GameObject> cam;
    bool startMoving = false;
    int speed = 0;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void PlayCowSound();
    engine::Routine Release();

private:
    zones::Occupants inside_;
};

class SchoolCrossingCutScene : public engine::Component {
public:
    std::vector<engine::Ref<KidsAi>> kids;
    engine::Ref<engine::GameObject> cam;
    bool startMoving = false;
    bool schoolCrossing = false;
    engine::Ref<TrafficLightStatus> trafficLightStatus;
    int speed = 0;

    void OnTriggerEnter(engine::Collider& other) override;
    engine::Routine Release();
};

class KidsCutSceneEnd : public engine::Component {
public:
    engine::Ref<engine::GameObject> cam;
    bool schoolCrossing = false;

    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool ended_ = false;
};

}  // namespace busway
