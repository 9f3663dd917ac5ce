#pragma once
// A panel that covers the driving screen: while it shows, the HUD under it is hidden, so the
// option wheel or an out-of-fuel countdown never shows through it. What it hid comes back when
// it closes. What the game shows under it meanwhile (a door closing brings the driving panel
// back) is hidden too.
#include <vector>

#include "engine/core/Engine.h"

namespace busway::content {

class CoverBelow : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> below;

    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    std::vector<engine::Ref<engine::GameObject>> hidden_;
};

}  // namespace busway::content
