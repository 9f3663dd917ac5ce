#pragma once
// The trigger zone of a courtesy-mode stop: holds the bus there, asks for the door and hands
// the stop's passengers to the level controller. Fires once; the zone goes with it.
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Signal.h"

namespace busway {

class BusStopManager;

class CityBusStopPickUp : public engine::Component {
public:
    engine::Ref<BusStopManager> busStopManager;
    engine::Transform* resetPos = nullptr;  // where the bus stands while it is at the stop

    // A stop served: the courtesy level counts it (its totalbusStopObtained).
    engine::Signal<void()> onStopObtained;

    void OnTriggerEnter(engine::Collider& other) override;
    // The bus has been held here; the zone goes at the end of the frame.
    bool fired() const { return fired_; }

private:
    // The zone goes at the end of the frame; the bus's other colliders may enter before that.
    bool fired_ = false;
};

}  // namespace busway
