/*
 * Forwards animation calls to a callback or the SoundManager, skipping absent ones.
 */
#include "game/audio/AnimationEventSystem.h"

namespace busway {

void AnimationEventSystem::Action() {
    if (ev) ev();
}

void AnimationEventSystem::PlaySound() {
    if (SoundManager::Instance) SoundManager::Instance->PlayandGenerateSound(type);
}

}  // namespace busway
