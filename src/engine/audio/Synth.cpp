/*
 * Makes and shapes mono signals, which are vectors of float samples at kRate, and packs them into
 * clips. Tones and noise are rendered first, then mixed at times in seconds, filtered, echoed or
 * faded in place, and converted last. ToneVoice renders in blocks and carries its state from call
 * to call; Render on a Tone is one such call over the whole length. The circular and wrapped forms
 * treat a signal as a loop, so that what runs past the end lands at the start. Sums may exceed
 * -1..1 on the way, and ToClip limits them.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace engine::synth {

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kExpK = 5.0f;  // exponential segments fall to e^-5 (about -43 dB) over their span
const float kExpFloor = std::exp(-kExpK);

// Exponential fall from 1 to exactly 0 over x in 0..1.
float ExpFall(float x) {
    if (x >= 1.0f) return 0.0f;
    // Taking off the floor and rescaling makes the ends exact, so a segment finishes without a
    // step. Halfway, at x = 0.5, the result is about 0.076.
    return (std::exp(-kExpK * x) - kExpFloor) / (1.0f - kExpFloor);
}

// Polynomial correction that rounds off a jump from -1 to 1 at the phase wrap, to reduce aliasing.
// t is the phase in 0..1 and dt its step per sample. Only the sample on either side of the wrap is
// changed: the value is -1 at t = 0, rises to 0 at t = dt, and nears 1 just before the wrap.
float PolyBlep(float t, float dt) {
    if (dt <= 0.0f) return 0.0f;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

struct XorShift {
    std::uint32_t s;
    // A zero state would stay zero through every shift and xor, so seed 0 is swapped for a fixed
    // nonzero one.
    explicit XorShift(std::uint32_t seed) : s(seed ? seed : 0x9E3779B9u) {}
    float Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // Maps the 32-bit state onto -1..1.
        return float(s) / 2147483648.0f - 1.0f;
    }
};

// Runs a filter; circular runs it once first to settle the state on the loop's end.
void RunFilter(Signal& s, bool circular, Filter f) {
    if (circular) f.Settle(s.data(), int(s.size()));
    f.Run(s.data(), int(s.size()));
}

}  // namespace

// Linear attack, exponential decay to sustain, then a release that starts from the level reached
// when the gate ends. With attack 0.1 and a gate of 0.05, the release falls from 0.5 rather than
// from sustain, so short notes don't jump.
float Adsr::Level(float t, float gateTime) const {
    auto held = [this](float u) {
        if (u < attack) return attack > 0.0f ? u / attack : 1.0f;
        u -= attack;
        if (decay <= 0.0f || u >= decay) return sustain;
        return sustain + (1.0f - sustain) * ExpFall(u / decay);
    };
    if (t < 0.0f) return 0.0f;
    if (t < gateTime) return held(t);
    if (release <= 0.0f) return 0.0f;
    return held(gateTime) * ExpFall((t - gateTime) / release);
}

// Rounds to the nearest frame; zero and negative times give 0, which keeps the casts to size_t
// elsewhere from wrapping.
int Frames(float seconds) { return seconds <= 0.0f ? 0 : int(std::lround(double(seconds) * kRate)); }
float Seconds(const Signal& s) { return float(double(s.size()) / kRate); }
// Note 69 is 440 Hz and each 12 notes double it, so 81 gives 880 Hz.
float Midi(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// The length is the gate plus the release, each rounded to frames on its own. A sweep needs a
// positive end frequency that differs from the start and a positive duration, which Render divides
// by.
ToneVoice::ToneVoice(const Tone& t)
    : t_(t),
      n_(std::max(Frames(t.duration) + Frames(t.env.release), 0)),
      rng_(t.seed ? t.seed : 0x9E3779B9u),
      sweep_(t.endFrequency > 0.0f && t.duration > 0.0f && t.endFrequency != t.frequency),
      ratio_(sweep_ ? t.endFrequency / t.frequency : 1.0f) {}

// Writes the next count samples. Because phase, noise state and envelope segment are all carried
// over, any split into blocks gives the same samples as one call; past the end it writes zeros.
void ToneVoice::Render(float* out, int count) {
    const Tone& t = t_;
    const int n = n_;
    // The state lives in locals for the run, so the loop keeps it in registers.
    double phase = phase_, modPhase = modPhase_;
    int nextLevelAt = nextLevelAt_, levelBase = levelBase_;
    float levelFrom = levelFrom_, levelStep = levelStep_;
    XorShift rng(rng_);
    int i = i_;
    for (int j = 0; j < count; ++j, ++i) {
        if (i >= n) {
            std::fill(out + j, out + count, 0.0f);
            break;
        }
        const float time = float(i) / kRate;
        float f = t.frequency;
        // The sweep is even in pitch, not in hertz: from 220 to 880 Hz it passes 440 halfway. The
        // min holds the end frequency during the release.
        if (sweep_) f *= std::pow(ratio_, std::min(time / t.duration, 1.0f));
        if (t.vibratoHz > 0.0f && t.vibratoCents != 0.0f)
            f *= std::pow(2.0f, t.vibratoCents / 1200.0f * std::sin(kTwoPi * t.vibratoHz * time));
        // Half a cycle per sample is the highest frequency the rate can carry.
        const float dt = std::clamp(f / kRate, 0.0f, 0.5f);
        // The envelope is smooth: evaluate it every few samples and interpolate.
        constexpr int kLevelStep = 8;
        if (i >= nextLevelAt) {
            levelFrom = t.env.Level(time, t.duration);
            levelBase = i;
            nextLevelAt = i + kLevelStep;
            // The last segment is cut at the final sample. When i is already that sample, target
            // equals i and the step is 0, which avoids dividing by zero.
            const int target = std::min(nextLevelAt, n - 1);
            levelStep = target > i ? (t.env.Level(float(target) / kRate, t.duration) - levelFrom) / float(target - i) : 0.0f;
        }
        const float level = levelFrom + levelStep * float(i - levelBase);
        const float p = float(phase);
        float v = 0.0f;
        switch (t.wave) {
            case Wave::Sine: {
                float mod = 0.0f;
                if (t.fmRatio > 0.0f && t.fmIndex != 0.0f) {
                    // The modulation depth follows the envelope, so the tone gets plainer as it
                    // fades.
                    mod = t.fmIndex * level * std::sin(kTwoPi * float(modPhase));
                    modPhase += double(f * t.fmRatio) / kRate;
                    modPhase -= std::floor(modPhase);
                }
                v = std::sin(kTwoPi * p + mod);
                break;
            }
            case Wave::Square: {
                const float duty = std::clamp(t.duty, 0.05f, 0.95f);
                // q is the phase counted from the falling edge: with duty 0.25, p = 0.25 gives q =
                // 0. The falling edge's correction is subtracted because it jumps the other way.
                float q = p + 1.0f - duty;
                q -= std::floor(q);
                v = (p < duty ? 1.0f : -1.0f) + PolyBlep(p, dt) - PolyBlep(q, dt);
                break;
            }
            // The saw drops from 1 to -1 at the wrap, hence the minus sign.
            case Wave::Saw: v = 2.0f * p - 1.0f - PolyBlep(p, dt); break;
            case Wave::Triangle: v = 1.0f - 4.0f * std::fabs(p - 0.5f); break;
            case Wave::Noise: v = rng.Next(); break;
        }
        phase += dt;
        // Keeping the phase in 0..1 preserves its precision on long tones and is what PolyBlep
        // expects.
        phase -= std::floor(phase);
        out[j] = v * level * t.amplitude;
    }
    i_ = std::min(i, n);
    phase_ = phase;
    modPhase_ = modPhase;
    nextLevelAt_ = nextLevelAt;
    levelBase_ = levelBase;
    levelFrom_ = levelFrom;
    levelStep_ = levelStep;
    rng_ = rng.s;
}

Signal Render(const Tone& t) {
    ToneVoice voice(t);
    Signal out(std::size_t(voice.length()));
    voice.Render(out.data(), int(out.size()));
    return out;
}

Signal Silence(float seconds) { return Signal(std::size_t(Frames(seconds)), 0.0f); }

Signal WhiteNoise(float seconds, std::uint32_t seed, float amplitude) {
    Signal s(std::size_t(Frames(seconds)));
    XorShift rng(seed);
    for (float& x : s) x = rng.Next() * amplitude;
    return s;
}

// Grows the target when the sound runs past its end; MixWrapped instead keeps the loop's length.
void Mix(Signal& into, const Signal& s, float atSeconds, float gain) {
    const std::size_t at = std::size_t(Frames(atSeconds));
    if (into.size() < at + s.size()) into.resize(at + s.size(), 0.0f);
    for (std::size_t i = 0; i < s.size(); ++i) into[at + i] += s[i] * gain;
}

void MixWrapped(Signal& loop, const Signal& s, float atSeconds, float gain) {
    const std::size_t n = loop.size();
    // An empty loop must leave here, as the modulo below would divide by zero.
    if (n == 0) return;
    std::size_t at = std::size_t(Frames(atSeconds)) % n;
    // In runs up to the loop's end, so the inner loop has no branch and vectorises.
    for (std::size_t i = 0; i < s.size(); at = 0) {
        // With a loop of 100 frames, a sound of 25 placed at 90 is added as 10 frames at the end
        // and 15 from the start. One longer than the loop goes round again and adds onto itself.
        const std::size_t len = std::min(s.size() - i, n - at);
        // The restrict pointers promise that the loop and the sound don't overlap, so a signal
        // must not be mixed into itself.
        float* __restrict dst = loop.data() + at;
        const float* __restrict src = s.data() + i;
        for (std::size_t k = 0; k < len; ++k) dst[k] += src[k] * gain;
        i += len;
    }
}

void Append(Signal& into, const Signal& s) { into.insert(into.end(), s.begin(), s.end()); }

void Gain(Signal& s, float g) {
    for (float& x : s) x *= g;
}

float Peak(const Signal& s) {
    float p = 0.0f;
    for (float x : s) p = std::max(p, std::fabs(x));
    return p;
}

void Normalize(Signal& s, float peak) {
    const float p = Peak(s);
    // A silent signal is left alone, since scaling it would divide by zero.
    if (p > 1e-9f) Gain(s, peak / p);
}

void FadeIn(Signal& s, float seconds) {
    const std::size_t n = std::min(s.size(), std::size_t(Frames(seconds)));
    // Over 4 samples the factors are 0, 0.25, 0.5 and 0.75; FadeOut runs 1, 0.75, 0.5 and 0.25.
    for (std::size_t i = 0; i < n; ++i) s[i] *= float(i) / float(n);
}

void FadeOut(Signal& s, float seconds) {
    const std::size_t n = std::min(s.size(), std::size_t(Frames(seconds)));
    const std::size_t start = s.size() - n;
    for (std::size_t i = 0; i < n; ++i) s[start + i] *= float(n - i) / float(n);
}

void Pad(Signal& s, float seconds) { s.resize(s.size() + std::size_t(Frames(seconds)), 0.0f); }

// The min means that this never lengthens a signal.
void Truncate(Signal& s, float seconds) { s.resize(std::min(s.size(), std::size_t(Frames(seconds)))); }

namespace {
// Rational tanh (Pade 3/2, exact at +-3 and flat beyond): the same curve at a fraction of the cost.
float ClipCurve(float x) {
    // The fraction reaches 1 at x = 3 (3 * 36 / 108) and would keep growing beyond it, so the ends
    // are held flat.
    if (x >= 3.0f) return 1.0f;
    if (x <= -3.0f) return -1.0f;
    const float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}
}  // namespace

// norm maps an input of 1 back to 1, so drive bends the curve without lowering full scale. With
// drive 2, an input of 0.5 comes out near 0.79.
SoftClipper::SoftClipper(float d) : drive(d), norm(d > 0.0f ? 1.0f / ClipCurve(d) : 1.0f) {}

float SoftClipper::operator()(float x) const {
    if (drive <= 0.0f) return x;
    // Inputs beyond 1 can exceed full scale after norm: with drive 1, an input of 3 would give
    // about 1.29 without the clamp.
    return std::clamp(ClipCurve(x * drive) * norm, -1.0f, 1.0f);
}

void SoftClip(Signal& s, float drive) {
    if (drive <= 0.0f) return;
    const SoftClipper clip(drive);
    for (float& x : s) x = clip(x);
}

void Tremolo(Signal& s, float rateHz, float depth) {
    if (s.empty() || rateHz <= 0.0f) return;
    const float len = Seconds(s);
    // At 5 Hz, a signal of 1.25 s would hold 6.25 cycles; it gets 6, so the rate becomes 4.8 Hz.
    const float cycles = std::max(1.0f, std::round(rateHz * len));  // whole cycles: loops stay seamless
    const float rate = cycles / len;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float m = 0.5f + 0.5f * std::sin(kTwoPi * rate * float(i) / kRate);
        // The gain swings between 1 - depth and 1.
        s[i] *= 1.0f - depth * m;
    }
}

Filter Filter::LowPass(float cutoffHz) {
    Filter f;
    f.kind = Kind::Low;
    // The one-pole smoothing factor: 0 at a cutoff of 0 Hz, and closer to 1 as the cutoff rises.
    f.a = 1.0f - std::exp(-kTwoPi * cutoffHz / kRate);
    return f;
}

Filter Filter::HighPass(float cutoffHz) {
    Filter f = LowPass(cutoffHz);
    f.kind = Kind::High;
    return f;
}

Filter Filter::BandPass(float centerHz, float q) {
    // The clamp keeps the centre above zero and below half the sample rate, and the floor on q
    // keeps alpha finite.
    const float w0 = kTwoPi * std::clamp(centerHz, 1.0f, kRate * 0.45f) / kRate;
    const float alpha = std::sin(w0) / (2.0f * std::max(q, 0.05f));
    const float a0 = 1.0f + alpha;
    Filter f;
    f.kind = Kind::Band;
    // All coefficients are divided by a0, so the filter needs no division per sample.
    f.b0 = alpha / a0;
    f.b2 = -alpha / a0;
    f.a1 = -2.0f * std::cos(w0) / a0;
    f.a2 = (1.0f - alpha) / a0;
    return f;
}

void LowPass(Signal& s, float cutoffHz, bool circular) {
    RunFilter(s, circular, Filter::LowPass(cutoffHz));
}

void HighPass(Signal& s, float cutoffHz, bool circular) {
    RunFilter(s, circular, Filter::HighPass(cutoffHz));
}

void BandPass(Signal& s, float centerHz, float q, bool circular) {
    RunFilter(s, circular, Filter::BandPass(centerHz, q));
}

void Echo(Signal& s, float delaySeconds, float feedback, float wet, bool circular, float tail) {
    const std::size_t d = std::size_t(Frames(delaySeconds));
    if (d == 0 || s.empty() || wet == 0.0f) return;
    // Repeats are read from this copy; reading from s would echo the echoes already added.
    const Signal dry = s;
    const std::size_t n = dry.size();
    if (!circular) s.resize(n + std::size_t(Frames(tail)), 0.0f);
    // With wet and feedback both 0.5 the gains run 0.5, 0.25, 0.125 and so on, and the ninth
    // repeat is the last above 0.001. The limit on k ends the loop when feedback doesn't shrink
    // the gain.
    float g = wet;
    // Each repeat is a delayed copy of the dry signal, quieter by the feedback each time.
    for (std::size_t k = 1; std::fabs(g) > 1e-3f && k < 64; ++k, g *= feedback) {
        const std::size_t shift = k * d;
        if (circular) {
            // In a loop of 100 frames with a delay of 30, the fourth repeat is shifted by 120 and
            // so lands 20 frames in.
            const std::size_t r = shift % n;  // dry[i] lands at i + r, wrapping once
            float* __restrict out = s.data();
            const float* __restrict in = dry.data();
            for (std::size_t i = 0; i < n - r; ++i) out[i + r] += in[i] * g;
            for (std::size_t i = n - r; i < n; ++i) out[i + r - n] += in[i] * g;
        } else {
            if (shift >= s.size()) break;
            const std::size_t m = std::min(n, s.size() - shift);
            float* __restrict out = s.data() + shift;
            const float* __restrict in = dry.data();
            for (std::size_t i = 0; i < m; ++i) out[i] += in[i] * g;
        }
        if (feedback == 0.0f) break;
    }
}

// Folds the last f samples over the first f and cuts them off, so 10 s with a 1 s fade becomes 9
// s. The new start is nearly all old tail, so it follows on from the new last sample. The sine and
// cosine gains keep the summed power even.
void MakeSeamless(Signal& s, float seconds) {
    // At most half the signal is folded, so the head and the tail never overlap.
    const std::size_t f = std::min(s.size() / 2, std::size_t(Frames(seconds)));
    if (f == 0) return;
    const std::size_t keep = s.size() - f;
    for (std::size_t i = 0; i < f; ++i) {
        const float x = (float(i) + 0.5f) / float(f);
        const float in = std::sin(x * kTwoPi * 0.25f), out = std::cos(x * kTwoPi * 0.25f);
        s[i] = s[i] * in + s[keep + i] * out;
    }
    s.resize(keep);
}

ClipRef ToClip(Signal s, std::string name) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->frequency = kRate;
    c->channels = 1;
    // Clamping passes NaN through, so non-finite samples are turned into silence first.
    for (float& x : s) x = std::isfinite(x) ? std::clamp(x, -1.0f, 1.0f) : 0.0f;
    c->samples = std::move(s);
    return c;
}

ClipRef ToStereoClip(const Signal& left, const Signal& right, std::string name, bool packed) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->frequency = kRate;
    c->channels = 2;
    const std::size_t n = std::max(left.size(), right.size());
    auto fill = [&](auto& out, auto put) {
        // Resizing fills with zeros, so the shorter channel ends in silence. Left samples take the
        // even places and right samples the odd ones.
        out.resize(n * 2, 0);
        for (std::size_t i = 0; i < left.size(); ++i) out[2 * i] = put(left[i]);
        for (std::size_t i = 0; i < right.size(); ++i) out[2 * i + 1] = put(right[i]);
    };
    // Only one of the two buffers is filled: pcm when packed, samples otherwise.
    if (packed) fill(c->pcm, ToPcm16);
    else fill(c->samples, [](float x) { return std::isfinite(x) ? std::clamp(x, -1.0f, 1.0f) : 0.0f; });
    return c;
}

}  // namespace engine::synth
