#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <unordered_map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Lossless.h"
#include "engine/audio/Mixer.h"
#include "support/ProcessState.h"

using namespace engine;

namespace {

// A stereo clip with a sweep on the left, its mirror on the right, and a few values a maker
// might leave behind: over full scale and not a number.
ClipRef Sweep(int frames) {
    auto c = std::make_shared<AudioClip>();
    c->name = "sweep";
    c->frequency = 32000;
    c->channels = 2;
    for (int i = 0; i < frames; ++i) {
        float v = std::sin(float(i) * 0.013f * float(i % 97 + 1));
        c->samples.push_back(v);
        c->samples.push_back(-v * 0.7f);
    }
    c->samples[4] = 1.5f;
    c->samples[5] = -1.0f;
    c->samples[6] = std::numeric_limits<float>::quiet_NaN();
    return c;
}

std::vector<float> MixAll(const ClipRef& clip, float pitch, bool loop, int frames) {
    Mixer m(48000, 2);
    std::unordered_map<std::uint64_t, Mixer::Report> rep;
    m.Sync({{1, clip, 0, false, 0.8f, pitch, loop, false}}, rep);
    std::vector<float> out(2 * size_t(frames));
    m.Mix(out.data(), frames);
    return out;
}

std::vector<char> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(ClipPack, PackedClipKeepsItsLengthAndPlaysAsTheFloatOne) {
    ClipRef floats = Sweep(3000);
    ClipRef packed = std::make_shared<AudioClip>(*floats);
    packed->Pack();
    ASSERT_TRUE(packed->packed());
    EXPECT_TRUE(packed->samples.empty());
    EXPECT_EQ(packed->frameCount(), floats->frameCount());
    EXPECT_FLOAT_EQ(packed->length(), floats->length());

    const float step = 1.0f / 32768.0f;
    EXPECT_NEAR(packed->sample(4), 1.0f, step);   // clipped, not wrapped round
    EXPECT_FLOAT_EQ(packed->sample(5), -1.0f);
    EXPECT_FLOAT_EQ(packed->sample(6), 0.0f);      // silence in place of NaN
    for (size_t i = 8; i < floats->sampleCount(); ++i) ASSERT_NEAR(packed->sample(i), floats->sample(i), step) << i;

    // Through the mixer, once through and looping past the end at an odd rate and pitch.
    for (bool loop : {false, true}) {
        floats->samples[4] = 1.0f;  // compare with what the clip can hold
        floats->samples[6] = 0.0f;
        auto a = MixAll(floats, 1.37f, loop, 4000), b = MixAll(packed, 1.37f, loop, 4000);
        for (size_t i = 0; i < a.size(); ++i) ASSERT_NEAR(a[i], b[i], 2 * step) << (loop ? "loop " : "once ") << i;
        EXPECT_EQ(a.back() == 0.0f, !loop);
    }
}

TEST(ClipPack, EditingAndSavingAPackedClipWork) {
    ClipRef floats = Sweep(500);
    floats->samples[4] = 1.0f;
    floats->samples[6] = 0.0f;
    AudioClip packed = *floats;
    packed.Pack();

    // A 16-bit file is the same from either.
    const std::filesystem::path dir = busway::testing::TestDataFolder();
    const std::string fa = (dir / "busway_pack_a.wav").string(), fb = (dir / "busway_pack_b.wav").string();
    std::string error;
    ASSERT_TRUE(SaveWav(fa, *floats, error)) << error;
    ASSERT_TRUE(SaveWav(fb, packed, error)) << error;
    EXPECT_EQ(Bytes(fa), Bytes(fb));
    ASSERT_TRUE(SaveWav(fb, *Compress(packed), error)) << error;  // and from a coded one
    EXPECT_EQ(Bytes(fa), Bytes(fb));
    AudioClip loaded;
    ASSERT_TRUE(LoadWav(fb, loaded, error)) << error;
    EXPECT_EQ(loaded.frameCount(), 500);
    std::filesystem::remove(fa);
    std::filesystem::remove(fb);

    // Resampling a packed or a coded clip leaves it packed at the new rate.
    AudioClip coded = *Compress(packed);
    Resample(coded, 48000);
    EXPECT_TRUE(coded.packed());
    EXPECT_EQ(coded.frameCount(), 750);
    Resample(packed, 48000);
    EXPECT_TRUE(packed.packed());
    EXPECT_EQ(packed.frequency, 48000);
    EXPECT_EQ(packed.frameCount(), 750);

    packed.Unpack();
    EXPECT_FALSE(packed.packed());
    EXPECT_TRUE(packed.pcm.empty());
    EXPECT_EQ(packed.sampleCount(), 1500u);
}
