#pragma once
// The small road zones: warnings, announcements, spoken directions, traffic density, scenery
// switches, the activity area, falling leaves and a sound that fades with distance.
#include <vector>

#include "engine/core/Component.h"
#include "game/audio/SoundManager.h"
#include "game/road/ZoneKit.h"

namespace engine {
class AudioSource;
}

namespace busway {

// Each zone reacts to the bus arriving once, however many of its colliders come in.
class BusZone : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) final;
    void OnTriggerExit(engine::Collider& other) final;

protected:
    virtual void BusEntered() {}
    virtual void BusLeft() {}

private:
    zones::Occupants inside_;
};

class AccidentPopUp : public BusZone {
protected:
    void BusEntered() override;
};

class Annoucment : public BusZone {
public:
    SoundType sound = SoundType::CourtesyAnnoucment;

protected:
    void BusEntered() override;
};

class GiveDirection : public BusZone {
public:
    bool Left = false, Right = false, ExitLeft = false, ExitRight = false, Forward = false;

protected:
    void BusEntered() override;
};

// Lighter traffic from here on.
class DecreaseTraffic : public BusZone {
protected:
    void BusEntered() override;
};

// Shows its scenery; traffic back to full.
class ActiveScene : public BusZone {
public:
    engine::Ref<engine::GameObject> scene;

protected:
    void BusEntered() override;
};

// Shows its scenery too (it never hides it).
class DeactiveScene : public BusZone {
public:
    engine::Ref<engine::GameObject> Scene;

protected:
    void BusEntered() override;
};

// While the bus is inside, a career activity such as refuelling completes. It counts once: an
// activity that ended inside (the flag cleared under the bus) is not offered again.
class ActivityArea : public BusZone {
public:
    bool done = false;

protected:
    void BusEntered() override;
    void BusLeft() override;
};

class ActivateLeaves : public BusZone {
protected:
    void BusEntered() override;
};

// On each bus, switched on by the leaves zone: every 25 s the falling leaves are hidden again.
class LeavesSystem : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    engine::Routine Shed();
};

// A sound at full volume at the zone, fading out linearly to silence 60 units away.
class EnableFlares : public engine::Component {
public:
    engine::Ref<engine::AudioSource> audio;
    std::vector<engine::Ref<engine::GameObject>> flares;
    engine::Ref<engine::GameObject> player;
    float distance = 0.0f;

    void Update() override;
};

// Authored marker data with no behaviour.
class TrafficData : public engine::Component {};

}  // namespace busway
