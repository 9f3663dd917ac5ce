#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "game/audio/SoundManager.h"

namespace busway {

// Lets authored animations fire a cue or an event list.
class AnimationEventSystem : public engine::Component {
public:
    std::function<void()> ev;  // may be empty
    SoundType type = SoundType::GameSplash;

    void Action();
    void PlaySound();
};

}  // namespace busway
