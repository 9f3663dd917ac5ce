/*
 * Tests sound at two levels. The AudioTest cases run headless, where playback advances with the
 * clock, and ask an AudioSource whether it plays and how far it is. The MixerTest cases need no
 * scene: Sync hands the mixer the full set of wished voices and fills in a report on each, and Mix
 * renders interleaved stereo that is compared sample by sample.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/Application.h"
#include "engine/audio/Audio.h"
#include "engine/audio/Mixer.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {

// Fills the clip with one constant value, so a mixed sample shows the applied gain directly. The
// store holds frames times channels: 0.1 s of stereo at 48000 is 4800 frames and 9600 samples.
ClipRef MakeClip(float seconds, int rate = 48000, float value = 0.5f, int channels = 1) {
    auto c = std::make_shared<AudioClip>();
    c->name = "tone";
    c->frequency = rate;
    c->channels = channels;
    c->samples.assign(size_t(seconds * rate) * size_t(channels), value);
    return c;
}

class AudioTest : public SceneFixture {
protected:
    // Headless is set before the scene is built. Listener volume and pause are static and would
    // otherwise carry over from one test to the next.
    void SetUp() override {
        Application::SetHeadless(true);
        SceneFixture::SetUp();
        AudioListener::SetVolume(1);
        AudioListener::SetPause(false);
    }
    // The clip may be null, for a source that sounds only through PlayOneShot.
    AudioSource* Source(ClipRef clip, bool loop = false) {
        auto* s = Make("Speaker")->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        s->loop = loop;
        return s;
    }
};

}  // namespace

TEST_F(AudioTest, PlaysForTheClipsLengthThenStops) {
    AudioSource* s = Source(MakeClip(1.0f));
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    Advance(0.5f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 0.02f);
    // The checks at 0.95 and 1.05 s bracket the end of the 1 s clip.
    Advance(0.45f);
    EXPECT_TRUE(s->isPlaying());
    Advance(0.1f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
}

TEST_F(AudioTest, PlaybackFollowsRealTimeNotGameTime) {
    AudioSource* s = Source(MakeClip(1.0f));
    Time::timeScale = 0;  // a paused game still hears its sounds
    s->Play();
    Advance(0.5f);
    EXPECT_NEAR(s->time(), 0.5f, 0.02f);
    // timeScale is global, so it is put back for the tests that follow.
    Time::timeScale = 1;
}

TEST_F(AudioTest, PitchChangesHowLongAClipLasts) {
    AudioSource* s = Source(MakeClip(1.0f));
    s->pitch = 2.0f;
    s->Play();
    // At pitch 2 the 1 s clip lasts 0.5 s; the checks fall at 0.45 and 0.55 s.
    Advance(0.45f);
    EXPECT_TRUE(s->isPlaying());
    Advance(0.1f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, LoopWrapsAround) {
    AudioSource* s = Source(MakeClip(1.0f), true);
    s->Play();
    Advance(2.5f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 0.03f);
    s->loop = false;  // switched off while playing: ends at the clip's end
    // The voice stands at about 0.5 s, so 0.6 s carries it past the end.
    Advance(0.6f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PauseHoldsThePlace) {
    AudioSource* s = Source(MakeClip(1.0f));
    s->Play();
    Advance(0.3f);
    s->Pause();
    float held = s->time();
    Advance(2.0f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), held);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    // 0.3 s before the pause plus 0.6 s makes 0.9 s, still inside the clip; another 0.15 s passes
    // the end. The 2 s spent paused do not count.
    Advance(0.6f);
    EXPECT_TRUE(s->isPlaying());
    Advance(0.15f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PlayRestartsAndStopRewinds) {
    AudioSource* s = Source(MakeClip(1.0f));
    s->Play();
    Advance(0.7f);
    s->Play();
    // Without a restart the place would be 1.2 s and the clip over.
    Advance(0.5f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 0.02f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
}

TEST_F(AudioTest, OneShotsOverlapAndKeepTheSourceSounding) {
    AudioSource* s = Source(nullptr);
    s->PlayOneShot(MakeClip(0.5f));
    Advance(0.25f);
    s->PlayOneShot(MakeClip(0.5f));
    // Now at 0.6 s: the first shot ended at 0.5 s, the second runs until 0.75 s.
    Advance(0.35f);
    EXPECT_TRUE(s->isPlaying());  // the second still sounds
    Advance(0.2f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, HidingStopsAndPlayOnAwakeStartsOnShow) {
    AudioSource* s = Source(MakeClip(1.0f), true);
    s->playOnAwake = true;
    GameObject* go = s->gameObject();
    Advance(0.2f);  // woken: playOnAwake starts it
    EXPECT_TRUE(s->isPlaying());
    go->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    s->Play();  // refused while hidden
    EXPECT_FALSE(s->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    // Showing the object starts the clip afresh rather than resuming at the 0.2 s reached before
    // hiding.
    EXPECT_LT(s->time(), 0.02f);
}

TEST_F(AudioTest, ADestroyedSourceIsGoneFromTheMix) {
    AudioSource* s = Source(MakeClip(1.0f), true);
    s->Play();
    // Taken while the source is alive; it turns false once the object is destroyed, where the raw
    // pointer would dangle.
    Ref<AudioSource> ref(s);
    Destroy(s->gameObject());
    Advance(0.5f);  // the clock backend must not touch the freed source
    EXPECT_FALSE(ref);
}

TEST_F(AudioTest, ListenerVolumeReadsBackClamped) {
    AudioListener::SetVolume(0.25f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.25f);
    AudioListener::SetVolume(3.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    AudioListener::SetVolume(-1.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
    AudioListener::SetVolume(1.0f);
}

TEST(MixerTest, AppliesGainMasterAndStereoSpread) {
    Mixer m(48000, 2);
    std::unordered_map<std::uint64_t, Mixer::Report> rep;
    auto stereo = MakeClip(0.1f, 48000, 0.0f, 2);
    for (size_t i = 0; i < stereo->samples.size(); i += 2) {
        stereo->samples[i] = 0.8f;       // left
        stereo->samples[i + 1] = -0.4f;  // right
    }
    // The mono voice gives 0.5 * 0.5 = 0.25 on both sides. With the stereo one and the master at
    // 0.5, left is 1.05 * 0.5 = 0.525 and right -0.15 * 0.5 = -0.075.
    m.Sync({{1, MakeClip(0.1f, 48000, 0.5f), 0, false, 0.5f, 1, false, false}, {2, stereo, 0, false, 1.0f, 1, false, false}}, rep);
    m.SetMasterVolume(0.5f);
    std::vector<float> out(2 * 64);
    m.Mix(out.data(), 64);
    EXPECT_FLOAT_EQ(out[0], (0.25f + 0.8f) * 0.5f);
    EXPECT_FLOAT_EQ(out[1], (0.25f - 0.4f) * 0.5f);
}

TEST(MixerTest, ResamplesByRateAndPitchAndReportsTheEnd) {
    Mixer m(48000, 2);
    std::unordered_map<std::uint64_t, Mixer::Report> rep;
    // A ramp at half the device rate: each device frame moves half a clip frame.
    auto ramp = std::make_shared<AudioClip>();
    ramp->frequency = 24000;
    for (int i = 0; i < 100; ++i) ramp->samples.push_back(i / 100.0f);
    m.Sync({{7, ramp, 0, false, 1, 1, false, false}}, rep);
    std::vector<float> out(2 * 10);
    m.Mix(out.data(), 10);
    EXPECT_NEAR(out[2], 0.005f, 1e-6f);  // halfway between 0 and 0.01
    EXPECT_NEAR(out[4], 0.01f, 1e-6f);
    m.Sync({{7, ramp, 0, false, 1, 2, false, false}}, rep);  // pitch 2: now one clip frame per device frame
    // Ten device frames at half speed moved five clip frames. The start of 0 passed again in this
    // Sync does not rewind a voice that is already playing.
    EXPECT_NEAR(rep[7].frame, 5.0, 1e-9);
    m.Mix(out.data(), 10);
    // Index 2 is the left sample of the second device frame, so clip frame 5 + 1 = 6, value 0.06.
    EXPECT_NEAR(out[2], 0.06f, 1e-6f);
    std::vector<float> lots(2 * 200);
    m.Mix(lots.data(), 200);
    m.Sync({{7, ramp, 0, false, 1, 2, false, false}}, rep);
    EXPECT_TRUE(rep[7].finished);
    EXPECT_FLOAT_EQ(lots[2 * 199], 0.0f);  // silence after the end

    // Looping voices wrap and never finish; unwished voices are dropped.
    m.Sync({{8, ramp, 90, false, 1, 1, true, false}}, rep);
    // 200 device frames at half speed are 100 clip frames, one whole round: 90 comes back to 90.
    m.Mix(lots.data(), 200);
    m.Sync({{8, ramp, 0, false, 1, 1, true, false}}, rep);
    EXPECT_FALSE(rep[8].finished);
    EXPECT_NEAR(rep[8].frame, std::fmod(90.0 + 100.0, 100.0), 1e-6);
    m.Sync({}, rep);
    EXPECT_EQ(m.voiceCount(), 0u);
}
