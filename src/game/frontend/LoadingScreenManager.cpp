#include "game/frontend/LoadingScreenManager.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "game/services/AdsManager.h"

namespace busway {

void LoadingScreenManager::OnEnable() {
    StartCoroutine(LoadNextLevel());
    if (AdsManager::Instance) AdsManager::Instance->ShowInterstitial();
}

engine::Routine LoadingScreenManager::LoadNextLevel() {
    auto op = engine::SceneManager::LoadSceneAsync(currentScene);
    while (op && !op->isDone) {
        // The load stops at 0.9 until the switch; that reads as a full bar.
        progress = std::clamp(op->progress / 0.9f, 0.0f, 1.0f);
        if (LoadingBarFiller) LoadingBarFiller->fillAmount = progress;
        co_await engine::NextFrame{};
    }
}

}  // namespace busway
