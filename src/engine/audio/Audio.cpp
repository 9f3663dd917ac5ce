/*
 * Plays the clips of all registered sources through an SDL device or, when there is none, moves
 * their positions by the frame clock so that clips still progress and end. AudioSource methods
 * change only the source's own voices; AudioSystem visits them once a frame. With a device,
 * EndFrame hands the mixer a list of wished voices and copies its reports back, matched by voice
 * id, while SDL's callback draws sound from the same mixer. Without one, BeginFrame does the
 * stepping. Listener volume and pause are kept apart from the system, so they can be set before it
 * exists.
 */
#include "engine/audio/Audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/app/Application.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
float g_listenerVolume = 1.0f;
bool g_listenerPaused = false;
// Null until the first Get. Code that must not create the system, such as a source's destructor,
// tests this pointer instead of calling Get.
AudioSystem* g_system = nullptr;

void Callback(void* user, Uint8* stream, int bytes) {
    auto* m = static_cast<Mixer*>(user);
    // Bytes become frames: with two channels a frame is 8 bytes, so a 4096-byte buffer asks for
    // 512 frames.
    m->Mix(reinterpret_cast<float*>(stream), bytes / int(sizeof(float) * size_t(m->channels())));
}

// Moves one voice on by `seconds` of playback; false once a non-looping clip has ended.
bool Step(AudioSource::Voice& v, float pitch, bool loop, float seconds) {
    if (!v.clip || v.clip->frameCount() == 0) return false;
    double total = v.clip->frameCount();
    // Half a second at pitch 2 of a 48000 Hz clip moves 48000 frames. A negative pitch counts as 0
    // and holds the position.
    v.frame += double(seconds) * std::max(0.0f, pitch) * v.clip->frequency;
    if (v.frame < total) return true;
    if (loop) {
        // The remainder keeps the overshoot, so a loop stays in time: frame 1050 of 1000 becomes
        // 50, even after several rounds in one step.
        v.frame = std::fmod(v.frame, total);
        return true;
    }
    v.frame = total;
    return false;
}
}  // namespace

// ---- AudioSystem ----

AudioSystem& AudioSystem::Get() {
    // Never freed: sources may outlive any static order at exit.
    if (!g_system) {
        // The constructor runs while g_system is still null, so nothing it calls may use Get,
        // which would build a second system.
        g_system = new AudioSystem();
        Engine::Get().AddSystem(g_system, 50);
    }
    return *g_system;
}

AudioSystem::AudioSystem() {
    // The device is opened only once the video system is up; a system built before that runs on
    // the frame clock.
    if (!Application::isHeadless() && SDL_WasInit(SDL_INIT_VIDEO)) OpenDevice();
}

void AudioSystem::Shutdown() {
    if (g_system) g_system->CloseDevice();
}

void AudioSystem::OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogWarning(std::string("audio: no audio system (") + SDL_GetError() + "), playing silently");
        return;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = mixer_.rate();
    want.format = AUDIO_F32SYS;
    want.channels = Uint8(mixer_.channels());
    want.samples = 512;  // about 10 ms
    want.callback = Callback;
    want.userdata = &mixer_;
    // No allowed changes: SDL converts to whatever the device really runs at.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        Debug::LogWarning(std::string("audio: cannot open a device (") + SDL_GetError() + "), playing silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // SDL opens a device paused, so volume and pause reach the mixer before the first callback.
    mixer_.SetMasterVolume(g_listenerVolume);
    mixer_.SetPaused(g_listenerPaused);
    SDL_PauseAudioDevice(device_, 0);
    Debug::Log("audio: device open, 48000 Hz stereo");
}

void AudioSystem::CloseDevice() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);
    // Zero makes a second close do nothing and sends later frames to AdvanceClock.
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    wishes_.clear();
    mixer_.Sync(wishes_, reports_);
}

void AudioSystem::Add(AudioSource* s) { sources_.push_back(s); }

void AudioSystem::Remove(AudioSource* s) { sources_.erase(std::remove(sources_.begin(), sources_.end(), s), sources_.end()); }

void AudioSystem::BeginFrame() {
    // Unscaled time, so slowing or stopping game time leaves the sound's pace alone, as on a real
    // device.
    if (!device_) AdvanceClock(Time::unscaledDeltaTime);
}

void AudioSystem::EndFrame() {
    if (device_) SyncDevice();
}

