#pragma once
#include "engine/core/Component.h"
#include "game/frontend/Scene.h"

namespace busway {

// The start-up splash: plays its cue, waits, then fades to the next scene.
class SplashScreenManager : public engine::Component {
public:
    float waitDuration = 2.5f;
    float fadeDuration = 0.6f;
    Scene NextScene = Scene::MainMenu;

    void Start() override;

private:
    engine::Routine Splash();
};

}  // namespace busway
