#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Image;
}

namespace busway {

// The loading panel: each activation loads currentScene in the background and fills the bar.
class LoadingScreenManager : public engine::Component {
public:
    engine::Ref<engine::Image> LoadingBarFiller;
    std::string currentScene;
    float progress = 0.0f;

    void OnEnable() override;

    engine::Routine LoadNextLevel();
};

}  // namespace busway
