#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

#include "engine/core/Component.h"

namespace engine {

// Plays one clip (Play) plus any number of fire-and-forget clips (PlayOneShot). Hiding or
// destroying its object stops everything it plays; playOnAwake starts the clip when shown.
class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    ClipRef clip;
    bool loop = false;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool playOnAwake = false;
    bool mute = false;

    void Play();  // from the start
    void Stop();
    void Pause();
    void UnPause();
    // The clip or a one-shot is sounding (not while paused).
    bool isPlaying() const;
    // Playback position of the clip in seconds.
    float time() const;
    void SetTime(float seconds);
    void PlayOneShot(ClipRef c, float volumeScale = 1.0f);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Mixer-side bookkeeping; not for game code.
    struct Voice {
        std::uint64_t id = 0;
        ClipRef clip;
        double frame = 0;  // position in the clip's frames
        float volumeScale = 1.0f;
        bool seek = false;  // position was set here and must reach the mixer
    };
    Voice main;
    bool playing = false;
    bool paused = false;
    std::vector<Voice> oneShots;
};

// The listener's overall volume and pause, shared by every source.
class AudioListener : public Component {
public:
    static float volume();
    static void SetVolume(float v);  // clamped to 0..1
    static bool pause();
    static void SetPause(bool p);
};

}  // namespace engine
