#pragma once
#include "engine/core/Component.h"

namespace busway {

// Start of a limited road: arms the level controller's speed watch for the checkpost ahead.
class StartCheckingSppedLimit : public engine::Component {
public:
    int speedLimit = 80;  // km/h
    engine::Ref<engine::GameObject> currentPoliceStop;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace busway
