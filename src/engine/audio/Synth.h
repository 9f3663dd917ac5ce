#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

// A small offline synthesiser: everything renders into mono float signals at 48 kHz,
// which are then shaped, mixed and wrapped into an AudioClip.
namespace engine::synth {

constexpr int kRate = 48000;
using Signal = std::vector<float>;

enum class Wave { Sine, Square, Saw, Triangle, Noise };

struct Adsr {
    float attack = 0.005f;
    float decay = 0.08f;
    float sustain = 0.8f;
    float release = 0.05f;
    // Level at time t for a note whose release starts at gateTime.
    float Level(float t, float gateTime) const;
};

struct Tone {
    Wave wave = Wave::Sine;
    float frequency = 440.0f;
    float endFrequency = 0.0f;  // > 0: exponential sweep from frequency to this over the gate
    float duration = 0.2f;      // gate; the release follows
    float amplitude = 0.5f;
    Adsr env;
    float duty = 0.5f;          // square pulse width
    float vibratoHz = 0.0f;
    float vibratoCents = 0.0f;
    float fmRatio = 0.0f;       // sine FM: modulator at ratio * carrier
    float fmIndex = 0.0f;       // modulation depth, follows the envelope (bell-like decay)
    std::uint32_t seed = 1;     // noise
};

int Frames(float seconds);

// One tone sample by sample: Render(t) is exactly these samples in a row, so a player can make a
// note as it sounds instead of keeping it whole.
class ToneVoice {
public:
    explicit ToneVoice(const Tone& t);
    int length() const { return n_; }  // duration + release, in frames
    float Next() {                     // the next sample; 0 once the note is over
        float v = 0.0f;
        Render(&v, 1);
        return v;
    }
    void Render(float* out, int count);  // the next `count` samples

private:
    Tone t_;
    int n_ = 0, i_ = 0;
    std::uint32_t rng_;
    bool sweep_;
    float ratio_;
    double phase_ = 0.0, modPhase_ = 0.0;
    int nextLevelAt_ = 0, levelBase_ = 0;
    float levelFrom_ = 0.0f, levelStep_ = 0.0f;
};

// A per-sample filter with its state; the Signal filters below run these.
struct Filter {
    enum class Kind { Low, High, Band } kind = Kind::Low;
    float a = 0, b0 = 0, b2 = 0, a1 = 0, a2 = 0;  // coefficients
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;         // state
    static Filter LowPass(float cutoffHz);
    static Filter HighPass(float cutoffHz);
    static Filter BandPass(float centerHz, float q);
    float Low(float x) { return y1 += a * (x - y1); }
    float High(float x) {
        y1 += a * (x - y1);
        return x - y1;
    }
    float Band(float x) {
        const float y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
    float operator()(float x) {
        switch (kind) {
            case Kind::Low: return Low(x);
            case Kind::High: return High(x);
            case Kind::Band: return Band(x);
        }
        return x;
    }
    // Over a run of samples, choosing the kind once; out may be in.
    void Run(const float* in, float* out, int n) {
        switch (kind) {
            case Kind::Low: for (int i = 0; i < n; ++i) out[i] = Low(in[i]); break;
            case Kind::High: for (int i = 0; i < n; ++i) out[i] = High(in[i]); break;
            case Kind::Band: for (int i = 0; i < n; ++i) out[i] = Band(in[i]); break;
        }
    }
    void Run(float* s, int n) { Run(s, s, n); }
    // Only the state: as Run, the output dropped.
    void Settle(const float* in, int n) {
        switch (kind) {
            case Kind::Low: for (int i = 0; i < n; ++i) Low(in[i]); break;
            case Kind::High: for (int i = 0; i < n; ++i) High(in[i]); break;
            case Kind::Band: for (int i = 0; i < n; ++i) Band(in[i]); break;
        }
    }
};

// SoftClip's curve for one sample.
struct SoftClipper {
    float drive, norm;
    explicit SoftClipper(float drive);
    float operator()(float x) const;
};
float Seconds(const Signal& s);
float Midi(float note);  // MIDI note number to Hz (69 = A4 = 440 Hz)

// Length is duration + release.
Signal Render(const Tone& t);
Signal Silence(float seconds);
Signal WhiteNoise(float seconds, std::uint32_t seed, float amplitude = 1.0f);

// Adds s into `into` at the offset, growing it when needed.
void Mix(Signal& into, const Signal& s, float atSeconds = 0.0f, float gain = 1.0f);
// Adds s into a loop of fixed length; anything past the end wraps to the start.
void MixWrapped(Signal& loop, const Signal& s, float atSeconds, float gain = 1.0f);
void Append(Signal& into, const Signal& s);

void Gain(Signal& s, float g);
float Peak(const Signal& s);
void Normalize(Signal& s, float peak = 0.9f);
void FadeIn(Signal& s, float seconds);
void FadeOut(Signal& s, float seconds);
void Pad(Signal& s, float seconds);       // appends silence
void Truncate(Signal& s, float seconds);  // keeps at most this much
void SoftClip(Signal& s, float drive);    // tanh-like saturation; a peak of 1 stays 1, louder is held to 1
// Multiplies by a slow sine (tremolo); phase-continuous over whole cycles for loops.
void Tremolo(Signal& s, float rateHz, float depth);

// Filters. With circular set, the filter state at the start is the state it reaches at the end,
// so a loop stays seamless through the filter.
void LowPass(Signal& s, float cutoffHz, bool circular = false);
void HighPass(Signal& s, float cutoffHz, bool circular = false);
void BandPass(Signal& s, float centerHz, float q, bool circular = false);  // resonant (biquad)
// Feedback delay; wet is the echo level. Non-circular echo lengthens the signal by `tail` seconds.
void Echo(Signal& s, float delaySeconds, float feedback, float wet, bool circular = false, float tail = 0.0f);

// Crossfades the last `seconds` over the first ones and drops them, so the end runs into the start.
void MakeSeamless(Signal& s, float seconds);

ClipRef ToClip(Signal s, std::string name);
// packed: straight to 16-bit samples (AudioClip::Pack) without a float copy in between.
ClipRef ToStereoClip(const Signal& left, const Signal& right, std::string name, bool packed = false);

}  // namespace engine::synth
