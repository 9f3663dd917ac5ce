#pragma once
// Moves a list of objects (all but the first) under a new parent.
#include <vector>

#include "engine/core/Engine.h"

namespace busway {

class Shift : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> Ga;
    engine::Transform* parent = nullptr;

    void ShiftObject();
};

}  // namespace busway
