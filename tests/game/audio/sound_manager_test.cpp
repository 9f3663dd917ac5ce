/*
 * Checks which clip, loop flag, volume and lifetime each cue gets from SoundManager, and how
 * music, animation events and scene changes affect it. The fixture fills every clip field with a
 * silent tone named after that field, so tests recognise sounds by name. Single effects share
 * SfxAudioSource, music uses BgAudioSource, and each generated sound gets its own child object
 * under the manager. SoundManager::Instance is static and the first manager keeps it, so the
 * fixture clears it before building a manager and after tearing the scene down.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../../support/SceneFixture.h"
#include "content/audio/Sounds.h"
#include "content/wiring/Wiring.h"
#include "engine/audio/Audio.h"
#include "engine/sdk/Analytics.h"
#include "game/audio/AnimationEventSystem.h"
#include "game/audio/SoundManager.h"

using namespace engine;
using busway::AnimationEventSystem;
using busway::SoundManager;
using busway::SoundType;

namespace {

// Silence of a given length, named so a test can tell which clip a source holds.
ClipRef Tone(const std::string& name, float seconds = 10.0f) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    // At 1000 samples a second, the default 10 s tone is only 10,000 samples. That keeps it small,
    // yet long enough to be still playing when the timed removals are checked.
    c->frequency = 1000;
    c->samples.assign(size_t(seconds * 1000), 0.0f);
    return c;
}

// An empty clip gives a readable name, so a failed comparison prints it instead of dereferencing
// null.
std::string NameOf(const ClipRef& c) { return c ? c->name : "<none>"; }

class Sound : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // This has to come before MakeManager: a manager that finds a live Instance removes
        // itself. The frame afterwards lets the new one register, and the assertion stops the test
        // if it did not.
        SoundManager::Instance = nullptr;
        sm = MakeManager();
        Frame();
        ASSERT_EQ(SoundManager::Instance.get(), sm);
    }
    void TearDown() override {
        SceneFixture::TearDown();
        SoundManager::Instance = nullptr;
    }

    // Every clip is named after its field; the music loops and is at full volume until told.
    SoundManager* MakeManager() {
        GameObject* go = Make("SoundManager");
        auto* m = go->AddComponent<SoundManager>();
        GameObject* bg = Make("BgAudioSource", &go->transform());
        m->BgAudioSource = bg->AddComponent<AudioSource>();
        m->BgAudioSource->loop = true;
        m->SfxAudioSource = Make("SfxAudioSource", &go->transform())->AddComponent<AudioSource>();
        for (auto [field, name] : Fields()) m->*field = Tone(name);
        // The two volumes differ so that a test can tell which of them was applied to the shared
        // music source.
        m->BgMainMenuVolume = 0.6f;
        m->BgGamePlayVolume = 0.3f;
        return m;
    }
    // Pairs a pointer to each clip member with its name. MakeManager uses the list to fill the
    // clips and the authored-manager test to check them, so a new clip field has to be added here
    // to be covered by either.
    static std::vector<std::pair<SoundManager::Clip SoundManager::*, const char*>> Fields() {
        return {{&SoundManager::MainMenuMusic, "MainMenuMusic"}, {&SoundManager::GamePlayMusic, "GamePlayMusic"},
                {&SoundManager::GameSplash, "GameSplash"}, {&SoundManager::LevelComplete, "LevelComplete"},
                {&SoundManager::LevelFailed, "LevelFailed"}, {&SoundManager::ButtonPress, "ButtonPress"},
                {&SoundManager::CountDown, "CountDown"}, {&SoundManager::CurrencyItemPurchase, "CurrencyItemPurchase"},
                {&SoundManager::VirtualItemPurchase, "VirtualItemPurchase"}, {&SoundManager::TurnLeft, "TurnLeft"},
                {&SoundManager::ExitLeft, "ExitLeft"}, {&SoundManager::TurnRight, "TurnRight"},
                {&SoundManager::ExitRight, "ExitRight"}, {&SoundManager::GoForward, "GoForward"},
                {&SoundManager::StartJourney, "StartJourney"}, {&SoundManager::BreakTime, "BreakTime"},
                {&SoundManager::StartEngine, "StartEngine"}, {&SoundManager::OpenDoor, "OpenDoor"},
                {&SoundManager::CloseDoor, "CloseDoor"}, {&SoundManager::AC, "AC"}, {&SoundManager::Reverse, "Reverse"},
                {&SoundManager::JourneyStarted, "JourneyStarted"}, {&SoundManager::EngineRev, "EngineRev"},
                {&SoundManager::RemoteSound, "RemoteSound"}, {&SoundManager::AccidentSound, "AccidentSound"},
                {&SoundManager::ReachedBusStop, "ReachedBusStop"}, {&SoundManager::CoinAddingSound, "CoinAddingSound"},
                {&SoundManager::CourtesyModeAnnoucment, "CourtesyModeAnnoucment"},
                {&SoundManager::TrainJunction, "TrainJunction"}, {&SoundManager::PoliceHCheckPost, "PoliceHCheckPost"},
                {&SoundManager::AirBrake, "AirBrake"}, {&SoundManager::Horn1Sound, "Horn1Sound"},
                {&SoundManager::Horn2Sound, "Horn2Sound"}, {&SoundManager::Horn3Sound, "Horn3Sound"}};
    }
    // Finds generated sounds by elimination: children of the manager other than its two channel
    // objects, recognised by name. The pointers are raw, so a test that lets time pass should hold
    // a Ref to an object that may be removed.
    std::vector<GameObject*> Generated() const {
        std::vector<GameObject*> out;
        for (Transform* c : sm->transform()->children())
            if (c->gameObject()->name != "BgAudioSource" && c->gameObject()->name != "SfxAudioSource") out.push_back(c->gameObject());
        return out;
    }
    SoundManager* sm = nullptr;
};

// The effect-channel clip for each cue; "" for cues that leave the channel's clip as it was.
const std::map<int, std::string> kEffectClip = {
    {0, "GameSplash"},   {3, "LevelComplete"},   {4, "LevelFailed"},  {5, "ButtonPress"},
    {6, "CountDown"},    {7, "VirtualItemPurchase"}, {8, "CurrencyItemPurchase"}, {9, "StartJourney"},
    {10, "TurnLeft"},    {11, "ExitLeft"},       {12, "TurnRight"},   {13, "ExitRight"},
    {14, "GoForward"},   {16, "BreakTime"},      {17, "StartEngine"}, {22, "JourneyStarted"},
    {24, "RemoteSound"}, {32, "Horn1Sound"},     {33, "Horn2Sound"},  {34, "Horn3Sound"},
};

TEST_F(Sound, EffectChannelTakesEachCuesClipOrReplaysTheLastOne) {
    for (int v = 0; v <= 34; ++v) {
        SCOPED_TRACE(v);
        // A planted clip reveals whether the cue replaced it. Cue 15, for example, has no entry in
        // kEffectClip, so "Previous" has to remain, yet the source must still start playing after
        // the Stop.
        sm->SfxAudioSource->clip = Tone("Previous");
        sm->SfxAudioSource->Stop();
        sm->PlaySingleSFX(SoundType(v));
        auto it = kEffectClip.find(v);
        EXPECT_EQ(NameOf(sm->SfxAudioSource->clip), it == kEffectClip.end() ? "Previous" : it->second);
        EXPECT_TRUE(sm->SfxAudioSource->isPlaying());
        // Effects on the shared channel must not create objects as well.
        EXPECT_TRUE(Generated().empty());
    }
    // One shared source: a new effect cuts the one playing.
    sm->PlaySingleSFX(SoundType::Horn1);
    // Half a second of playback puts the position well past 0.05, so the low time checked below
    // proves a restart and not just a change of clip.
    Advance(0.5f);
    sm->PlaySingleSFX(SoundType::Horn2);
    EXPECT_EQ(NameOf(sm->SfxAudioSource->clip), "Horn2Sound");
    EXPECT_LT(sm->SfxAudioSource->time(), 0.05f);
}

// The expected object, clip and lifetime of one generated sound. A cue without a row has to create
// nothing.
struct Row {
    SoundType cue;
    const char* object;  // nullptr: nothing is made
    const char* clip;
    bool loop;
    float volume;
    float removedAfter;  // 0: kept
};

TEST_F(Sound, GeneratedSoundsFollowTheirRowAndGoAtTheirTimes) {
    const std::vector<Row> rows = {
        {SoundType::ButtonPressed, "Sounds", "ButtonPress", false, 1, 5},
        {SoundType::CountDown, "Sounds", "CountDown", false, 1, 1},
        {SoundType::OpenDoor, "Sounds", "OpenDoor", false, 1, 5},
        {SoundType::CloseDoor, "Sounds", "CloseDoor", false, 1, 5},
        {SoundType::AC, "ACSound", "AC", true, 1, 0},
        {SoundType::Reverse, "ReverseSound", "Reverse", true, 1, 0},
        {SoundType::EngineRev, "Sounds", "EngineRev", true, 0.5f, 3.2f},
        {SoundType::Accident, "Sounds", "AccidentSound", false, 1, 3.2f},
        {SoundType::ReachedBusStation, "Sounds", "ReachedBusStop", false, 1, 3.2f},
        {SoundType::CoinAdd, "Sounds", "CoinAddingSound", false, 1, 3.2f},
        {SoundType::CourtesyAnnoucment, "Sounds", "CourtesyModeAnnoucment", false, 1, 3.2f},
        {SoundType::TrainJunction, "Sounds", "TrainJunction", false, 1, 0},
        {SoundType::PoliceCheckpost, "Sounds", "PoliceHCheckPost", false, 1, 0},
        {SoundType::AirBrake, "AirBrake", "AirBrake", false, 0.5f, 0},
    };
    // Indexes the rows by cue number so the loop can cover all values from 0 to 34, including
    // those without a row. The pointers stay valid because rows is const and outlives the map.
    std::map<int, const Row*> byCue;
    for (auto& r : rows) byCue[int(r.cue)] = &r;

    for (int v = 0; v <= 34; ++v) {
        SCOPED_TRACE(v);
        // Builds a fresh scene and manager for each cue; otherwise loops and kept sounds from
        // earlier cues would be counted among the objects made.
        SetUp();
        sm->PlayandGenerateSound(SoundType(v));
        auto made = Generated();
        auto it = byCue.find(v);
        if (it == byCue.end()) {
            EXPECT_TRUE(made.empty());
            continue;
        }
        const Row& r = *it->second;
        ASSERT_EQ(made.size(), 1u);
        // The Ref turns false once the object is destroyed, which makes the removal testable; a
        // raw pointer would dangle.
        Ref<GameObject> go = made[0];
        auto* src = go->GetComponent<AudioSource>();
        ASSERT_NE(src, nullptr);
        EXPECT_EQ(go->name, r.object);
        EXPECT_EQ(NameOf(src->clip), r.clip);
        EXPECT_TRUE(src->isPlaying());
        EXPECT_EQ(src->loop, r.loop);
        EXPECT_FLOAT_EQ(src->volume, r.volume);
        if (r.removedAfter > 0) {
            // Brackets the removal time by 0.05 s on either side: a sound due at 3.2 s has to
            // exist at 3.15 s and be gone at 3.25 s.
            Advance(r.removedAfter - 0.05f);
            EXPECT_TRUE(go) << "gone too early";
            Advance(0.1f);
            EXPECT_FALSE(go) << "still there";
        } else {
            // Six seconds is longer than the longest timed removal in the table, 5 s. With the
            // further 5 s below, 11 s have passed, more than the 10 s clip, so only looping
            // sources still play.
            Advance(6.0f);
            ASSERT_TRUE(go);
            // A kept one-shot plays its 10 s clip to the end; loops go on.
            EXPECT_TRUE(go->GetComponent<AudioSource>()->isPlaying());
            Advance(5.0f);
            EXPECT_EQ(go->GetComponent<AudioSource>()->isPlaying(), r.loop);
        }
    }
}

TEST_F(Sound, RequestsOverlapAndLoopHandlesMoveToTheNewest) {
    sm->PlayandGenerateSound(SoundType::OpenDoor);
    Advance(0.1f);
    sm->PlayandGenerateSound(SoundType::OpenDoor);
    auto doors = Generated();
    ASSERT_EQ(doors.size(), 2u);
    // Each request has its own source, so the second door sound does not cut the first, unlike on
    // the effect channel.
    EXPECT_TRUE(doors[0]->GetComponent<AudioSource>()->isPlaying());
    EXPECT_TRUE(doors[1]->GetComponent<AudioSource>()->isPlaying());

    sm->PlayandGenerateSound(SoundType::Reverse);
    // Keeps hold of the first loop, because the second request points ReverseSound at a new object
    // while the older one goes on playing without a handle.
    Ref<GameObject> first = sm->ReverseSound;
    sm->PlayandGenerateSound(SoundType::Reverse);
    ASSERT_TRUE(first);
    EXPECT_NE(sm->ReverseSound.get(), first.get());
    EXPECT_TRUE(first->GetComponent<AudioSource>()->isPlaying());
    sm->PlayandGenerateSound(SoundType::AC);
    EXPECT_EQ(sm->ACSoundGame->name, "ACSound");

    // The gear lever removes the loop by its handle; nothing else does.
    Destroy(sm->ReverseSound.get());
    // Far beyond the 3.2 s and 5 s removals of timed sounds, so the loops that remain are not on a
    // timer. The older reverse loop survives because only the object behind the handle was
    // destroyed.
    Advance(20.0f);
    EXPECT_FALSE(sm->ReverseSound);
    EXPECT_TRUE(first);
    EXPECT_TRUE(sm->ACSoundGame);
}

TEST_F(Sound, MusicStartsOnlyWhenTheChannelIsSilent) {
    // The counter is static and may already be above zero, so the test compares the difference. It
    // makes four requests: menu, gameplay while busy, gameplay after the pause, and Horn1.
    int inits = sdk::AnalyticsService::secondInitializeCount();
    sm->PlayMusicLoop(SoundType::MenuMusic);
    EXPECT_EQ(NameOf(sm->BgAudioSource->clip), "MainMenuMusic");
    EXPECT_FLOAT_EQ(sm->BgAudioSource->volume, 0.6f);
    EXPECT_TRUE(sm->BgAudioSource->isPlaying());

    // Still playing the menu tune: the gameplay request changes nothing.
    sm->PlayMusicLoop(SoundType::GamePlayMusic);
    EXPECT_EQ(NameOf(sm->BgAudioSource->clip), "MainMenuMusic");

    // A paused channel counts as silent, so the next request may switch the tune. The new one
    // starts from the beginning and does not resume at the paused position.
    sm->PauseMusic();
    EXPECT_FALSE(sm->BgAudioSource->isPlaying());
    sm->PlayMusicLoop(SoundType::GamePlayMusic);
    EXPECT_EQ(NameOf(sm->BgAudioSource->clip), "GamePlayMusic");
    EXPECT_FLOAT_EQ(sm->BgAudioSource->volume, 0.3f);
    EXPECT_TRUE(sm->BgAudioSource->isPlaying());
    EXPECT_LT(sm->BgAudioSource->time(), 0.05f);

    // Music loops past the clip's end.
    Advance(12.0f);
    EXPECT_TRUE(sm->BgAudioSource->isPlaying());

    sm->StopMusic();
    // Horn1 is not a music cue, so the stopped channel has to stay silent.
    sm->PlayMusicLoop(SoundType::Horn1);
    EXPECT_FALSE(sm->BgAudioSource->isPlaying());
    // Every request, skipped or not, starts the second analytics service.
    EXPECT_EQ(sdk::AnalyticsService::secondInitializeCount() - inits, 4);
    sm->ChangeBgVolume(0.25f);
    EXPECT_FLOAT_EQ(sm->BgAudioSource->volume, 0.25f);
}

TEST_F(Sound, AnimationEventsFireTheirCueAndList) {
    auto* a = Make("Anim")->AddComponent<AnimationEventSystem>();
    a->Action();  // no list: nothing happens
    int fired = 0;
    a->ev = [&] { ++fired; };
    a->Action();
    EXPECT_EQ(fired, 1);
    // AirBrake has no entry in kEffectClip, so a generated child with that name shows that
    // PlaySound takes the generating path.
    a->type = SoundType::AirBrake;
    a->PlaySound();
    ASSERT_EQ(Generated().size(), 1u);
    EXPECT_EQ(Generated()[0]->name, "AirBrake");
}

TEST_F(Sound, TheFirstManagerOutlivesSceneLoadsAndLaterCopiesRemoveThemselves) {
    // Loading this scene builds a second manager, which meets the surviving first one.
    SceneManager::Register("SoundA", [this] { MakeManager(); });
    sm->PlayMusicLoop(SoundType::MenuMusic);
    // TrainJunction is a kept sound with no removal time, so it should still be among the children
    // after the load.
    sm->PlayandGenerateSound(SoundType::TrainJunction);
    SceneManager::LoadScene("SoundA");
    // Two frames give the load time to happen and the second manager time to remove itself before
    // the managers are counted.
    Frame();
    Frame();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "SoundA");
    ASSERT_EQ(SoundManager::Instance.get(), sm);
    EXPECT_EQ(FindObjectsOfType<SoundManager>().size(), 1u);
    EXPECT_TRUE(sm->BgAudioSource->isPlaying());
    EXPECT_EQ(NameOf(sm->BgAudioSource->clip), "MainMenuMusic");
    EXPECT_EQ(Generated().size(), 1u);  // kept sounds are the manager's children

    // A manager left from a destroyed scene is replaced.
    Engine::Get().ResetAll("Fresh");
    // Instance is deliberately not cleared here, unlike in SetUp, so the new manager has to take
    // over from one that was destroyed. From here on sm must not be used.
    SoundManager* next = MakeManager();
    Frame();
    EXPECT_EQ(SoundManager::Instance.get(), next);
}

TEST_F(Sound, TheAuthoredManagerHoldsEveryClip) {
    Engine::Get().ResetAll("Authored");
    // Clearing Instance after the reset ensures that the manager found below comes from WireAudio
    // and not from the fixture.
    SoundManager::Instance = nullptr;
    busway::content::WireAudio();
    Frame();
    SoundManager* m = SoundManager::Instance.get();
    ASSERT_NE(m, nullptr);
    // Reads each clip through its member pointer; the name in the message tells which one is
    // empty.
    for (auto [field, name] : Fields()) EXPECT_TRUE(m->*field) << name;
    EXPECT_TRUE(m->BgAudioSource->loop);
    EXPECT_FALSE(m->SfxAudioSource->loop);
    EXPECT_GT(m->BgMainMenuVolume, 0.0f);
    EXPECT_GT(m->BgGamePlayVolume, 0.0f);
    // Plays the gameplay tune to check that the authored clip and volume reach the source, not
    // only that the fields are filled.
    m->PlayMusicLoop(SoundType::GamePlayMusic);
    EXPECT_EQ(m->BgAudioSource->clip, busway::content::MusicLoop(1));
    EXPECT_FLOAT_EQ(m->BgAudioSource->volume, m->BgGamePlayVolume);
}

}  // namespace
