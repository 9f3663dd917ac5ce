#pragma once
#include "engine/core/Component.h"

namespace busway {

// The zone at the pumps: a bus driving in stops and gets the fuel panel, once per visit.
class ActiveFuelStation : public engine::Component {
public:
    bool fuelstationOpened = false;
    engine::Ref<engine::GameObject> FuelStationIcon;

    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void ActiveStation();
};

}  // namespace busway
