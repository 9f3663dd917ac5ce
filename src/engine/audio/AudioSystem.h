#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/core/Engine.h"

namespace engine {

class AudioSource;

// Keeps every audio source moving: on a device through the mixer, or headless by the frame
// clock (unscaled, as a real device plays on while the game is paused).
class AudioSystem : public EngineSystem {
public:
    // Created on first use; picks the device when a window is up and not headless.
    static AudioSystem& Get();
    // Closes the device (before the platform shuts SDL down). Sources fall back to the clock.
    static void Shutdown();

    bool hasDevice() const { return device_ != 0; }
    Mixer& mixer() { return mixer_; }
    std::uint64_t NewVoiceId() { return ++lastVoice_; }

    void Add(AudioSource* s);
    void Remove(AudioSource* s);

    void BeginFrame() override;
    void EndFrame() override;

    // Headless step, exposed for tools that drive time themselves.
    void AdvanceClock(float seconds);

private:
    AudioSystem();
    void OpenDevice();
    void CloseDevice();
    void SyncDevice();
    Mixer mixer_{48000, 2};
    std::uint32_t device_ = 0;
    std::uint64_t lastVoice_ = 0;
    std::vector<AudioSource*> sources_;
    std::vector<Mixer::Wish> wishes_;
    std::unordered_map<std::uint64_t, Mixer::Report> reports_;
};

}  // namespace engine
