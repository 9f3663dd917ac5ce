#pragma once
// A bus stop's waiting passengers, in boarding order.
#include <vector>

#include "engine/core/Engine.h"

namespace busway {

class BusStopManager : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> passengers;  // each carries a PassengerAI
    bool Obtained = false;  // authored; the mini-map draws no way to a stop that has it
    engine::Ref<engine::GameObject> particle;  // the stop's marker

    void Start() override;
    void AddPassengerRoute();
    void AddPassengertoMain();

private:
    engine::Routine SetUp();
};

}  // namespace busway
