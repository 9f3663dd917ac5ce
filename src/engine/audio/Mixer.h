#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// Sums the playing voices into interleaved float frames at the device rate. The audio thread
// calls Mix; the main thread hands over its wishes with Sync, once a frame, under one lock, so
// the callback never sees half an update and never frees a clip.
class Mixer {
public:
    explicit Mixer(int outRate = 48000, int outChannels = 2) : rate_(outRate), channels_(outChannels) {}

    struct Wish {
        std::uint64_t id;
        ClipRef clip;
        double frame;  // start (new voice) or seek position, in clip frames
        bool seek;
        float gain;
        float pitch;
        bool loop;
        bool paused;
    };
    struct Report {
        double frame;
        bool finished;
    };
    // Voices not wished for are dropped; each wished voice reports where it is.
    void Sync(const std::vector<Wish>& wishes, std::unordered_map<std::uint64_t, Report>& reports);

    void Mix(float* out, int frames);

    void SetMasterVolume(float v) { master_.store(v); }
    void SetPaused(bool p) { paused_.store(p); }
    int rate() const { return rate_; }
    int channels() const { return channels_; }
    std::size_t voiceCount();

private:
    struct Voice {
        std::uint64_t id;
        ClipRef clip;
        double frame;
        float gain, pitch;
        bool loop, paused, finished;
        // A streamed clip's frames, read ahead: `window` holds `have` frames from `first` on.
        std::unique_ptr<ClipStream> stream;
        std::vector<std::int16_t> window;
        int first = 0, have = 0;
    };
    void MixVoice(Voice& v, float* out, int frames);
    static const std::int16_t* StreamFrame(Voice& v, int frame);
    static void OpenStream(Voice& v, int frame);
    int rate_, channels_;
    std::mutex mutex_;
    std::vector<Voice> voices_;
    std::vector<Voice> next_;
    std::vector<std::pair<std::uint64_t, Voice>> opened_;  // streams opened outside the lock
    std::atomic<float> master_{1.0f};
    std::atomic<bool> paused_{false};
};

}  // namespace engine
