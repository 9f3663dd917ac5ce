#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace busway {

// Stop-arrival zone: halts the bus for the door, at an intermediate stop or the level's last.
class Active : public engine::Component {
public:
    engine::Ref<engine::GameObject> obj;  // marker hidden on arrival
    bool disableObj = false;              // the zone is live
    bool LevelPassed = false;             // this is the level's final stop
    std::vector<engine::Ref<engine::GameObject>> p;  // hidden at an intermediate stop

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace busway
