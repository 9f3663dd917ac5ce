#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
}

namespace busway {

// A job card's button: fixes the destination, the route id and the pay, and starts the trip.
class TakeJob : public engine::Component {
public:
    engine::Ref<engine::Button> button;
    int id = 0;  // destination station index
    std::vector<std::string> StationNames;
    int reward = 0;

    void Start() override;
    void OnEnable() override;

    void ButtonClicked();
};

}  // namespace busway
