#pragma once
#include "engine/core/Component.h"

namespace busway {

// A panel that hides itself a while after it is shown and opens the level's next panel.
class DeactiveItself : public engine::Component {
public:
    float time = 0.0f;

    void OnEnable() override;
    // Hides the panel before its time, still opening the next one.
    void HideNow();

private:
    engine::Routine HideLater();
};

}  // namespace busway
