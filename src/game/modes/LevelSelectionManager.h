#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "game/frontend/Scene.h"

namespace engine {
struct Sprite;
}

namespace busway {

// The level list: unlocked levels open, the chosen one fades to NextScene.
class LevelSelectionManager : public engine::Component {
public:
    Scene NextScene = Scene::GamePlay;
    Scene PreScene = Scene::ModeSelection;
    // Per level: child 0 caption, child 1 lock overlay, child 2 strip image.
    std::vector<engine::Ref<engine::GameObject>> Levels;
    bool pressed = false;
    std::shared_ptr<engine::Sprite> UnlockedStrip;

    void Start() override;

    void SelectLevel(int i);
    void Back();
    void SetLevelText();
    void CheckUnlockLevels();
};

}  // namespace busway
