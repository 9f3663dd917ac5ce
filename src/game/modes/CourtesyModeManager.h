#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace busway {

// The courtesy level list of the main menu: levels unlock one after another.
class CourtesyModeManager : public engine::Component {
public:
    // One button per level: child 0 the lock overlay, child 3's child 0 the label.
    std::vector<engine::Ref<engine::GameObject>> Levels;

    void Start() override;

    void CheckUnlockLevel();
    void SelectLevel(int i);
};

}  // namespace busway