void AudioSystem::AdvanceClock(float seconds) {
    if (g_listenerPaused || seconds <= 0) return;
    for (AudioSource* s : sources_) {
        // The order matters: Step moves the voice, so it may run only for a source that is playing
        // and not paused.
        if (s->playing && !s->paused && !Step(s->main, s->pitch, s->loop, seconds)) {
            s->playing = false;
            s->main.id = 0;
            s->main.frame = 0;  // a finished clip rewinds, as on a device
        }
        // One-shots move on even while the source is paused; Pause holds only the main clip.
        auto& shots = s->oneShots;
        shots.erase(std::remove_if(shots.begin(), shots.end(), [&](AudioSource::Voice& v) { return !Step(v, s->pitch, false, seconds); }),
                    shots.end());
    }
}

void AudioSystem::SyncDevice() {
    wishes_.clear();
    for (AudioSource* s : sources_) {
        // A muted source still sends its voice, at gain 0, so it keeps its place in the clip.
        float gain = s->mute ? 0.0f : std::max(0.0f, s->volume);
        if (s->playing)
            wishes_.push_back({s->main.id, s->main.clip, s->main.frame, s->main.seek, gain, s->pitch, s->loop, s->paused});
        for (auto& v : s->oneShots) wishes_.push_back({v.id, v.clip, v.frame, false, gain * v.volumeScale, s->pitch, false, false});
    }
    mixer_.Sync(wishes_, reports_);
    for (AudioSource* s : sources_) {
        if (s->playing) {
            // The jump has been handed over; left set, it would be asked for again every frame.
            s->main.seek = false;
            auto it = reports_.find(s->main.id);
            // A voice without a report counts as finished, so a source cannot stay playing with
            // nothing behind it.
            if (it == reports_.end() || it->second.finished) {
                s->playing = false;
                s->main.id = 0;
                s->main.frame = 0;
            } else {
                s->main.frame = it->second.frame;
            }
        }
        auto& shots = s->oneShots;
        shots.erase(std::remove_if(shots.begin(), shots.end(),
                                   [&](AudioSource::Voice& v) {
                                       auto it = reports_.find(v.id);
                                       if (it == reports_.end() || it->second.finished) return true;
                                       v.frame = it->second.frame;
                                       return false;
                                   }),
                    shots.end());
    }
}

// ---- AudioSource ----

AudioSource::AudioSource() { AudioSystem::Get().Add(this); }

AudioSource::~AudioSource() {
    if (g_system) g_system->Remove(this);
}

void AudioSource::Play() {
    if (!enabled() || (gameObject() && !gameObject()->activeInHierarchy())) {
        Debug::LogWarning("audio: cannot play a hidden or disabled source");
        return;
    }
    if (!clip || clip->frameCount() == 0) return;
    // A new id each time lets the mixer tell a restart from the voice that is already running.
    main = {AudioSystem::Get().NewVoiceId(), clip, 0.0, 1.0f, false};
    playing = true;
    paused = false;
}

void AudioSource::Stop() {
    playing = false;
    paused = false;
    // The clip itself stays in main, so time reads 0 after a stop and SetTime still has a clip to
    // work on.
    main.id = 0;
    main.frame = 0;
    oneShots.clear();
}

void AudioSource::Pause() {
    if (playing) paused = true;
}

void AudioSource::UnPause() { paused = false; }

bool AudioSource::isPlaying() const { return (playing && !paused) || !oneShots.empty(); }

float AudioSource::time() const {
    if (!main.clip || main.clip->frequency <= 0) return 0.0f;
    return float(main.frame / main.clip->frequency);
}

void AudioSource::SetTime(float seconds) {
    if (!main.clip) {
        if (!clip) return;
        main.clip = clip;
    }
    // Kept within the clip: for 2 seconds at 48000 Hz, asking for -1 gives frame 0 and asking for
    // 9 gives frame 96000.
    main.frame = std::clamp(double(seconds) * main.clip->frequency, 0.0, double(main.clip->frameCount()));
    main.seek = true;
}

void AudioSource::PlayOneShot(ClipRef c, float volumeScale) {
    if (!c || c->frameCount() == 0) return;
    // Unlike Play, a hidden or disabled source drops the sound without a warning.
    if (!enabled() || (gameObject() && !gameObject()->activeInHierarchy())) return;
    oneShots.push_back({AudioSystem::Get().NewVoiceId(), std::move(c), 0.0, volumeScale, false});
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

// ---- AudioListener ----

float AudioListener::volume() { return g_listenerVolume; }

void AudioListener::SetVolume(float v) {
    // Kept here as well as in the mixer, so a device opened later starts with this volume.
    g_listenerVolume = std::clamp(v, 0.0f, 1.0f);
    if (g_system) g_system->mixer().SetMasterVolume(g_listenerVolume);
}

bool AudioListener::pause() { return g_listenerPaused; }

void AudioListener::SetPause(bool p) {
    g_listenerPaused = p;
    if (g_system) g_system->mixer().SetPaused(p);
}

}  // namespace engine
