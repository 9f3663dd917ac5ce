#pragma once
#include <string>

#include "engine/core/Component.h"
#include "game/frontend/Scene.h"

namespace busway {

// The mode-selection screen: each choice fades to its scene; only the first press counts.
class ModeSelectionManager : public engine::Component {
public:
    Scene FreeModeScene = Scene::GamePlay;
    Scene LevelSelectionScene = Scene::LevelSelection;
    Scene PreScene = Scene::MainMenu;
    Scene HelicopterSelection = Scene::HelicopterSelection;
    bool pressed = false;

    void Start() override;

    void ModeSelection(const std::string& mode);
    void Back();
    void Heli();
};

}  // namespace busway
