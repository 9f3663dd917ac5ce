/*
 * Checks that a score streamed piece by piece gives the very samples of the same score mixed in
 * one go. Fixture builds the score, Offline renders it whole as the reference, and StreamClip
 * makes the clip under test. The first test compares raw 16-bit samples from several starting
 * frames; the second plays the streamed clip and its decoded copy through two mixers in step.
 * Comparisons are exact, so both ways must do the same arithmetic.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/Score.h"

using namespace engine;
using namespace engine::synth;

namespace {

// The seed is explicit so that a noise tone comes out alike each time the score is built.
Tone MakeTone(Wave w, float hz, float seconds, float amp, std::uint32_t seed = 1) {
    Tone t;
    t.wave = w;
    t.frequency = hz;
    t.duration = seconds;
    t.amplitude = amp;
    t.env = {0.01f, 0.05f, 0.6f, 0.04f};
    t.seed = seed;
    return t;
}

// A short loop with what the tunes use: layered and filtered sounds on both buses, sounds that
// ring past the loop's end into its start, an echo, a low pass and a soft clip.
Score Fixture() {
    // Half a second of loop. The bell at 0.42 s has a 0.2 s layer and the hit at 0.46 s one of
    // 0.08 s, so both run over into the start.
    Score s(0.5f);
    const int bell = s.Add(Sound{{{MakeTone(Wave::Sine, 660.0f, 0.12f, 0.4f), {}},
                                  {MakeTone(Wave::Triangle, 1320.0f, 0.2f, 0.1f), {}}}});
    const int hit = s.Add(Sound{{{MakeTone(Wave::Noise, 0.0f, 0.05f, 0.5f, 7u), {Filter::BandPass(2000.0f, 0.7f), Filter::HighPass(300.0f)}},
                                 {MakeTone(Wave::Square, 110.0f, 0.08f, 0.3f), {Filter::LowPass(1400.0f)}}}});
    s.Place(bell, 0.0f, 0.7f, 1.2f, true);
    s.Place(hit, 0.1f, 1.0f, 1.0f, false);
    s.Place(bell, 0.42f, 1.3f, 0.4f, true);  // rings past the end
    s.Place(hit, 0.46f, 0.9f, 1.1f, false);
    s.Place(bell, 0.1f, 1.0f, 1.0f, false);  // overlaps the hit on the same bus
    s.master = {0.07f, 0.4f, 0.5f, 5000.0f, 1.1f, 1.2f, 0.8f};
    return s;
}

// The same mix made whole, the way a tune was made before it could be streamed.
std::vector<std::int16_t> Offline(const Score& s) {
    // Events with send set go to a bus of their own, so that the echo below touches only them.
    Signal bus[2][2];  // [send][channel]
    for (auto& b : bus)
        for (auto& c : b) c = Signal(std::size_t(s.frames()), 0.0f);
    // Float sums depend on their order, so for an exact match the events must be added in the
    // order in which the stream adds them.
    for (const Score::Event& e : s.events()) {
        const Signal note = Render(s.sounds()[std::size_t(e.sound)]);
        // Events are placed in frames; MixWrapped takes seconds and folds what passes the end back
        // to the start.
        const float at = float(e.at) / kRate;
        MixWrapped(bus[e.send][0], note, at, e.gainLeft);
        MixWrapped(bus[e.send][1], note, at, e.gainRight);
    }
    const Score::Master& m = s.master;
    // The echo has to come before the buses are joined, or the dry sounds would echo too. The low
    // pass comes after, so it works on both.
    for (int c = 0; c < 2; ++c) {
        Echo(bus[1][c], m.echoDelay, m.echoFeedback, m.echoWet, true);
        Mix(bus[0][c], bus[1][c]);
        LowPass(bus[0][c], m.lowPassHz, true);
    }
    // One peak for both channels keeps the balance: with peaks of 0.8 and 0.4 both are divided by
    // 0.8, and the quieter side stays at half. It is measured after the filters, which change it.
    const float peak = std::max(Peak(bus[0][0]), Peak(bus[0][1]));
    std::vector<std::int16_t> out(std::size_t(s.frames()) * 2);
    // The soft clip is not linear, so the gain before it sets how hard it bites and the one after
    // only the loudness; they cannot be merged.
    for (int c = 0; c < 2; ++c) {
        Gain(bus[0][c], m.level / peak);
        SoftClip(bus[0][c], m.drive);
        Gain(bus[0][c], m.gain);
        for (std::size_t i = 0; i < bus[0][c].size(); ++i) out[2 * i + std::size_t(c)] = ToPcm16(bus[0][c][i]);
    }
    return out;
}

}  // namespace

TEST(Score, StreamsExactlyTheMixMadeWholeFromAnyFrame) {
    const Score score = Fixture();
    const std::vector<std::int16_t> whole = Offline(score);
    ClipRef clip = StreamClip(Fixture(), "tune");
    ASSERT_TRUE(clip->streamed());
    EXPECT_EQ(clip->channels, 2);
    EXPECT_EQ(clip->frameCount(), score.frames());
    EXPECT_TRUE(clip->samples.empty() && clip->pcm.empty());
    EXPECT_EQ(clip->Whole().pcm, whole);
    // Guards against a hollow pass: two silent mixes would be equal as well.
    EXPECT_GT(*std::max_element(whole.begin(), whole.end()), 20000);

    // From the middle, and on round the loop's end into its start again, read in odd sizes.
    const int n = score.frames();
    // The last start, 300 frames before the end, makes the n + 500 frames read cross the loop
    // point twice.
    for (int from : {1, 7777, n - 300}) {
        SCOPED_TRACE(from);
        auto stream = clip->source->Open(from);
        // The read sizes run 1, 4, 13, 40, 121, 364, 93 and so on, so reads begin and end at
        // uneven places. The last is cut to what is left of the buffer.
        std::vector<std::int16_t> got(std::size_t(n + 500) * 2);
        for (std::size_t at = 0, step = 1; at < got.size() / 2; at += step, step = step * 3 % 1000 + 1)
            stream->Read(got.data() + 2 * at, int(std::min(step, got.size() / 2 - at)));
        for (int i = 0; i < n + 500; ++i)
            for (int c = 0; c < 2; ++c)
                ASSERT_EQ(got[std::size_t(i) * 2 + std::size_t(c)], whole[std::size_t((from + i) % n) * 2 + std::size_t(c)])
                    << "frame " << i;
    }
}

TEST(Score, MixerPlaysAStreamAsItPlaysTheClipWhole) {
    ClipRef streamed = StreamClip(Fixture(), "tune");
    // A decoded copy of the same stream, so any difference heard below comes from how the mixer
    // reads it, not from the samples.
    auto whole = std::make_shared<AudioClip>(streamed->Whole());
    const int n = streamed->frameCount();
    struct Case {
        double start;
        float pitch;
        bool loop;
    };
    // The starts near the end bring the loop point or the clip's end soon; 1234.5 at pitch 1.37
    // makes the mixer interpolate between frames.
    for (Case c : {Case{0, 1.0f, true}, Case{double(n - 700), 1.0f, true}, Case{1234.5, 1.37f, true}, Case{double(n - 3000), 0.8f, false}}) {
        SCOPED_TRACE(c.start);
        Mixer a, b;
        std::unordered_map<std::uint64_t, Mixer::Report> ra, rb;
        a.Sync({{1, streamed, c.start, false, 0.7f, c.pitch, c.loop, false}}, ra);
        b.Sync({{1, whole, c.start, false, 0.7f, c.pitch, c.loop, false}}, rb);
        std::vector<float> oa(512 * 2), ob(512 * 2);
        for (int buffer = 0; buffer < 80; ++buffer) {
            if (buffer == 40) {  // a seek, as SetTime makes
                // The true flag makes a playing voice take the given frame; with false it would
                // keep its own place. Both mixers seek before the same buffer, so they stay in
                // step.
                a.Sync({{1, streamed, 4000.0, true, 0.7f, c.pitch, c.loop, false}}, ra);
                b.Sync({{1, whole, 4000.0, true, 0.7f, c.pitch, c.loop, false}}, rb);
            }
            a.Mix(oa.data(), 512);
            b.Mix(ob.data(), 512);
            // Exact equality with no tolerance, checked per buffer so that a failure names the
            // first one that differs.
            ASSERT_EQ(oa, ob) << "buffer " << buffer;
        }
    }
}
