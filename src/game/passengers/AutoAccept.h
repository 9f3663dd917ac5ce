#pragma once
// On the passenger list panel: accepts the list by itself five seconds after it shows.
#include "engine/core/Engine.h"

namespace busway {

class AutoAccept : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void AutoAcceptList();
};

}  // namespace busway
