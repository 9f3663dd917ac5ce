#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Frames made as they are read: interleaved 16-bit, from where it was opened on; a looping
// source runs on from its start after its last frame.
class ClipStream {
public:
    virtual ~ClipStream() = default;
    virtual void Read(std::int16_t* out, int frames) = 0;
};

// Where a streamed clip's frames come from; Open may be called from any thread.
class ClipSource {
public:
    virtual ~ClipSource() = default;
    virtual std::unique_ptr<ClipStream> Open(int frame) const = 0;
};

// A sound in memory: interleaved frames in -1..1. A clip is made or edited as floats in
// `samples`; Pack() moves them to 16-bit `pcm` (half the memory) for a clip that is only played.
// Exactly one of the two holds the sound; the readers below work with either. A streamed clip
// holds neither: its `source` makes its `streamFrames` frames as they play (Whole() reads them).
struct AudioClip {
    std::string name;
    int frequency = 48000;
    int channels = 1;
    std::vector<float> samples;      // interleaved, -1..1
    std::vector<std::int16_t> pcm;   // interleaved, once packed
    std::shared_ptr<const ClipSource> source;
    int streamFrames = 0;

    bool streamed() const { return source != nullptr; }
    std::size_t sampleCount() const {
        if (source) return std::size_t(streamFrames) * std::size_t(channels);
        return samples.empty() ? pcm.size() : samples.size();
    }
    // A streamed clip has no samples to index: read it through source, or Whole().
    float sample(std::size_t i) const {
        if (source) return 0.0f;
        return samples.empty() ? float(pcm[i]) / 32768.0f : samples[i];
    }
    int frameCount() const { return channels > 0 ? int(sampleCount()) / channels : 0; }
    float length() const;  // seconds
    bool packed() const { return samples.empty() && !pcm.empty(); }
    void Pack();    // samples -> pcm, rounding to the nearest step
    void Unpack();  // pcm -> samples, for editing
    // A packed copy holding every frame; a streamed clip is read from its start.
    AudioClip Whole() const;
};

using ClipRef = std::shared_ptr<AudioClip>;

// -1..1 to a 16-bit sample, rounded; out-of-range values clip and non-numbers become silence.
std::int16_t ToPcm16(float v);

// Reads a RIFF/WAVE file: PCM 8/16/24/32-bit or IEEE float 32/64-bit, any channel count and rate.
// With resampleTo > 0 the clip is converted to that rate (linear interpolation).
// On failure returns false and fills error with a one-line reason.
bool LoadWav(const std::string& path, AudioClip& out, std::string& error);
bool LoadWav(const std::string& path, AudioClip& out, std::string& error, int resampleTo);

// Parses a WAVE image already in memory (same formats as LoadWav).
bool DecodeWav(const std::vector<unsigned char>& bytes, AudioClip& out, std::string& error);

// Writes the clip as 16-bit PCM (default) or 32-bit float WAVE.
bool SaveWav(const std::string& path, const AudioClip& clip, std::string& error, bool asFloat = false);

// Linear-interpolation resample to a new rate, in place.
void Resample(AudioClip& clip, int newFrequency);

}  // namespace engine
