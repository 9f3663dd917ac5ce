#pragma once
// Level authoring aid: names a row of stop positions BusStop3, BusStop4, ...
#include <vector>

#include "engine/core/Engine.h"

namespace busway {

class GenerateBusStop : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> pos;
    engine::Ref<engine::GameObject> busStop;

    void Generate();
};

}  // namespace busway
