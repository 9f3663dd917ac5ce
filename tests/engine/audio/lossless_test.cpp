/*
 * Checks that compressed clips decode to exactly the 16-bit samples they were made from. Each case
 * is coded once, then compared as a whole through Whole and again through a stream opened in
 * mid-clip that reads on round the end. The cases range from signals that code well to noise that
 * does not, and from thousands of frames to three.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/Lossless.h"

using namespace engine;

namespace {

AudioClip PcmClip(int channels, std::vector<std::int16_t> pcm) {
    AudioClip c;
    c.name = "cue";
    c.channels = channels;
    c.pcm = std::move(pcm);
    return c;
}

// Each value is cut to 16 bits toward zero, so f must stay within -32768 to 32767.
std::vector<std::int16_t> Samples(int count, auto f) {
    std::vector<std::int16_t> v(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) v[std::size_t(i)] = std::int16_t(f(i));
    return v;
}

}  // namespace

TEST(Lossless, EverySampleComesBackFromAnyFrame) {
    std::uint32_t seed = 12345u;
    auto noise = [&](int) {
        // Unsigned arithmetic wraps by definition, so the sequence is the same on every run. The
        // top 16 bits less 32768 cover the whole sample range.
        seed = seed * 1664525u + 1013904223u;
        return int(seed >> 16) - 32768;  // full scale: coding cannot pay, blocks go raw
    };
    struct Case {
        const char* what;
        AudioClip clip;
    };
    // In the stereo case both channels jump between the extremes from frame to frame, a difference
    // of 65535 that does not fit in 16 bits.
    std::vector<Case> cases = {
        {"a decaying tone", PcmClip(1, Samples(10000, [](int i) { return 30000.0 * std::exp(-i / 3000.0) * std::sin(i * 0.05); }))},
        {"stereo, extremes side by side", PcmClip(2, Samples(2 * 4099, [](int i) { return (i / 2) % 2 ? 32767 : -32768; }))},
        {"full-scale noise", PcmClip(1, Samples(5000, noise))},
        {"silence", PcmClip(1, std::vector<std::int16_t>(4096, 0))},
        {"three samples", PcmClip(1, {7, -3, 32767})},
    };
    AudioClip floats;  // a clip still in floats is coded as Pack would round it
    floats.channels = 1;
    for (int i = 0; i < 6000; ++i) floats.samples.push_back(0.8f * std::sin(float(i) * 0.01f));
    cases.push_back({"floats", floats});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::int16_t> want = c.clip.Whole().pcm;
        ClipRef coded = Compress(c.clip);
        ASSERT_TRUE(coded->streamed());
        EXPECT_EQ(coded->frameCount(), c.clip.frameCount());
        EXPECT_EQ(coded->channels, c.clip.channels);
        EXPECT_EQ(coded->Whole().pcm, want);
        // From inside a block, on past the end and round to the start again.
        const int n = coded->frameCount(), ch = coded->channels, from = n / 2 + 1;
        // Ten frames more than the clip holds. With three samples the read starts at frame 2 and
        // goes round four times.
        std::vector<std::int16_t> got(std::size_t(n + 10) * std::size_t(ch));
        coded->source->Open(from)->Read(got.data(), n + 10);
        for (int i = 0; i < n + 10; ++i)
            for (int k = 0; k < ch; ++k)
                ASSERT_EQ(got[std::size_t(i * ch + k)], want[std::size_t(((from + i) % n) * ch + k)]) << "frame " << i;
    }
}
