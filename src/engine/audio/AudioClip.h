#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound in memory: interleaved float frames in -1..1.
struct AudioClip {
    std::string name;
    int frequency = 48000;
    int channels = 1;
    std::vector<float> samples;  // interleaved, -1..1

    int frameCount() const { return channels > 0 ? int(samples.size()) / channels : 0; }
    float length() const;  // seconds
};

using ClipRef = std::shared_ptr<AudioClip>;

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
