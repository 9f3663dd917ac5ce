#include "game/frontend/SplashScreenManager.h"

#include "engine/app/Application.h"
#include "game/audio/SoundManager.h"

namespace busway {

void SplashScreenManager::Start() {
    engine::Application::SetTargetFrameRate(60);
    StartCoroutine(Splash());
}

engine::Routine SplashScreenManager::Splash() {
    // The cue marks the start of the wait, not the transition.
    if (SoundManager::Instance) SoundManager::Instance->PlaySingleSFX(SoundType::GameSplash);
    co_await engine::Seconds{waitDuration};
    FadeToScene(SceneName(NextScene), fadeDuration);
}

}  // namespace busway
