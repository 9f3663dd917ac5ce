/*
 * Checks WAV reading and writing, the sample-level synthesis functions and the speech cache.
 * Signals are rendered or built by hand, passed through an operation, and then measured by simple
 * means: zero crossings stand for pitch, RMS for loudness, and the step from the last sample to
 * the first for the seam of a loop. Damaged or unusual WAV input is assembled byte by byte in
 * memory, so no sample files are needed. Tests that write to disk use a tagged folder and remove
 * it when they finish.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Speech.h"
#include "engine/audio/Synth.h"
#include "support/ProcessState.h"

using namespace engine;
using namespace engine::synth;

namespace {

// Tests pass different tags so that their files do not mix under the shared test data folder. A
// folder that already exists is not an error, so files left by an aborted run stay in it.
std::string TempDir(const std::string& tag) {
    auto dir = std::filesystem::path(busway::testing::TestDataFolder()) / tag;
    std::filesystem::create_directories(dir);
    return dir.string();
}

// A plain tone crosses zero twice per cycle, so one second of 440 Hz gives about 880. The range is
// half open and the upper end is clamped to the signal, so the defaults cover all of it.
int ZeroCrossings(const Signal& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    int n = 0;
    to = std::min(to, s.size());
    // Starts one past the lower end because each step looks back at s[i - 1]. Zero counts as
    // positive: -0.1, 0, 0.1 is one crossing, and touching zero from above is none.
    for (std::size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0.0f) != (s[i] < 0.0f);
    return n;
}

// Sums in double so that tens of thousands of small squares keep their precision. An empty signal
// gives 0 instead of a division by zero.
float Rms(const Signal& s) {
    double e = 0;
    for (float x : s) e += double(x) * x;
    return s.empty() ? 0.0f : float(std::sqrt(e / double(s.size())));
}

// The envelope has no attack, decay or release and a sustain of 1, so the level is constant and a
// measurement sees only the wave itself.
Signal Sine(float hz, float seconds) {
    Tone t;
    t.frequency = hz;
    t.duration = seconds;
    t.amplitude = 1.0f;
    t.env = {0.0f, 0.0f, 1.0f, 0.0f};
    return Render(t);
}

// Minimal WAVE image with a custom fmt and data body.
std::vector<unsigned char> WavImage(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                                const std::vector<unsigned char>& data, bool withData = true) {
    std::vector<unsigned char> b;
    // Copies exactly four characters, so a tag must be four long; "fmt " needs its trailing space.
    auto put = [&b](const char* s) { b.insert(b.end(), s, s + 4); };
    // WAVE numbers are little endian, so the low byte goes first: 8000 is 0x1F40 and becomes 40 1F
    // 00 00.
    auto u32 = [&b](std::uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF); };
    auto u16 = [&b](std::uint16_t v) { b.push_back(v & 0xFF); b.push_back(v >> 8); };
    put("RIFF");
    // The RIFF size stays 0, so the decoding tests that expect success also require DecodeWav to
    // cope with that.
    u32(0);
    put("WAVE");
    put("fmt ");
    // Size of the plain fmt body that follows: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    u32(16);
    u16(format);
    u16(channels);
    u32(rate);
    // Bytes per second, then bytes per frame: 24-bit stereo at 96000 Hz gives 576000 and 6.
    u32(rate * channels * bits / 8);
    u16(std::uint16_t(channels * bits / 8));
    u16(bits);
    if (withData) {
        put("data");
        u32(std::uint32_t(data.size()));
        b.insert(b.end(), data.begin(), data.end());
    }
    return b;
}

}  // namespace

TEST(Wav, SaveThenLoadRoundTripsEveryLayout) {
    const std::string dir = TempDir("wav");
    // Rounding to the nearest 16-bit step is off by at most half a step, which sets the PCM
    // tolerance. Float files must come back exactly.
    struct Case { int channels, rate; bool asFloat; float tolerance; };
    for (Case c : {Case{1, 48000, false, 0.5f / 32768}, Case{2, 22050, false, 0.5f / 32768}, Case{1, 44100, true, 0.0f},
                   Case{2, 48000, true, 0.0f}}) {
        AudioClip clip;
        clip.channels = c.channels;
        clip.frequency = c.rate;
        for (int i = 0; i < 1000 * c.channels; ++i) clip.samples.push_back(std::sin(float(i) * 0.37f) * 0.9f);
        // Scaled by 32768 this is 32766.4, and rounding stays within half a step. Scaling by 32767
        // on writing and dividing by 32768 on reading would miss by about 1.4 steps and fail.
        clip.samples[3] = 0.99995f;  // 16-bit full scale is 32767 / 32768
        clip.samples[4] = -1.0f;
        const std::string path = dir + "/clip.wav";
        std::string error;
        ASSERT_TRUE(SaveWav(path, clip, error, c.asFloat)) << error;
        AudioClip back;
        ASSERT_TRUE(LoadWav(path, back, error)) << error;
        EXPECT_EQ(back.channels, c.channels);
        EXPECT_EQ(back.frequency, c.rate);
        // Fatal on a mismatch, because the loop below indexes both vectors by the same counter.
        ASSERT_EQ(back.samples.size(), clip.samples.size());
        for (std::size_t i = 0; i < clip.samples.size(); ++i)
            ASSERT_NEAR(back.samples[i], clip.samples[i], c.tolerance) << "sample " << i;
        EXPECT_EQ(back.name, "clip");
    }
    std::filesystem::remove_all(dir);
}

TEST(Wav, DecodesEightAndTwentyFourBitPcm) {
    AudioClip c;
    std::string error;
    // The midpoint is 128, so 0 gives -1, and 255 gives 127 / 128 = 0.992, hence the loose
    // tolerance on the last sample.
    ASSERT_TRUE(DecodeWav(WavImage(1, 1, 8000, 8, {0, 128, 255}), c, error)) << error;  // unsigned bytes
    ASSERT_EQ(c.samples.size(), 3u);
    EXPECT_FLOAT_EQ(c.samples[0], -1.0f);
    EXPECT_FLOAT_EQ(c.samples[1], 0.0f);
    EXPECT_NEAR(c.samples[2], 1.0f, 0.01f);

    // One stereo frame, low byte first: 0x400000 / 0x800000 is 0.5, and 0xC00000 has its sign bit
    // set and means -0.5.
    ASSERT_TRUE(DecodeWav(WavImage(1, 2, 96000, 24, {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0}), c, error)) << error;
    EXPECT_EQ(c.channels, 2);
    EXPECT_EQ(c.frequency, 96000);
    ASSERT_EQ(c.samples.size(), 2u);
    EXPECT_FLOAT_EQ(c.samples[0], 0.5f);
    EXPECT_FLOAT_EQ(c.samples[1], -0.5f);
}

TEST(Wav, RejectsBrokenFilesWithAReason) {
    struct Case { const char* what; std::vector<unsigned char> bytes; };
    std::vector<unsigned char> notRiff = WavImage(1, 1, 8000, 16, {0, 0});
    // Only the first byte is spoilt, so the wrong tag is the sole reason to refuse this image.
    notRiff[0] = 'X';
    const Case cases[] = {
        {"empty", {}},
        {"not riff", notRiff},
        {"no data chunk", WavImage(1, 1, 8000, 16, {}, false)},
        {"adpcm", WavImage(2, 1, 8000, 4, {0, 0})},
        {"12-bit", WavImage(1, 1, 8000, 12, {0, 0})},
        {"zero channels", WavImage(1, 0, 8000, 16, {0, 0})},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a reason left by an earlier one cannot satisfy the check.
        AudioClip clip;
        std::string error;
        EXPECT_FALSE(DecodeWav(c.bytes, clip, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    AudioClip clip;
    std::string error;
    EXPECT_FALSE(LoadWav("/nonexistent/x.wav", clip, error));
    // The message has to name the path, so that a failed load can be traced to its file.
    EXPECT_NE(error.find("/nonexistent/x.wav"), std::string::npos);
}

TEST(Wav, ResamplingKeepsDurationAndPitch) {
    AudioClip c;
    c.frequency = 22050;
    for (int i = 0; i < 22050; ++i) c.samples.push_back(std::sin(6.2831853f * 300.0f * float(i) / 22050.0f));
    // 300 cycles must still cross zero 600 times. Changing the rate without making new samples
    // would shorten the clip to 22050 / 48000 = 0.46 s.
    Resample(c, 48000);
    EXPECT_EQ(c.frequency, 48000);
    EXPECT_NEAR(c.length(), 1.0f, 0.001f);
    EXPECT_NEAR(ZeroCrossings(c.samples), 600, 2);
}

TEST(Synth, OscillatorsSoundAtTheirFrequency) {
    for (Wave w : {Wave::Sine, Wave::Square, Wave::Saw, Wave::Triangle}) {
        Tone t;
        t.wave = w;
        t.frequency = 440.0f;
        t.duration = 1.0f;
        t.env = {0.0f, 0.0f, 1.0f, 0.0f};
        Signal s = Render(t);
        EXPECT_EQ(s.size(), 48000u);
        EXPECT_NEAR(ZeroCrossings(s), 880, 4) << int(w);
        EXPECT_LE(Peak(s), t.amplitude * 1.1f) << int(w);
    }
    // Neighbouring samples of white noise differ in sign about half the time, so 24000 samples
    // give roughly 12000 crossings.
    Tone n;
    n.wave = Wave::Noise;
    n.duration = 0.5f;
    Signal noise = Render(n);
    EXPECT_GT(ZeroCrossings(noise), 8000);  // white noise crosses far more often than any tone here
    // The seed is the only change, so it alone must make the samples differ.
    n.seed = 2;
    EXPECT_NE(Render(n), noise);
}

TEST(Synth, SweepGlidesBetweenFrequencies) {
    Tone t;
    t.frequency = 200.0f;
    t.endFrequency = 800.0f;
    t.duration = 1.0f;
    t.env = {0.0f, 0.0f, 1.0f, 0.0f};
    Signal s = Render(t);
    // The windows are the first and last 0.1 s. The formula below gives about 43 and 149
    // crossings; a linear glide would give 154 in the last one, outside the tolerance.
    const int early = ZeroCrossings(s, 0, 4800), late = ZeroCrossings(s, 43200, 48000);
    // Exponential glide f = 200 * 4^t: crossings are 2 * integral of f = 2 * 200 / ln 4 * (4^b - 4^a).
    const double k = 2 * 200 / std::log(4.0);
    EXPECT_NEAR(early, k * (std::pow(4.0, 0.1) - 1.0), 3);
    EXPECT_NEAR(late, k * (4.0 - std::pow(4.0, 0.9)), 3);
}

TEST(Synth, EnvelopeShapesTheNote) {
    // Attack 0.1 s, decay 0.2 s, sustain level 0.5, release 0.3 s. The gate is the time at which
    // the note is let go, so with a gate of 1.0 the note is silent from 1.3 s.
    const Adsr env{0.1f, 0.2f, 0.5f, 0.3f};
    struct Case { float t, gate, level; };
    for (Case c : {Case{0.0f, 1.0f, 0.0f}, Case{0.05f, 1.0f, 0.5f}, Case{0.1f, 1.0f, 1.0f}, Case{0.5f, 1.0f, 0.5f},
                   Case{1.3f, 1.0f, 0.0f}, Case{2.0f, 1.0f, 0.0f}, Case{0.05f, 0.05f, 0.5f}})
        EXPECT_NEAR(env.Level(c.t, c.gate), c.level, 0.01f) << "t=" << c.t;
    // Decay and release fall monotonically.
    for (float t = 0.1f; t < 1.3f; t += 0.01f) EXPECT_LE(env.Level(t + 0.01f, 1.0f), env.Level(t, 1.0f) + 1e-6f);
    // A note released during its attack fades from where it was, not from full level.
    EXPECT_LT(env.Level(0.06f, 0.05f), 0.5f);
}

TEST(Synth, FiltersPassTheirBandAndCutTheRest) {
    struct Case { const char* name; void (*apply)(Signal&); float passHz, stopHz; };
    const Case cases[] = {
        {"low", [](Signal& s) { LowPass(s, 500.0f); }, 100.0f, 12000.0f},
        {"high", [](Signal& s) { HighPass(s, 2000.0f); }, 12000.0f, 100.0f},
        {"band", [](Signal& s) { BandPass(s, 1000.0f, 4.0f); }, 1000.0f, 6000.0f},
    };
    for (const Case& c : cases) {
        Signal pass = Sine(c.passHz, 0.5f), stop = Sine(c.stopHz, 0.5f);
        c.apply(pass);
        c.apply(stop);
        // A full-scale sine has an RMS of 0.707, so the passed tone keeps at least 78 % of its
        // level and the stopped one less than 17 %.
        EXPECT_GT(Rms(pass), 0.55f) << c.name;
        EXPECT_LT(Rms(stop), 0.12f) << c.name;
    }
}

TEST(Synth, CircularProcessingKeepsALoopSeamless) {
    // 100 Hz for 0.5 s is 50 whole cycles: a perfect loop to begin with.
    Signal plain = Sine(100.0f, 0.5f), circular = plain;
    LowPass(plain, 200.0f);
    LowPass(circular, 200.0f, true);
    // The jump heard when playback wraps. A 100 Hz sine moves by at most 0.013 per sample, so a
    // seam under 0.02 is close to an ordinary step.
    auto seam = [](const Signal& s) { return std::fabs(s.front() - s.back()); };
    EXPECT_LT(seam(circular), 0.02f);
    // Without it the filter starts from silence, but ends with the phase lag: a step at the seam.
    EXPECT_GT(seam(plain), 0.2f);

    Signal loop = Silence(1.0f);
    Signal hit(4800, 0.5f);
    // The hit is 4800 frames long and starts at frame 45600: 2400 frames fit before the end and
    // 2400 land on frames 0 to 2399, so frame 2400 stays silent.
    MixWrapped(loop, hit, 0.95f);  // last 0.05 s, then wraps to the start
    EXPECT_FLOAT_EQ(loop.back(), 0.5f);
    EXPECT_FLOAT_EQ(loop.front(), 0.5f);
    EXPECT_FLOAT_EQ(loop[2399], 0.5f);
    EXPECT_FLOAT_EQ(loop[2400], 0.0f);
    EXPECT_EQ(loop.size(), 48000u);
}

TEST(Synth, EchoRepeatsQuieterEachTime) {
    Signal s(10, 0.0f);
    s[0] = 1.0f;
    // The delay is 480 frames. The first repeat has level 0.6 and each later one is halved by the
    // 0.5 feedback; the 0.05 s tail makes room for them.
    Echo(s, 0.01f, 0.5f, 0.6f, false, 0.05f);
    EXPECT_EQ(s.size(), std::size_t(10 + Frames(0.05f)));
    EXPECT_FLOAT_EQ(s[0], 1.0f);
    EXPECT_FLOAT_EQ(s[480], 0.6f);
    EXPECT_FLOAT_EQ(s[960], 0.3f);
    EXPECT_FLOAT_EQ(s[1440], 0.15f);

    Signal loop(1000, 0.0f);
    loop[900] = 1.0f;
    // The repeats of frame 900 fall on 1200, 1500, 1800 and 2100, which wrap to 200, 500, 800 and
    // 100 at 0.5, 0.25, 0.125 and 0.0625.
    Echo(loop, 300.0f / kRate, 0.5f, 0.5f, true);
    EXPECT_EQ(loop.size(), 1000u);
    EXPECT_FLOAT_EQ(loop[200], 0.5f);  // wrapped round
    EXPECT_FLOAT_EQ(loop[500], 0.25f);
    EXPECT_FLOAT_EQ(loop[100], 0.0625f);  // round twice
}

TEST(Synth, MakeSeamlessJoinsTheEndToTheStart) {
    // A tone that does not fit the loop length: a hard jump at the seam.
    Signal s = Sine(97.3f, 1.0f);
    auto seam = [](const Signal& x) { return std::fabs(x.front() - x.back()); };
    float maxStep = 0.0f;
    for (std::size_t i = 1; i < s.size(); ++i) maxStep = std::max(maxStep, std::fabs(s[i] - s[i - 1]));
    // Guards the premise: the tone stops 0.3 of a cycle past a whole one, leaving a jump of about
    // 0.95 against a largest step of 0.013.
    ASSERT_GT(seam(s), 5.0f * maxStep);
    MakeSeamless(s, 0.1f);
    // The 0.1 s overlap is taken out of the length, so a loop that must last a given time has to
    // be rendered that much longer.
    EXPECT_EQ(s.size(), std::size_t(48000 - 4800));
    EXPECT_LE(seam(s), 1.5f * maxStep);
}

TEST(Synth, ShapingHelpers) {
    Signal s = Sine(50.0f, 1.0f);
    Gain(s, 0.25f);
    Normalize(s, 0.9f);
    EXPECT_NEAR(Peak(s), 0.9f, 1e-4f);
    FadeIn(s, 0.1f);
    // Without the fade the last sample would be about 0.006 away from zero, so the bound of 0.001
    // really depends on it.
    FadeOut(s, 0.1f);
    EXPECT_FLOAT_EQ(s.front(), 0.0f);
    EXPECT_LT(std::fabs(s.back()), 0.001f);
    Signal clipped{-4.0f, -0.5f, 0.0f, 0.5f, 4.0f};
    SoftClip(clipped, 2.0f);
    EXPECT_FLOAT_EQ(clipped[4], 1.0f);
    EXPECT_FLOAT_EQ(clipped[0], -1.0f);
    EXPECT_GT(clipped[3], 0.5f);  // boosted, yet under full scale
    EXPECT_LT(clipped[3], 1.0f);
    // Samples are interleaved left, right. The shorter side is filled with silence and 2.0 is
    // limited to 1.0; the length counts the two frames, not the four samples.
    ClipRef c = ToStereoClip(Signal{0.1f, 2.0f}, Signal{-0.1f}, "x");
    EXPECT_EQ(c->channels, 2);
    EXPECT_EQ(c->samples, (std::vector<float>{0.1f, -0.1f, 1.0f, 0.0f}));
    EXPECT_FLOAT_EQ(c->length(), 2.0f / kRate);
}

TEST(Speech, MissingProgramGivesNoClip) {
    SpeechOptions o;
    o.program = "busway-no-such-speech-program";
    o.cacheDir = TempDir("speech_missing");
    EXPECT_EQ(Speech::Say("Turn left.", o), nullptr);
    o.program = "false";  // runs, but fails
    EXPECT_EQ(Speech::Say("Turn left.", o), nullptr);
    // A leftover file could be taken for a finished rendering by a later call.
    EXPECT_TRUE(std::filesystem::is_empty(o.cacheDir));  // nothing half-written is left
    std::filesystem::remove_all(o.cacheDir);
}

TEST(Speech, RendersOnceAndReusesTheCachedFile) {
    SpeechOptions o;
    o.cacheDir = TempDir("speech_cache");
    ClipRef first = Speech::Say("-w /tmp/busway_not_an_option Turn right.", o);  // text is never read as options
    // No clip at this point is taken to mean that the program is absent. The folder goes first
    // because GTEST_SKIP returns from the test.
    if (!first) {
        std::filesystem::remove_all(o.cacheDir);
        GTEST_SKIP() << "espeak-ng is not installed";
    }
    // espeak-ng reads -w as the name of an output file, so this file would appear if the phrase
    // were parsed as options.
    EXPECT_FALSE(std::filesystem::exists("/tmp/busway_not_an_option"));
    EXPECT_EQ(first->frequency, 48000);
    EXPECT_GT(first->length(), 0.5f);
    EXPECT_LT(std::fabs(first->samples.front()), 0.05f);  // ends trimmed close to the voice
    EXPECT_TRUE(std::filesystem::exists(Speech::CachePath("-w /tmp/busway_not_an_option Turn right.", o)));
    EXPECT_NE(Speech::CachePath("Turn right.", o), Speech::CachePath("Turn left.", o));

    // Must come before the second Say; otherwise the copy in memory could answer and the file
    // would go untested.
    Speech::ClearMemory();
    o.program = "busway-no-such-speech-program";  // the file alone serves the phrase now
    ClipRef again = Speech::Say("-w /tmp/busway_not_an_option Turn right.", o);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->samples, first->samples);
    std::filesystem::remove_all(o.cacheDir);
}
