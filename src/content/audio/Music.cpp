/*
 * Writes the two tunes as scores, not samples: each bar places numbered sounds at times in
 * seconds. NoteCache adds a distinct sound to the score once and hands back its number, and Bus
 * places that number with a pan and an echo flag. Phrase invents the melodies from fixed seeds, so
 * they come out the same on every run. Master then sets the echo and the final mix. The engine
 * idle loop is the exception, since it is rendered straight to samples.
 */
#include <array>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "content/audio/CueSounds.h"
#include "content/audio/SoundKit.h"
#include "engine/audio/Score.h"

namespace busway::content::sound {

using namespace engine::synth;

namespace {

// Notes repeat bar after bar, so each distinct one is described once.
class NoteCache {
public:
    // The numbers handed out belong to this score alone, so each tune makes its own cache, and the
    // score must outlive it.
    explicit NoteCache(Score& score) : score_(score) {}
    int Get(Wave w, float midi, float seconds, float amp, Adsr env, float duty = 0.5f, float vibrato = 0.0f,
            float lowPassHz = 0.0f) {
        // Every argument that shapes the sound is in the key. A new one left out would make two
        // different notes share a sound. Floats are compared exactly, so equal notes must be
        // computed in the same way.
        auto key = std::make_tuple(int(w), midi, seconds, amp, env.attack, env.decay, env.sustain, env.release, duty, vibrato,
                                   lowPassHz);
        auto it = cache_.find(key);
        if (it != cache_.end()) return it->second;
        Layer l{NoteTone(w, midi, seconds, amp, env, duty, vibrato), {}};
        // 0 means no filter; the drive's bass passes 1400 to take the edge off its square wave.
        if (lowPassHz > 0.0f) l.filters.push_back(Filter::LowPass(lowPassHz));
        return cache_.emplace(key, score_.Add(Sound{{l}})).first->second;
    }
    // The menu's melody voice: a bell over a soft sine.
    int BellOverSine(float midi, float seconds) {
        // The -1 stands where Get stores the wave, which keeps these entries apart from its own.
        // The zeros only fill the tuple.
        auto key = std::make_tuple(-1, midi, seconds, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
        auto it = cache_.find(key);
        if (it != cache_.end()) return it->second;
        // The bell outlasts its note a little so that the melody rings on: a 0.625 s beat gives a
        // decay of about 0.76 s, while the sine below stops at about 0.53 s.
        Sound s = BellSound(Midi(midi), seconds * 0.9f + 0.2f, 0.17f, 2.0f, 0.9f);
        s.layers.push_back({NoteTone(Wave::Sine, midi, seconds * 0.85f, 0.08f, {0.01f, 0.2f, 0.7f, 0.2f}, 0.5f, 0.0f), {}});
        return cache_.emplace(key, score_.Add(std::move(s))).first->second;
    }
    int Keep(const std::string& name, Sound (*make)()) {
        // Only the name is compared. A second call with a known name returns the first sound,
        // whatever maker it passes.
        auto it = named_.find(name);
        if (it != named_.end()) return it->second;
        return named_.emplace(name, score_.Add(make())).first->second;
    }

private:
    static Tone NoteTone(Wave w, float midi, float seconds, float amp, Adsr env, float duty, float vibrato) {
        Tone t;
        t.wave = w;
        t.frequency = Midi(midi);
        t.duration = seconds;
        t.amplitude = amp;
        t.env = env;
        t.duty = duty;
        // vibrato is the depth in cents; at 0 the tone's own defaults stay in place.
        if (vibrato > 0.0f) {
            t.vibratoHz = 5.0f;
            t.vibratoCents = vibrato;
        }
        return t;
    }
    Score& score_;
    // Both maps hold the numbers that the score gave out.
    std::map<std::tuple<int, float, float, float, float, float, float, float, float, float, float>, int> cache_;
    std::map<std::string, int> named_;
};

// A thin handle on the score that fixes whether its notes also feed the echo. Each tune makes one
// of each kind.
struct Bus {
    Score& score;
    bool send;
    void Add(int sound, float at, float pan) {  // pan -1 left .. 1 right
        // Pan -1 to 1 becomes an angle of 0 to a quarter turn. The centre gives a gain of 1 on
        // both sides, and hard left gives 1.414 and 0, so the combined power stays the same.
        // Beyond that range one gain would turn negative.
        const float a = (pan + 1.0f) * 0.25f * 3.14159265f;
        score.Place(sound, at, std::cos(a) * 1.41421356f, std::sin(a) * 1.41421356f, send);
    }
};

// beat is the start counted from the beginning of the phrase and beats is the length, both in
// quarter notes; midi is the pitch.
struct NoteEvent {
    float beat, beats, midi;
};

// A four-bar phrase: rhythms from a small set, pitches walking the scale and landing on
// chord tones on the downbeats; the last note resolves to the key note.
std::vector<NoteEvent> Phrase(const std::vector<float>& scale, const std::array<std::vector<float>, 4>& chords,
                              std::uint32_t seed, int startIndex, float home) {
    // Pairs of start and length in beats within one bar. Gaps are rests: the last pattern is
    // silent from 0.5 to 1.
    static const std::vector<std::vector<std::pair<float, float>>> rhythms = {
        {{0, 1}, {1, 0.5f}, {1.5f, 0.5f}, {2, 1.5f}, {3.5f, 0.5f}},
        {{0, 0.5f}, {0.5f, 0.5f}, {1, 1}, {2, 0.5f}, {2.5f, 0.5f}, {3, 1}},
        {{0, 1.5f}, {1.5f, 0.5f}, {2, 1}, {3, 1}},
        {{0, 0.5f}, {1, 0.5f}, {1.5f, 1}, {2.5f, 1.5f}},
    };
    // The steps add up to 0, so the walk has no built-in drift up or down. The nine entries must
    // match the modulus used in the loop.
    static const int steps[] = {-2, -1, -1, 0, 1, 1, 2, 1, -1};
    // The generator below would stay at 0 for ever if it started there; the added constant keeps
    // seed 0 from doing so. Changing either number, or the order of draws, rewrites the melodies.
    std::uint32_t s = seed * 2654435761u + 12345u;
    auto next = [&s] {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    };
    std::vector<NoteEvent> out;
    int idx = startIndex;
    for (int bar = 0; bar < 4; ++bar) {
        // The last bar has a fixed rhythm and draws no number for it. Either branch yields a
        // temporary copy, which the reference keeps alive for the whole bar.
        const auto& rhythm = bar == 3 ? std::vector<std::pair<float, float>>{{0, 1}, {1, 1}, {2, 2}}
                                      : rhythms[next() % rhythms.size()];
        for (std::size_t k = 0; k < rhythm.size(); ++k) {
            // At the ends of the scale the walk stops instead of running out of the table.
            idx = std::clamp(idx + steps[next() % 9], 0, int(scale.size()) - 1);
            if (rhythm[k].first == 0.0f) {  // downbeat: nearest chord tone
                // If no scale note matches the chord, the walk's own note stays.
                int best = idx;
                float bestD = 1e9f;
                // A match is the same note in any octave: 79 against 67 gives 132, a multiple of
                // 12. Adding 120 keeps the remainder positive, and exact comparison works because
                // the pitches are whole numbers. On a tie the lower note wins, as only a strictly
                // smaller distance replaces it.
                for (int j = 0; j < int(scale.size()); ++j)
                    for (float c : chords[bar])
                        if (std::fmod(scale[j] - c + 120.0f, 12.0f) == 0.0f && std::abs(j - idx) < bestD) {
                            bestD = float(std::abs(j - idx));
                            best = j;
                        }
                // The walk goes on from the chord tone, so the following notes stay near it.
                idx = best;
            }
            float note = scale[std::size_t(idx)];
            // The closing note ignores the walk and takes the given pitch, which need not be in
            // the scale.
            if (bar == 3 && k + 1 == rhythm.size()) note = home;
            out.push_back({float(bar * 4) + rhythm[k].first, rhythm[k].second, note});
        }
    }
    return out;
}

// The pitch falls from 130 to 45 Hz while the level decays to nothing, which gives the beat its
// thump.
Sound Kick() {
    Tone t;
    t.frequency = 130.0f;
    t.endFrequency = 45.0f;
    t.duration = 0.14f;
    t.amplitude = 0.8f;
    t.env = {0.002f, 0.14f, 0.0f, 0.04f};
    return Sound{{{t, {}}}};
}

// Band-passed noise makes the rattle, and a short falling tone makes the skin. Each layer has its
// own filter list, so the tone stays unfiltered.
Sound Snare() {
    Tone n;
    n.wave = Wave::Noise;
    n.duration = 0.12f;
    n.amplitude = 0.45f;
    n.env = {0.001f, 0.1f, 0.0f, 0.05f};
    n.seed = 77u;
    Tone body;
    body.frequency = 190.0f;
    body.endFrequency = 150.0f;
    body.duration = 0.06f;
    body.amplitude = 0.35f;
    body.env = {0.001f, 0.06f, 0.0f, 0.02f};
    return Sound{{{n, {Filter::BandPass(2000.0f, 0.7f)}}, {body, {}}}};
}

Sound Hat() {
    Tone n;
    n.wave = Wave::Noise;
    n.duration = 0.03f;
    n.amplitude = 0.3f;
    n.env = {0.001f, 0.03f, 0.0f, 0.015f};
    n.seed = 91u;
    return Sound{{{n, {Filter::HighPass(7000.0f)}}}};
}

// Its attack of 20 ms, against 1 ms for the hat, turns the noise into a soft swish instead of a
// tick.
Sound Shaker() {
    Tone n;
    n.wave = Wave::Noise;
    n.duration = 0.06f;
    n.amplitude = 0.2f;
    n.env = {0.02f, 0.04f, 0.0f, 0.02f};
    n.seed = 93u;
    return Sound{{{n, {Filter::HighPass(5000.0f)}}}};
}

// Both tunes: the send bus echoes, and the mix is softened, levelled and gently saturated.
void Master(Score& score, float delay) {
    // The delay is in seconds. Callers pass three quarters of a beat, so repeats fall on the
    // sixteenth-note grid.
    score.master.echoDelay = delay;
    score.master.echoFeedback = 0.35f;
    score.master.echoWet = 0.35f;
    score.master.lowPassHz = 9000.0f;
    score.master.level = 1.1f;
    score.master.drive = 1.2f;
    score.master.gain = 0.8f;
}

// Soft, unhurried: pad, bass, a gentle arpeggio and a bell melody (C major, 96 bpm, 16 bars).
Score MenuMusic() {
    // A beat is 0.625 s and a bar 2.5 s, so the sixteen bars make 40 s.
    const float bpm = 96.0f, beat = 60.0f / bpm, bar = 4.0f * beat;
    const int bars = 16;
    const std::array<std::vector<float>, 4> chords = {
        std::vector<float>{60, 64, 67, 71}, {57, 60, 64, 67}, {53, 57, 60, 64}, {55, 59, 62, 67}};
    // Each root is two octaves below the first note of its chord. The two tables are indexed
    // together and must stay in step.
    const float roots[] = {36, 33, 29, 31};
    Score score(bar * bars);
    Bus dry{score, false}, send{score, true};
    NoteCache notes(score);
    for (int b = 0; b < bars; ++b) {
        const int c = b % 4;
        const float t0 = bar * float(b);
        // The pad leaves out the lowest chord note, which the bass covers, and spreads the other
        // three at pans of -0.4, 0 and 0.4.
        for (std::size_t k = 0; k < 3; ++k)
            dry.Add(notes.Get(Wave::Triangle, chords[c][k + 1], bar - 0.3f, 0.07f, {0.5f, 0.8f, 0.8f, 1.0f}), t0,
                    -0.4f + 0.4f * float(k));
        // The bass plays the root, the fifth above it on beat three, and the octave as a short
        // pickup into the next bar.
        dry.Add(notes.Get(Wave::Triangle, roots[c] + 12.0f, beat * 1.8f, 0.35f, {0.01f, 0.3f, 0.6f, 0.2f}), t0, 0.0f);
        dry.Add(notes.Get(Wave::Triangle, roots[c] + 19.0f, beat * 1.3f, 0.28f, {0.01f, 0.3f, 0.6f, 0.2f}), t0 + 2 * beat, 0.0f);
        dry.Add(notes.Get(Wave::Triangle, roots[c] + 24.0f, beat * 0.4f, 0.22f, {0.01f, 0.2f, 0.5f, 0.15f}), t0 + 3.5f * beat, 0.0f);
        static const int arp[] = {0, 1, 2, 3, 2, 1, 2, 3};
        for (int i = 0; i < 8; ++i)
            send.Add(notes.Get(Wave::Square, chords[c][arp[i]] + 12.0f, beat * 0.3f, 0.045f, {0.004f, 0.15f, 0.3f, 0.1f}, 0.25f),
                     t0 + 0.5f * beat * float(i), -0.5f);
        // Drums wait for the fifth bar, where the melody also enters.
        if (b >= 4) {
            dry.Add(notes.Keep("kick", Kick), t0, 0.0f);
            dry.Add(notes.Keep("kick", Kick), t0 + 2 * beat, 0.0f);
            for (int i = 0; i < 4; ++i) dry.Add(notes.Keep("shaker", Shaker), t0 + beat * (float(i) + 0.5f), 0.3f);
        }
    }
    // Melody: A (bars 5-8), B (9-12), A again with its ending changed (13-16).
    const std::vector<float> scale = {60, 62, 64, 67, 69, 72, 74, 76, 79, 81, 84};
    auto a = Phrase(scale, chords, 3u, 6, 72.0f);
    auto bPart = Phrase(scale, chords, 8u, 8, 79.0f);
    auto a2 = Phrase(scale, chords, 3u, 6, 72.0f);
    a2.back().midi = 72.0f;
    // Phrases must start on a multiple of four bars: the chords repeat every four, and Phrase
    // fitted its downbeats to them from the first.
    for (auto [phrase, startBar] : {std::pair{&a, 4}, {&bPart, 8}, {&a2, 12}}) {
        for (const NoteEvent& n : *phrase) {
            const float len = n.beats * beat;
            send.Add(notes.BellOverSine(n.midi, len), bar * float(startBar) + n.beat * beat, 0.35f);
        }
    }
    Master(score, beat * 0.75f);
    return score;
}

// Upbeat chiptune drive: pumping bass, square lead, drums (G major, 120 bpm, 16 bars).
Score GameplayMusic() {
    const float bpm = 120.0f, beat = 60.0f / bpm, bar = 4.0f * beat;
    const int bars = 16;
    const std::array<std::vector<float>, 4> chords = {
        std::vector<float>{67, 71, 74}, {62, 66, 69}, {64, 67, 71}, {60, 64, 67}};
    const float roots[] = {31, 26, 28, 24};
    Score score(bar * bars);
    Bus dry{score, false}, send{score, true};
    NoteCache notes(score);
    for (int b = 0; b < bars; ++b) {
        const int c = b % 4;
        const float t0 = bar * float(b);
        for (int i = 0; i < 8; ++i) {
            // The bass jumps between two octaves of the root on alternate eighth notes, which
            // gives the pumping feel.
            const float n = roots[c] + 12.0f + (i % 2 ? 12.0f : 0.0f);
            dry.Add(notes.Get(Wave::Square, n, beat * 0.4f, 0.16f, {0.003f, 0.1f, 0.6f, 0.04f}, 0.5f, 0.0f, 1400.0f),
                    t0 + 0.5f * beat * float(i), 0.0f);
        }
        static const int arp[] = {0, 1, 2, 1};
        for (int i = 0; i < 16; ++i)
            send.Add(notes.Get(Wave::Triangle, chords[c][std::size_t(arp[i % 4])] + 12.0f, beat * 0.2f, 0.07f,
                               {0.002f, 0.08f, 0.3f, 0.05f}),
                     t0 + 0.25f * beat * float(i), -0.45f);
        dry.Add(notes.Keep("kick", Kick), t0, 0.0f);
        dry.Add(notes.Keep("kick", Kick), t0 + 2 * beat, 0.0f);
        // Every second bar gets an extra kick half a beat after beat three.
        if (b % 2) dry.Add(notes.Keep("kick", Kick), t0 + 2.5f * beat, 0.0f);
        if (b >= 2) {
            dry.Add(notes.Keep("snare", Snare), t0 + beat, 0.1f);
            dry.Add(notes.Keep("snare", Snare), t0 + 3 * beat, 0.1f);
        }
        for (int i = 0; i < 8; ++i) dry.Add(notes.Keep("hat", Hat), t0 + 0.5f * beat * float(i), 0.4f);
    }
    const std::vector<float> scale = {62, 64, 67, 69, 71, 74, 76, 79, 81, 83, 86};
    auto a = Phrase(scale, chords, 21u, 5, 79.0f);
    auto b = Phrase(scale, chords, 34u, 7, 74.0f);
    // The first phrase is placed twice before the second one answers. The repeat adds no sounds,
    // since its notes are already cached.
    for (auto [phrase, startBar] : {std::pair{&a, 4}, {&a, 8}, {&b, 12}}) {
        for (const NoteEvent& n : *phrase) {
            const float len = n.beats * beat;
            // The note sounds for 80% of its length, which leaves a small gap, so repeated pitches
            // are heard as separate notes.
            send.Add(notes.Get(Wave::Square, n.midi, len * 0.8f, 0.1f, {0.005f, 0.1f, 0.7f, 0.08f}, 0.25f, 12.0f),
                     bar * float(startBar) + n.beat * beat, 0.3f);
        }
    }
    Master(score, beat * 0.75f);
    return score;
}

}  // namespace

// Any value other than 0 gives the drive tune.
Score MakeMusic(int which) { return which == 0 ? MenuMusic() : GameplayMusic(); }

Signal MakeEngineLoop() {
    // 35 firings a second is a six-cylinder diesel at 700 rpm; 1.2 s holds 42, seven whole cycles.
    Signal s = EnginePulses(1.2f, [](float) { return 35.0f; }, true, 17u, 0.3f);
    Normalize(s, 0.8f);
    return s;
}

}  // namespace busway::content::sound
