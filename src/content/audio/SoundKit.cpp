/*
 * Shared building blocks for cues and music. Tones are filled in and rendered, except that
 * BellSound stops at the description so a score can store it. EnginePulses places six uneven
 * cylinder knocks along a varying firing rate. Spoken returns filtered speech, or an empty signal
 * that callers must be ready for.
 */
#include "content/audio/SoundKit.h"

#include <cmath>

#include "content/audio/Sounds.h"
#include "engine/audio/Speech.h"

namespace busway::content::sound {

using namespace engine::synth;

Signal Note(Wave w, float midi, float seconds, float amp, Adsr env, float duty) {
    Tone t;
    t.wave = w;
    t.frequency = Midi(midi);
    t.duration = seconds;
    t.amplitude = amp;
    t.env = env;
    t.duty = duty;
    return Render(t);
}

Signal Bell(float hz, float decay, float amp, float ratio, float index) {
    return Render(BellSound(hz, decay, amp, ratio, index));
}

Sound BellSound(float hz, float decay, float amp, float ratio, float index) {
    Tone t;
    t.frequency = hz;
    t.duration = decay;
    t.amplitude = amp;
    t.env = {0.002f, decay, 0.0f, 0.05f};
    t.fmRatio = ratio;
    t.fmIndex = index;
    // A quiet octave partial makes it shimmer.
    Tone o = t;
    o.frequency = hz * 2.0f;
    o.amplitude = amp * 0.25f;
    o.env.decay = decay * 0.5f;
    o.fmIndex = 0.0f;
    return Sound{{{t, {}}, {o, {}}}};
}

Signal Chime() {
    Signal s;
    Mix(s, Bell(Midi(76), 0.9f, 0.45f), 0.0f);   // E5
    Mix(s, Bell(Midi(72), 1.1f, 0.45f), 0.32f);  // C5
    return s;
}

// firingHz is called twice for each frame, so it must give the same answer for the same time. With
// wrapped set, the result is meant to loop.
Signal EnginePulses(float seconds, const std::function<float(float)>& firingHz, bool wrapped, std::uint32_t seed,
                    float knock) {
    const int n = Frames(seconds);
    // Six cylinders, each a little different: the lumpy beat of a big diesel.
    static const float kCylinderGain[6] = {1.0f, 0.86f, 0.97f, 0.9f, 1.04f, 0.83f};
    Signal pulses[6];
    for (int c = 0; c < 6; ++c) {
        Tone thump;
        thump.frequency = 95.0f + 6.0f * float(c);
        thump.endFrequency = 55.0f;
        thump.duration = 0.03f;
        thump.amplitude = kCylinderGain[c];
        thump.env = {0.0015f, 0.03f, 0.0f, 0.01f};
        Signal p = Render(thump);
        Tone body;
        body.wave = Wave::Noise;
        body.duration = 0.02f;
        body.amplitude = 0.9f * kCylinderGain[c];
        body.env = {0.0008f, 0.018f, 0.0f, 0.006f};
        // Each cylinder gets its own noise, and each engine sound its own set.
        body.seed = seed * 31u + std::uint32_t(c) * 7u + 1u;
        Signal b = Render(body);
        LowPass(b, 700.0f);
        Mix(p, b);
        if (knock > 0.0f) {
            // The same seed repeats the body's noise, here cut to a short, bright knock.
            Signal k = Render(body);
            BandPass(k, 2100.0f + 150.0f * float(c), 2.5f);
            Truncate(k, 0.012f);
            FadeOut(k, 0.008f);
            Mix(p, k, 0.002f, knock * 2.0f);
        }
        pulses[c] = std::move(p);
    }

    // Integrate the rate once to find the firing times.
    double total = 0.0;
    for (int i = 0; i < n; ++i) total += double(firingHz(float(i) / kRate)) / kRate;
    // A loop needs a whole number of firings, so the rate is stretched slightly: 41.6 becomes 42
    // with a scale of about 1.01. Totals of 0.5 or less are left alone, which also avoids dividing
    // by zero.
    const double scale = wrapped && total > 0.5 ? std::max(1.0, std::round(total)) / total : 1.0;

    Signal out(std::size_t(n), 0.0f);
    double phase = 0.0;
    int cyl = 0;
    for (int i = 0; i < n; ++i) {
        phase += double(firingHz(float(i) / kRate)) * scale / kRate;
        // At most one firing per frame, which holds while the rate stays below the sample rate.
        if (phase >= 1.0) {
            phase -= 1.0;
            const float at = float(i) / kRate;
            // In a loop, a pulse near the end carries its tail over to the start.
            if (wrapped)
                MixWrapped(out, pulses[cyl], at);
            else
                Mix(out, pulses[cyl], at);
            cyl = (cyl + 1) % 6;
        }
    }
    Signal rumble = WhiteNoise(Seconds(out), seed + 99u, 0.6f);
    LowPass(rumble, 140.0f, wrapped);
    LowPass(rumble, 140.0f, wrapped);
    Mix(out, rumble);
    LowPass(out, 2800.0f, wrapped);
    HighPass(out, 30.0f, wrapped);
    Normalize(out, 0.8f);
    return out;
}

Signal Spoken(const std::string& text, int wordsPerMinute) {
    if (!SpeechEnabled()) return {};
    engine::SpeechOptions o;
    o.voice = "en-us+f3";
    o.wordsPerMinute = wordsPerMinute;
    engine::ClipRef c = engine::Speech::Say(text, o);
    // Nothing is resampled: a clip at another rate counts as no speech, because it would play at
    // the wrong pitch.
    if (!c || c->frequency != kRate) return {};
    Signal s(std::size_t(c->frameCount()));
    // Samples are interleaved, and only the first channel is kept.
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = c->samples[i * std::size_t(c->channels)];
    // A public-address colour: no rumble, softened top.
    HighPass(s, 160.0f);
    LowPass(s, 6500.0f);
    // Filtering changes the peak, so the level is set last.
    Normalize(s, 0.85f);
    return s;
}

}  // namespace busway::content::sound
