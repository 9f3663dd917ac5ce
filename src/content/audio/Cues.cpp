/*
 * Synthesises sound effects and spoken prompts on demand: a cue name is looked up in one table,
 * and the builder it points to mixes notes, bells, noise bursts and engine pulses into a sample
 * buffer. One-shot cues pass through Finish, which sets their level and fades the end. The three
 * loops skip it and only normalise, because a fade would leave a dip at the seam. Spoken cues go
 * through Announce, which lays speech over a lead-in or plays a fallback tag when there is no
 * voice. Noise seeds are fixed, and nothing is cached, so each request renders its cue again.
 */
#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "content/audio/CueSounds.h"
#include "content/audio/SoundKit.h"

namespace busway::content::sound {

using namespace engine::synth;

namespace {

// A noise burst through a band: the raw material of hisses, clicks and knocks.
Signal Burst(float seconds, float lowHz, float highHz, Adsr env, float amp, std::uint32_t seed) {
    Tone t;
    t.wave = Wave::Noise;
    t.duration = seconds;
    t.env = env;
    t.amplitude = amp;
    t.seed = seed;
    Signal s = Render(t);
    // A cutoff of 0 switches that filter off. Click asks for 3000 and 0, which keeps everything
    // above 3 kHz, while Thunk asks for 0 and 600, which keeps only the low part.
    if (lowHz > 0.0f) HighPass(s, lowHz);
    if (highHz > 0.0f) LowPass(s, highHz);
    return s;
}

// A pitch drop gives the body of the knock, and 40 ms of noise below 600 Hz at 60% of its level
// gives the strike. Sustain is 0 and the decay spans the whole length, so the tone dies away by
// itself.
Signal Thunk(float fromHz, float toHz, float seconds, float amp, std::uint32_t seed) {
    Tone t;
    t.frequency = fromHz;
    t.endFrequency = toHz;
    t.duration = seconds;
    t.amplitude = amp;
    t.env = {0.002f, seconds, 0.0f, 0.03f};
    Signal s = Render(t);
    Mix(s, Burst(0.04f, 0.0f, 600.0f, {0.001f, 0.04f, 0.0f, 0.01f}, amp * 0.6f, seed));
    return s;
}

// Peak-normalised, then held to a loudness ceiling so buzzy cues (alarms, sirens) sit level
// with the rest on the shared effect channel.
Signal Finish(Signal s, float peak = 0.85f, float maxRms = 0.26f) {
    // The fade is at most a fifth of the sound, so a 30 ms click loses 6 ms to it and not the full
    // 10 ms.
    FadeOut(s, std::min(0.01f, Seconds(s) * 0.2f));
    Normalize(s, peak);
    double e = 0.0;
    for (float x : s) e += double(x) * x;
    // An empty signal counts as silent, which avoids dividing by zero.
    const float rms = s.empty() ? 0.0f : float(std::sqrt(e / double(s.size())));
    // The level is only ever turned down here. With the default ceiling, a signal whose RMS is
    // 0.52 after normalising gets a gain of 0.5, so its peak drops from 0.85 to 0.425. A sparse
    // sound below the ceiling keeps its full peak.
    if (rms > maxRms) Gain(s, maxRms / rms);
    return s;
}

// A short melodic tag (spoken cues without a voice, and the lead-in of direction prompts).
Signal Motif(std::initializer_list<float> notes, float step, float amp) {
    Signal s;
    float at = 0.0f;
    for (float n : notes) {
        // Notes are MIDI numbers. Each sounds for 80% of its step, with a quieter and shorter sine
        // an octave above it.
        Signal tri = Note(Wave::Triangle, n, step * 0.8f, amp, {0.005f, 0.1f, 0.6f, 0.08f});
        Mix(tri, Note(Wave::Sine, n + 12.0f, step * 0.6f, amp * 0.3f, {0.005f, 0.08f, 0.3f, 0.06f}));
        Mix(s, tri, at);
        at += step;
    }
    return s;
}

// Lead-in, then the words; without words the tag carries the cue. Kept within maxSeconds.
Signal Announce(Signal lead, float wordsAt, const std::string& words, Signal fallback, float maxSeconds) {
    // An empty voice is the sign that no speech could be made. It is tested before each use below,
    // and it selects the fallback.
    Signal voice = Spoken(words);
    // Words that would overrun the limit are spoken again at 200 words per minute. Lines that
    // already fit keep the default pace.
    if (!voice.empty() && wordsAt + Seconds(voice) > maxSeconds) voice = Spoken(words, 200);
    Signal s = std::move(lead);
    if (voice.empty()) {
        Mix(s, fallback, wordsAt);
    } else {
        // If even the quicker reading is too long, it starts earlier and overlaps the lead, though
        // never before 0.1 s. With a limit of 3.15 s, a start of 1.15 s and a voice of 2.4 s, the
        // words move to 0.75 s.
        if (wordsAt + Seconds(voice) > maxSeconds) wordsAt = std::max(0.1f, maxSeconds - Seconds(voice));
        Mix(s, voice, wordsAt, 0.95f);
    }
    // Last resort for a voice or lead that still overruns. The fade has to follow the cut, since
    // it must shape the new end.
    if (Seconds(s) > maxSeconds) {
        Truncate(s, maxSeconds);
        FadeOut(s, 0.15f);
    }
    return Finish(std::move(s));
}

// The tag is heard only when there is no voice. Its bells are 0.22 s apart and begin where the
// words would, so a four-note tag strikes at 0.7, 0.92, 1.14 and 1.36 s.
Signal Announcement(const std::string& words, std::initializer_list<float> tag, float maxSeconds = 6.0f) {
    Signal fallback;
    float at = 0.0f;
    for (float n : tag) {
        Mix(fallback, Bell(Midi(n), 0.7f, 0.4f), at);
        at += 0.22f;
    }
    return Announce(Chime(), 0.7f, words, fallback, maxSeconds);
}

Signal Direction(const std::string& words, std::initializer_list<float> notes) {
    Signal tag = Motif(notes, 0.17f, 0.45f);
    Signal lead = Motif(notes, 0.09f, 0.3f);
    return Announce(lead, 0.09f * float(notes.size()) + 0.12f, words, tag, 3.0f);
}

// All the pitches sound together as one chord, repeated for each blast. A blast is a start time
// and a length in seconds, so {0.32, 0.35} starts at 0.32 s and lasts 0.35 s.
Signal Horn(std::initializer_list<float> hz, std::initializer_list<std::pair<float, float>> blasts, float drive) {
    Signal s;
    for (auto [at, len] : blasts) {
        Signal blast;
        for (float f : hz) {
            Tone t;
            t.wave = Wave::Saw;
            t.frequency = f;
            t.duration = len;
            t.amplitude = 0.3f;
            t.env = {0.025f, 0.1f, 0.9f, 0.07f};
            t.vibratoHz = 5.5f;
            t.vibratoCents = 6.0f;
            Mix(blast, Render(t));
        }
        Mix(s, blast, at);
    }
    LowPass(s, 2400.0f);
    LowPass(s, 3200.0f);
    // Clipping comes after the blasts are mixed and filtered, so it distorts the chord as a whole.
    // The level it leaves does not matter, because Finish sets the final one.
    SoftClip(s, drive);
    return Finish(std::move(s), 0.85f, 0.32f);  // a horn may be the loudest thing around
}

Signal Splash() {
    Signal s;
    // Six rising notes 0.09 s apart, the last at 0.45 s. The held chord enters at 0.56 s, close to
    // where a seventh note would fall.
    const float run[] = {60, 64, 67, 72, 76, 79};
    for (int i = 0; i < 6; ++i)
        Mix(s, Note(Wave::Square, run[i], 0.1f, 0.18f, {0.004f, 0.08f, 0.5f, 0.12f}, 0.25f), 0.09f * float(i));
    for (float n : {72.0f, 76.0f, 79.0f, 84.0f}) {
        Mix(s, Note(Wave::Triangle, n, 0.9f, 0.2f, {0.02f, 0.3f, 0.6f, 0.6f}), 0.56f);
        Mix(s, Note(Wave::Square, n - 12.0f, 0.9f, 0.06f, {0.03f, 0.3f, 0.5f, 0.5f}, 0.3f), 0.56f);
    }
    // The pitches cycle through 88, 91 and 94, so the five bells play 88, 91, 94, 88, 91 above the
    // chord.
    for (int i = 0; i < 5; ++i) Mix(s, Bell(Midi(88.0f + 3.0f * float(i % 3)), 0.4f, 0.12f), 0.6f + 0.12f * float(i));
    LowPass(s, 6000.0f);
    Echo(s, 0.19f, 0.35f, 0.3f, false, 0.5f);
    // Fading after the echo takes the repeats down as well; the other way round they would ring on
    // past the fade.
    FadeOut(s, 0.3f);
    return Finish(std::move(s));
}

Signal Fanfare() {
    Signal s;
    // One brass voice is a saw with a square at half its level. The lambda mixes straight into s,
    // so the calls below only need pitch, start, length and level.
    auto brass = [&](float n, float at, float len, float amp) {
        Signal b = Note(Wave::Saw, n, len, amp, {0.02f, 0.12f, 0.75f, 0.12f});
        Mix(b, Note(Wave::Square, n, len, amp * 0.5f, {0.02f, 0.12f, 0.6f, 0.12f}));
        Mix(s, b, at);
    };
    // The pickup step sets the timing: short notes at 0, 0.13 and 0.26 s, the high note at 0.39 s,
    // another pickup at 0.89 s and the final chord at 1.07 s.
    const float t = 0.13f;
    brass(67, 0.0f, t * 0.8f, 0.3f);
    brass(67, t, t * 0.8f, 0.3f);
    brass(67, 2 * t, t * 0.8f, 0.3f);
    brass(72, 3 * t, 0.45f, 0.34f);
    brass(67, 3 * t + 0.5f, 0.14f, 0.3f);
    for (float n : {72.0f, 76.0f, 79.0f}) brass(n, 3 * t + 0.68f, 1.0f, 0.22f);
    for (float n : {48.0f, 55.0f}) Mix(s, Note(Wave::Triangle, n, 1.0f, 0.35f, {0.01f, 0.5f, 0.5f, 0.4f}), 3 * t + 0.68f);
    // Drum hits mark the first pickup, the high note and the final chord. They reuse the same
    // start expressions, so both must change together.
    for (float at : {0.0f, 3 * t, 3 * t + 0.68f}) Mix(s, Thunk(110.0f, 60.0f, 0.25f, 0.5f, 7u), at);
    LowPass(s, 3500.0f);
    Echo(s, 0.15f, 0.3f, 0.22f, false, 0.4f);
    return Finish(std::move(s));
}

Signal Failed() {
    Signal s;
    // Three notes fall by semitones, 0.4 s apart. The last one starts at 1.2 s, the next slot, and
    // sags a further quarter tone with a wide vibrato.
    const float notes[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i) Mix(s, Note(Wave::Saw, notes[i], 0.3f, 0.35f, {0.04f, 0.2f, 0.7f, 0.1f}), 0.4f * float(i));
    Tone last;
    last.wave = Wave::Saw;
    last.frequency = Midi(64);
    last.endFrequency = Midi(63.5f);
    last.duration = 0.9f;
    last.amplitude = 0.35f;
    last.env = {0.05f, 0.3f, 0.8f, 0.3f};
    last.vibratoHz = 5.0f;
    last.vibratoCents = 35.0f;
    Mix(s, Render(last), 1.2f);
    LowPass(s, 1400.0f);
    LowPass(s, 2500.0f);
    return Finish(std::move(s));
}

// A fast fall in pitch gives the body of the click, and 6 ms of noise above 3 kHz gives its edge.
// It peaks at 0.7, below the default of Finish.
Signal Click() {
    Tone t;
    t.frequency = 1600.0f;
    t.endFrequency = 700.0f;
    t.duration = 0.03f;
    t.amplitude = 0.6f;
    t.env = {0.001f, 0.03f, 0.0f, 0.012f};
    Signal s = Render(t);
    Mix(s, Burst(0.006f, 3000.0f, 0.0f, {0.0005f, 0.006f, 0.0f, 0.003f}, 0.4f, 11u));
    Pad(s, 0.02f);
    return Finish(std::move(s), 0.7f);
}

Signal Tick() {
    Signal s = Bell(1250.0f, 0.06f, 0.5f, 2.76f, 0.6f);
    // An FM index of 0 turns this bell into plain tones at 2650 Hz and its octave, a thin layer
    // over the more metallic one above.
    Mix(s, Bell(2650.0f, 0.03f, 0.2f, 1.0f, 0.0f));
    Mix(s, Burst(0.005f, 2000.0f, 0.0f, {0.0005f, 0.005f, 0.0f, 0.002f}, 0.3f, 5u));
    Pad(s, 0.05f);
    return Finish(std::move(s), 0.75f);
}

Signal Sparkle() {
    Signal s;
    const float run[] = {84, 88, 91, 96, 100};
    // The bells start 0.055 s apart, the last at 0.22 s, so the run spans about as long as the
    // two-octave sweep beneath it.
    for (int i = 0; i < 5; ++i) Mix(s, Bell(Midi(run[i]), 0.35f, 0.3f, 2.0f, 1.0f), 0.055f * float(i));
    Tone up;
    up.wave = Wave::Triangle;
    up.frequency = Midi(72);
    up.endFrequency = Midi(96);
    up.duration = 0.25f;
    up.amplitude = 0.15f;
    up.env = {0.01f, 0.25f, 0.4f, 0.1f};
    Mix(s, Render(up));
    Echo(s, 0.11f, 0.3f, 0.25f, false, 0.3f);
    return Finish(std::move(s));
}

Signal CashRegister() {
    Signal s = Burst(0.03f, 800.0f, 4000.0f, {0.001f, 0.03f, 0.0f, 0.01f}, 0.6f, 21u);  // the key
    Signal drawer = Burst(0.2f, 500.0f, 1800.0f, {0.01f, 0.1f, 0.6f, 0.05f}, 0.35f, 22u);
    // A deep 32 Hz wobble chops the noise into a rattle, like a drawer on its runners. It must
    // come before the mix, or it would also chop the key click.
    Tremolo(drawer, 32.0f, 0.8f);
    Mix(s, drawer, 0.04f);
    Mix(s, Bell(2637.0f, 0.6f, 0.35f, 1.41f, 1.8f), 0.09f);  // "ching"
    Mix(s, Bell(3520.0f, 0.5f, 0.25f, 1.41f, 1.8f), 0.1f);
    // The drawer noise starts at 0.04 s and lasts 0.2 s, so this knock lands as it ends.
    Mix(s, Thunk(160.0f, 90.0f, 0.06f, 0.4f, 23u), 0.24f);
    return Finish(std::move(s));
}

Signal Coins() {
    Signal s;
    for (int i = 0; i < 5; ++i) {
        const float lift = float(i);
        Signal c = Note(Wave::Square, 83.0f + lift, 0.05f, 0.12f, {0.002f, 0.05f, 0.8f, 0.01f}, 0.5f);
        Mix(c, Note(Wave::Square, 88.0f + lift, 0.22f, 0.12f, {0.002f, 0.22f, 0.2f, 0.08f}, 0.5f), 0.05f);
        Mix(c, Bell(Midi(88.0f + lift), 0.3f, 0.2f, 3.0f, 0.8f), 0.05f);
        // Each coin comes sooner after the last: the starts are 0, 0.178, 0.332, 0.462 and 0.568
        // s. The square term overtakes the spacing later on, and a coin with i = 9 would start
        // before the one with i = 8, so a longer run needs another formula.
        Mix(s, c, 0.19f * float(i) - 0.012f * lift * lift);
    }
    LowPass(s, 7000.0f);
    Echo(s, 0.09f, 0.25f, 0.2f, false, 0.2f);
    return Finish(std::move(s));
}

Signal EngineStart() {
    // Starter motor: a whining crank with the compression lumps of the cylinders.
    Tone whine;
    whine.wave = Wave::Saw;
    whine.frequency = 150.0f;
    whine.endFrequency = 190.0f;
    whine.duration = 0.9f;
    whine.amplitude = 0.2f;
    whine.env = {0.03f, 0.2f, 0.9f, 0.08f};
    Signal s = Render(whine);
    // The whine pulses at 9 Hz, the same rate as the cranking pulses mixed in below, so both heave
    // together.
    Tremolo(s, 9.0f, 0.6f);
    LowPass(s, 1400.0f);
    Mix(s, EnginePulses(0.9f, [](float) { return 9.0f; }, false, 3u, 0.0f), 0.0f, 0.45f);
    // It catches, flares and settles at idle.
    Signal run = EnginePulses(1.9f, [](float t) {
        // The pieces meet closely, at 70 and then at 37 against 36, so the pitch has no audible
        // step where one hands over to the next.
        if (t < 0.25f) return 20.0f + 200.0f * t;       // up to 70
        if (t < 0.8f) return 70.0f - 60.0f * (t - 0.25f);  // down to 37
        return 36.0f;
    }, false, 4u, 0.35f);
    FadeIn(run, 0.04f);
    FadeOut(run, 0.5f);
    // The running engine comes in at 0.82 s, before the 0.9 s crank ends. With its short fade-in,
    // this hides the join.
    Mix(s, run, 0.82f, 0.9f);
    return Finish(std::move(s));
}

Signal EngineRevLoop() {
    const float len = 1.6f;
    auto rate = [len](float t) {
        // x rises from 0 to 1 at the middle of the loop and returns to 0. The rate goes from 36 to
        // 96 firings a second and back, so it is the same at both ends of the loop. The power of
        // 1.5 below holds it near idle for longer.
        const float x = 0.5f - 0.5f * std::cos(6.2831853f * t / len);
        return 36.0f + 60.0f * x * std::sqrt(x);
    };
    Signal s = EnginePulses(len, rate, true, 8u, 0.4f);
    Signal intake = WhiteNoise(len, 81u, 0.5f);
    BandPass(intake, 900.0f, 0.8f, true);
    // The hiss follows the revs: at 36 firings it is scaled by 6/66, about 0.09, and at 96 by
    // exactly 1.
    for (std::size_t i = 0; i < intake.size(); ++i) intake[i] *= (rate(float(i) / kRate) - 30.0f) / 66.0f;
    Mix(s, intake);
    Normalize(s, 0.85f);
    return s;
}

Signal Door(bool opening) {
    Signal s;
    if (opening) {
        Mix(s, Burst(0.6f, 1800.0f, 8000.0f, {0.02f, 0.3f, 0.6f, 0.3f}, 0.35f, 31u));
        // Both cutoffs are 0, so the burst is unfiltered noise and the band-pass alone gives the
        // slide its colour.
        Signal slide = Burst(0.8f, 0.0f, 0.0f, {0.15f, 0.3f, 0.7f, 0.2f}, 0.6f, 32u);
        BandPass(slide, 360.0f, 1.5f);
        Mix(s, slide, 0.1f);
        // The slide starts at 0.1 s and lasts 0.8 s, so the stop comes just after it. The closing
        // door has the same order with a shorter slide, a lower thud and then the latch.
        Mix(s, Thunk(110.0f, 60.0f, 0.08f, 0.8f, 33u), 1.0f);
    } else {
        Mix(s, Burst(0.3f, 2200.0f, 8000.0f, {0.01f, 0.2f, 0.5f, 0.15f}, 0.3f, 34u));
        Signal slide = Burst(0.6f, 0.0f, 0.0f, {0.1f, 0.2f, 0.7f, 0.1f}, 0.6f, 35u);
        BandPass(slide, 300.0f, 1.5f);
        Mix(s, slide, 0.1f);
        Mix(s, Thunk(85.0f, 45.0f, 0.12f, 1.0f, 36u), 0.75f);
        Mix(s, Burst(0.012f, 2500.0f, 0.0f, {0.0005f, 0.012f, 0.0f, 0.004f}, 0.5f, 37u), 0.8f);  // the latch
    }
    return Finish(std::move(s));
}

Signal AcLoop() {
    const float len = 2.0f;
    Signal s = WhiteNoise(len, 41u, 0.8f);
    // The filters run in wrapped mode, so the end of the noise leads into its start without a
    // click at the seam.
    LowPass(s, 700.0f, true);
    LowPass(s, 900.0f, true);
    Signal air = WhiteNoise(len, 42u, 0.25f);
    BandPass(air, 2200.0f, 0.7f, true);
    Mix(s, air);
    // Compressor hum: whole cycles over the loop, so the end meets the start.
    for (auto [hz, amp] : {std::pair{100.0f, 0.12f}, {200.0f, 0.06f}, {300.0f, 0.02f}}) {
        Tone t;
        t.frequency = hz;
        t.duration = len;
        t.amplitude = amp;
        // No attack or release: the hum holds full level from the first sample to the last, since
        // any ramp would be heard on every repeat.
        t.env = {0.0f, 0.0f, 1.0f, 0.0f};
        Mix(s, Render(t));
    }
    // 12 Hz over 2 s is 24 whole beats, so the tremolo also meets itself at the seam.
    Tremolo(s, 12.0f, 0.12f);  // fan blades
    Normalize(s, 0.6f);
    return s;
}

Signal ReverseLoop() {
    // The silent second sets the repeat period. The beep fills a little under half of it, and the
    // rest is the gap.
    Signal s = Silence(1.0f);
    Tone beep;
    beep.frequency = 1040.0f;
    beep.duration = 0.45f;
    beep.amplitude = 0.5f;
    beep.env = {0.01f, 0.1f, 0.9f, 0.02f};
    Signal b = Render(beep);
    // A copy of the beep keeps pitch and timing identical, and the quiet square wave adds
    // overtones to it.
    Tone edge = beep;
    edge.wave = Wave::Square;
    edge.amplitude = 0.12f;
    Mix(b, Render(edge));
    LowPass(b, 4000.0f);
    Mix(s, b);
    Truncate(s, 1.0f);
    Normalize(s, 0.7f);
    return s;
}

Signal Remote() {
    Signal s;
    // Two rising chirps start 0.12 s apart, and the lock knock follows at 0.24 s to keep the same
    // beat.
    for (float at : {0.0f, 0.12f}) {
        Tone t;
        t.wave = Wave::Square;
        t.frequency = 2300.0f;
        t.endFrequency = 2900.0f;
        t.duration = 0.07f;
        t.amplitude = 0.25f;
        t.env = {0.003f, 0.05f, 0.7f, 0.02f};
        Mix(s, Render(t), at);
    }
    LowPass(s, 6000.0f);
    Mix(s, Thunk(150.0f, 80.0f, 0.06f, 0.5f, 51u), 0.24f);  // the locks
    return Finish(std::move(s));
}

// Notes 81 and 76 alternate in slots of 0.18 s. Six swaps fill 1.08 s, just short of the 1.15 s at
// which the caller starts the words. Levelling is left to Announce.
Signal Alarm(int swaps) {
    Signal s;
    for (int i = 0; i < swaps; ++i)
        Mix(s, Note(Wave::Square, i % 2 ? 76.0f : 81.0f, 0.17f, 0.25f, {0.005f, 0.05f, 0.9f, 0.01f}, 0.5f), 0.18f * float(i));
    LowPass(s, 3000.0f);
    return s;
}

// Each cycle glides up an octave and back in 0.7 s, and each half begins at the pitch where the
// previous one ended. Two cycles last 1.4 s, the start of the words in the table below, so
// changing the count means moving the words too.
Signal Siren(int cycles) {
    Signal s;
    for (int i = 0; i < cycles; ++i) {
        for (int half = 0; half < 2; ++half) {
            Tone t;
            t.wave = Wave::Saw;
            t.frequency = half ? 1300.0f : 650.0f;
            t.endFrequency = half ? 650.0f : 1300.0f;
            t.duration = 0.35f;
            t.amplitude = 0.3f;
            t.env = {0.01f, 0.0f, 1.0f, 0.01f};
            Mix(s, Render(t), 0.7f * float(i) + 0.35f * float(half));
        }
    }
    LowPass(s, 2500.0f);
    LowPass(s, 3000.0f);
    FadeIn(s, 0.03f);
    FadeOut(s, 0.1f);
    return s;
}

Signal CrossingBell() {
    Signal s;
    // Seven strokes of two alternating pitches, the last at 3.0 s. The distant horn joins at 2.0
    // s, while the bell is still going.
    for (int i = 0; i < 7; ++i) Mix(s, Bell(i % 2 ? 1120.0f : 1180.0f, 0.45f, 0.35f, 1.41f, 2.2f), 0.5f * float(i));
    Signal horn;
    for (float n : {59.0f, 63.0f, 66.0f}) Mix(horn, Note(Wave::Saw, n, 1.3f, 0.15f, {0.2f, 0.2f, 0.9f, 0.3f}));
    LowPass(horn, 1000.0f);
    Mix(s, horn, 2.0f);
    return s;
}

Signal AirBrake() {
    Signal s = Burst(0.006f, 2500.0f, 0.0f, {0.0005f, 0.006f, 0.0f, 0.003f}, 0.6f, 61u);
    // Two bands of hiss, bright and long over low and short, start 10 ms after the valve click so
    // that the click stays distinct.
    Mix(s, Burst(0.9f, 2000.0f, 9000.0f, {0.005f, 0.9f, 0.0f, 0.25f}, 0.7f, 62u), 0.01f);
    Mix(s, Burst(0.4f, 200.0f, 1200.0f, {0.005f, 0.4f, 0.0f, 0.1f}, 0.5f, 63u), 0.01f);
    return Finish(std::move(s));
}

}  // namespace

Signal MakeCue(std::string_view name) {
    // Built once, on the first call. The keys view string literals, so they stay valid for the
    // whole run. Matching is exact, and the spelling of a key is part of the interface: correcting
    // one here would make its cue come back empty.
    static const std::map<std::string_view, Signal (*)()> table = {
        {"GameSplash", [] { return Splash(); }},
        {"LevelComplete", [] { return Fanfare(); }},
        {"LevelFailed", [] { return Failed(); }},
        {"ButtonPress", [] { return Click(); }},
        {"CountDown", [] { return Tick(); }},
        {"VirtualItemPurchase", [] { return Sparkle(); }},
        {"CurrencyItemPurchase", [] { return CashRegister(); }},
        {"StartJourney", [] { return Announcement("Bus stop. Open the door to start the journey.", {72, 76, 79}); }},
        {"TurnLeft", [] { return Direction("Turn left.", {72, 67}); }},
        {"ExitLeft", [] { return Direction("Take the exit on the left.", {72, 69, 65}); }},
        {"TurnRight", [] { return Direction("Turn right.", {67, 72}); }},
        {"ExitRight", [] { return Direction("Take the exit on the right.", {65, 69, 72}); }},
        {"GoForward", [] { return Direction("Go straight ahead.", {69, 69, 74}); }},
        {"ReachedDestination", [] { return Announcement("You have reached your destination.", {72, 76, 79, 84}); }},
        {"BreakTime", [] { return Announcement("Time for a short break.", {79, 76, 72}); }},
        {"StartEngine", [] { return EngineStart(); }},
        {"OpenDoor", [] { return Door(true); }},
        {"CloseDoor", [] { return Door(false); }},
        {"AC", [] { return AcLoop(); }},
        {"Reverse", [] { return ReverseLoop(); }},
        {"JourneyStarted", [] { return Announcement("Welcome aboard. Our journey begins.", {67, 72, 76, 72}); }},
        {"EngineRev", [] { return EngineRevLoop(); }},
        {"RemoteSound", [] { return Remote(); }},
        {"AccidentSound",
         [] { return Announce(Alarm(6), 1.15f, "Accident ahead. Slow down.", Alarm(6), 3.15f); }},
        {"ReachedBusStop", [] { return Announcement("Bus station reached.", {76, 79, 84}, 3.15f); }},
        {"CoinAddingSound", [] { return Coins(); }},
        {"CourtesyModeAnnoucment",
         [] { return Announcement("Welcome to courtesy mode.", {72, 79, 77, 76}, 3.15f); }},
        {"TrainJunction", [] { return Announce(CrossingBell(), 0.6f, "Railway crossing ahead.", Signal{}, 6.0f); }},
        {"PoliceHCheckPost",
         [] { return Announce(Siren(2), 1.4f, "Police checkpoint ahead. Please slow down.", Siren(2), 6.0f); }},
        {"AirBrake", [] { return AirBrake(); }},
        {"Horn1Sound", [] { return Horn({311.0f, 392.0f}, {{0.0f, 0.6f}}, 1.5f); }},
        {"Horn2Sound", [] { return Horn({370.0f, 466.0f}, {{0.0f, 0.2f}, {0.32f, 0.35f}}, 1.8f); }},
        {"Horn3Sound", [] { return Horn({185.0f, 233.0f, 277.0f}, {{0.0f, 1.2f}}, 2.2f); }},
    };
    auto it = table.find(name);
    return it == table.end() ? Signal{} : it->second();
}

// These are the cues whose builders leave the end unfaded. A new loop must be added here as well
// as to the table; an unknown name counts as a one-shot.
bool IsLoopCue(std::string_view name) { return name == "AC" || name == "Reverse" || name == "EngineRev"; }

}  // namespace busway::content::sound
