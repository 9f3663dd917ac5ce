/*
 * Checks the game's sounds by their samples. Clips come from CueClip, MusicLoop and EngineLoop,
 * pass through Readable where they may be streams, and are then judged by Fingerprint for being
 * different and by Steps for looping smoothly. The clip cache and the speech switch are shared by
 * the whole process, so the fixture empties the cache around each test and turns speech off
 * afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "content/audio/Sounds.h"
#include "engine/app/Application.h"
#include "engine/audio/Speech.h"

using namespace busway::content;

namespace {

class Sounds : public ::testing::Test {
protected:
    void SetUp() override {
        ClearSoundCache();
    }
    void TearDown() override {
        ClearSoundCache();
        SetSpeechEnabled(false);
        engine::Speech::ClearMemory();
    }
};

// The jump from the end back to the start, and the jump between neighbours that only one in a
// hundred exceeds inside the clip: a seamless loop's seam is an ordinary step.
void Steps(const engine::AudioClip& c, int channel, float& typical, float& seam) {
    // Samples are interleaved: frame i of a channel lies at i * ch + channel. The clip needs at
    // least two frames, or there are no steps to pick from.
    const int n = c.frameCount(), ch = c.channels;
    std::vector<float> steps;
    for (int i = 1; i < n; ++i) steps.push_back(std::fabs(c.sample(i * ch + channel) - c.sample((i - 1) * ch + channel)));
    // Only the element at the 99% place has to be in order, so a full sort is not needed. 48000
    // frames give 47999 steps, and index 47519 leaves 479 after it.
    std::nth_element(steps.begin(), steps.begin() + std::ptrdiff_t(steps.size() * 99 / 100), steps.end());
    typical = steps[steps.size() * 99 / 100];
    seam = std::fabs(c.sample(channel) - c.sample((n - 1) * ch + channel));
}

// The tunes play from a stream: read them whole to look at their samples.
engine::ClipRef Readable(engine::ClipRef c) {
    // A null clip passes through, so that the caller's own check reports it.
    return c && c->streamed() ? std::make_shared<engine::AudioClip>(c->Whole()) : c;
}

std::size_t Fingerprint(const engine::AudioClip& c) {
    std::size_t h = c.sampleCount();
    // Samples are rounded to steps of 1/4096 and shifted to stay positive: -1 becomes 0 and 0.5
    // becomes 6144. Multiplying before each xor makes the order of samples count.
    for (std::size_t i = 0; i < c.sampleCount(); ++i) h = h * 1000003u ^ std::size_t(std::lround(c.sample(i) * 4096.0f) + 4096);
    return h;
}

}  // namespace

TEST_F(Sounds, EveryCueIsADistinctCleanClipThatFitsHowItIsPlayed) {
    // Cues whose sound object is removed after a fixed time must be over by then.
    const std::map<std::string_view, float> removedAfter = {
        {"CountDown", 1.0f},      {"ButtonPress", 5.0f},        {"OpenDoor", 5.0f},
        {"CloseDoor", 5.0f},      {"AccidentSound", 3.2f},      {"ReachedBusStop", 3.2f},
        {"CoinAddingSound", 3.2f}, {"CourtesyModeAnnoucment", 3.2f}};
    const bool haveVoice = engine::Speech::Say("Turn left.") != nullptr;
    std::map<std::string_view, float> silentLength;
    ASSERT_EQ(CueClipNames().size(), 35u);
    // The pass without speech must come first: it fills silentLength, which the pass with speech
    // compares against.
    for (bool speech : {false, true}) {
        if (speech && !haveVoice) continue;
        SCOPED_TRACE(speech ? "with speech" : "tones only");
        // Clips kept from the pass before could otherwise be returned in place of ones with words.
        ClearSoundCache();
        SetSpeechEnabled(speech);
        // New for each pass: cues must differ from one another, but a cue without words may be the
        // same in both passes.
        std::set<std::size_t> seen;
        for (std::string_view name : CueClipNames()) {
            SCOPED_TRACE(std::string(name));
            engine::ClipRef c = Readable(CueClip(name));
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->frequency, 48000);
            EXPECT_EQ(c->name, name);
            const bool music = name == "MainMenuMusic" || name == "GamePlayMusic";
            EXPECT_GE(c->length(), music ? 30.0f : 0.03f);
            EXPECT_LE(c->length(), music ? 90.0f : 8.0f);
            if (auto it = removedAfter.find(name); it != removedAfter.end()) { EXPECT_LE(c->length(), it->second); }
            float peak = 0.0f;
            bool finite = true;
            for (std::size_t i = 0; i < c->sampleCount(); ++i) {
                const float x = c->sample(i);
                // Tracked apart from the peak, because std::max(peak, NaN) returns peak and would
                // hide a bad sample.
                finite = finite && std::isfinite(x);
                peak = std::max(peak, std::fabs(x));
            }
            EXPECT_TRUE(finite);
            EXPECT_LE(peak, 1.0f);
            EXPECT_GT(peak, 0.1f);  // audible, not a silent placeholder
            EXPECT_TRUE(seen.insert(Fingerprint(*c)).second) << "sounds like another cue";
            if (!speech) {
                silentLength[name] = c->length();
            } else if (name == "TurnLeft" || name == "CourtesyModeAnnoucment") {
                EXPECT_NE(c->length(), silentLength[name]) << "the words are missing";
            }
        }
    }
}

TEST_F(Sounds, LoopsRunOnWithoutASeam) {
    SetSpeechEnabled(false);
    std::vector<std::pair<std::string, engine::ClipRef>> loops = {
        {"menu", Readable(MusicLoop(0))}, {"gameplay", Readable(MusicLoop(1))}, {"engine", Readable(EngineLoop())},
        {"AC", Readable(CueClip("AC"))}, {"Reverse", Readable(CueClip("Reverse"))}, {"EngineRev", Readable(CueClip("EngineRev"))}};
    for (auto& [what, c] : loops) {
        ASSERT_NE(c, nullptr) << what;
        for (int ch = 0; ch < c->channels; ++ch) {
            float typical, seam;
            Steps(*c, ch, typical, seam);
            EXPECT_LE(seam, typical) << what << " channel " << ch;
            // A rough clip has a large typical step, so the seam also gets a fixed limit.
            EXPECT_LT(seam, 0.1f) << what << " channel " << ch;
        }
    }
    EXPECT_EQ(MusicLoop(0)->channels, 2);
    EXPECT_NE(Fingerprint(*loops[0].second), Fingerprint(*loops[1].second));
    EXPECT_GE(EngineLoop()->length(), 0.5f);
}

// Comparing clip references compares identity, not sound: equal means that the very same clip was
// handed out again.
TEST_F(Sounds, ClipsAreMadeOnceAndUnknownNamesGiveNone) {
    SetSpeechEnabled(false);
    EXPECT_EQ(CueClip("Horn1Sound"), CueClip("Horn1Sound"));
    EXPECT_EQ(CueClip("MainMenuMusic"), MusicLoop(0));
    EXPECT_EQ(CueClip("GamePlayMusic"), MusicLoop(1));
    EXPECT_EQ(EngineLoop(), EngineLoop());
    EXPECT_EQ(CueClip("Horn4Sound"), nullptr);
    EXPECT_EQ(CueClip(""), nullptr);
    // Holding the old clip keeps its memory in use, so the new one cannot turn up at the same
    // address and look equal.
    engine::ClipRef before = CueClip("AirBrake");
    ClearSoundCache();
    EXPECT_NE(CueClip("AirBrake"), before);
}
