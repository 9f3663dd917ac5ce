#pragma once
#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {
class AudioSource;
}

namespace busway {

// Every cue of the game. Scene data stores cues by number, so the values are fixed.
enum class SoundType : std::int32_t {
    GameSplash = 0,
    MenuMusic = 1,
    GamePlayMusic = 2,
    LevelComplete = 3,
    LevelFailed = 4,
    ButtonPressed = 5,
    CountDown = 6,
    VirtualItemPurchased = 7,
    CurrencyItemPurchase = 8,
    StartJourney = 9,
    TurnLeft = 10,
    ExitLeft = 11,
    TurnRight = 12,
    ExitRight = 13,
    GoForward = 14,
    ReachedDestination = 15,
    BreakTime = 16,
    EngineStart = 17,
    OpenDoor = 18,
    CloseDoor = 19,
    AC = 20,
    Reverse = 21,
    JourneyStarted = 22,
    EngineRev = 23,
    Remote = 24,
    Accident = 25,
    ReachedBusStation = 26,
    CoinAdd = 27,
    CourtesyAnnoucment = 28,
    TrainJunction = 29,
    PoliceCheckpost = 30,
    AirBrake = 31,
    Horn1 = 32,
    Horn2 = 33,
    Horn3 = 34,
};

// The one audio service: a music channel, a single-effect channel, and short-lived sound
// objects for cues that must overlap, loop or outlive the effect channel. The first manager
// survives every scene load; a later copy removes itself.
class SoundManager : public engine::Component {
public:
    using Source = engine::Ref<engine::AudioSource>;
    using Clip = engine::ClipRef;

    Source BgAudioSource;   // music
    Source SfxAudioSource;  // every effect-channel cue shares it

    Clip MainMenuMusic, GamePlayMusic, GameSplash, LevelComplete, LevelFailed, ButtonPress, CountDown,
        CurrencyItemPurchase, VirtualItemPurchase, TurnLeft, ExitLeft, TurnRight, ExitRight, GoForward,
        StartJourney, BreakTime, StartEngine, OpenDoor, CloseDoor, AC, Reverse, JourneyStarted, EngineRev,
        RemoteSound, AccidentSound, ReachedBusStop, CoinAddingSound, CourtesyModeAnnoucment, TrainJunction,
        PoliceHCheckPost, AirBrake, Horn1Sound, Horn2Sound, Horn3Sound;

    float BgMainMenuVolume = 1.0f;
    float BgGamePlayVolume = 1.0f;

    static inline engine::Ref<SoundManager> Instance;

    engine::Ref<engine::GameObject> ACSoundGame;   // latest air-conditioning loop
    engine::Ref<engine::GameObject> ReverseSound;  // latest reversing-warning loop

    void Awake() override;

    void PlaySingleSFX(SoundType audioType);
    void PlayandGenerateSound(SoundType type);
    void PlayMusicLoop(SoundType soundtype);
    void PauseMusic();
    void UnPauseMusic();
    void StopMusic();
    void ChangeBgVolume(float value);

    // The clip field that holds a cue (nullptr for ReachedDestination and unknown values).
    Clip ClipFor(SoundType type) const;
};

}  // namespace busway
