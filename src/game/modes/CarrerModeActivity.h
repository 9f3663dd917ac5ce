#pragma once
#include "engine/core/Component.h"

namespace busway {

// The trigger zone of a career activity station: holds the bus, opens the doors, and ends the
// activity a few seconds after the passengers start leaving.
class CarrerModeActivity : public engine::Component {
public:
    engine::Ref<engine::GameObject> BusStation;
    bool oneTime = false;

    void OnTriggerEnter(engine::Collider& other) override;
    void ActivityCompleted();

private:
    engine::Routine Completing();
};

}  // namespace busway
