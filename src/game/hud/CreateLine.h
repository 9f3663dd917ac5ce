#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class LineRenderer;
}

namespace busway {

// An authored chain of points along the road, handed to the bus recovery 2 s after the start.
class CreateLine : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> Path;
    engine::Ref<engine::LineRenderer> line;  // optional drawing of the chain

    void Start() override;
    // Authoring: every child, in order, joins Path.
    void DetectChild();
    // Authoring: draws Path with line.
    void CreatePath();

private:
    engine::Routine HandOver();
};

}  // namespace busway
