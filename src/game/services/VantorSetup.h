#pragma once
#include "engine/core/Component.h"

namespace busway {

// Starts the analytics service: the dependency check, then the default app.
class VantorSetup : public engine::Component {
public:
    void* app = nullptr;  // the analytics default app; null until the check has succeeded
    void Start() override;
};

}  // namespace busway
