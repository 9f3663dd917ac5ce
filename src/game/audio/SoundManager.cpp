/*
 * Plays the game's cues along three paths. PlaySingleSFX puts a clip on the shared effect source,
 * PlayandGenerateSound gives a cue its own child object with its own source, and PlayMusicLoop
 * starts a track on the music source. The first two look up their clip through ClipFor, while
 * music picks its clip and volume directly. Awake must have set Instance before other code can
 * reach the manager through it.
 */
#include "game/audio/SoundManager.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "game/services/Analytics.h"

namespace busway {

using engine::AudioSource;
using engine::GameObject;

void SoundManager::Awake() {
    // A second manager destroys its whole object and returns before DontDestroyOnLoad, so Instance
    // keeps pointing at the first.
    if (Instance && Instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// new cue. A number from scene data that matches no cue falls through to the final nullptr.
SoundManager::Clip SoundManager::ClipFor(SoundType type) const {
    switch (type) {
        case SoundType::GameSplash: return GameSplash;
        case SoundType::MenuMusic: return MainMenuMusic;
        case SoundType::GamePlayMusic: return GamePlayMusic;
        case SoundType::LevelComplete: return LevelComplete;
        case SoundType::LevelFailed: return LevelFailed;
        case SoundType::ButtonPressed: return ButtonPress;
        case SoundType::CountDown: return CountDown;
        case SoundType::VirtualItemPurchased: return VirtualItemPurchase;
        case SoundType::CurrencyItemPurchase: return CurrencyItemPurchase;
        case SoundType::StartJourney: return StartJourney;
        case SoundType::TurnLeft: return TurnLeft;
        case SoundType::ExitLeft: return ExitLeft;
        case SoundType::TurnRight: return TurnRight;
        case SoundType::ExitRight: return ExitRight;
        case SoundType::GoForward: return GoForward;
        case SoundType::ReachedDestination: return nullptr;
        case SoundType::BreakTime: return BreakTime;
        case SoundType::EngineStart: return StartEngine;
        case SoundType::OpenDoor: return OpenDoor;
        case SoundType::CloseDoor: return CloseDoor;
        case SoundType::AC: return AC;
        case SoundType::Reverse: return Reverse;
        case SoundType::JourneyStarted: return JourneyStarted;
        case SoundType::EngineRev: return EngineRev;
        case SoundType::Remote: return RemoteSound;
        case SoundType::Accident: return AccidentSound;
        case SoundType::ReachedBusStation: return ReachedBusStop;
        case SoundType::CoinAdd: return CoinAddingSound;
        case SoundType::CourtesyAnnoucment: return CourtesyModeAnnoucment;
        case SoundType::TrainJunction: return TrainJunction;
        case SoundType::PoliceCheckpost: return PoliceHCheckPost;
        case SoundType::AirBrake: return AirBrake;
        case SoundType::Horn1: return Horn1Sound;
        case SoundType::Horn2: return Horn2Sound;
        case SoundType::Horn3: return Horn3Sound;
    }
    return nullptr;
}

namespace {

// Tests raw SoundType values, so a new cue must be added here by number to reach the effect
// channel. Left out are the music cues 1 and 2, cue 15, which has no clip, and 18 to 21, 23 and 25
// to 31, which PlayandGenerateSound handles.
bool OnEffectChannel(SoundType t) {
    int v = int(t);
    return v == 0 || (v >= 3 && v <= 14) || v == 16 || v == 17 || v == 22 || v == 24 || (v >= 32 && v <= 34);
}

}  // namespace

void SoundManager::PlaySingleSFX(SoundType audioType) {
    // Cues off the effect channel leave its clip alone, so it replays the last one.
    if (OnEffectChannel(audioType)) SfxAudioSource->clip = ClipFor(audioType);
    SfxAudioSource->Play();
}

void SoundManager::PlayandGenerateSound(SoundType type) {
    enum class Keep { Timed, Forever };
    const char* name = "Sounds";
    float lifetime = 0.0f;
    Keep keep = Keep::Timed;
    switch (type) {
        case SoundType::ButtonPressed:
        case SoundType::OpenDoor:
        case SoundType::CloseDoor: lifetime = 5.0f; break;
        case SoundType::CountDown: lifetime = 1.0f; break;
        case SoundType::EngineRev:
        case SoundType::Accident:
        case SoundType::ReachedBusStation:
        case SoundType::CoinAdd:
        case SoundType::CourtesyAnnoucment: lifetime = 3.2f; break;
        case SoundType::AC: name = "ACSound"; keep = Keep::Forever; break;
        case SoundType::Reverse: name = "ReverseSound"; keep = Keep::Forever; break;
        case SoundType::TrainJunction:
        case SoundType::PoliceCheckpost: keep = Keep::Forever; break;
        case SoundType::AirBrake: name = "AirBrake"; keep = Keep::Forever; break;
        // Cues without a case stop here, before an object is created; the horns and music are
        // among them.
        default: return;
    }

    GameObject* go = GameObject::Create(name, transform());
    auto* src = go->AddComponent<AudioSource>();
    src->clip = ClipFor(type);
    bool loopsFromStart = type == SoundType::AC || type == SoundType::Reverse;
    if (loopsFromStart) src->loop = true;
    src->Play();
    // Looping fills the whole 3.2 s lifetime even if the clip is shorter; the timed Destroy ends
    // it.
    if (type == SoundType::EngineRev) {
        src->loop = true;
        src->volume = 0.5f;
    } else if (type == SoundType::AirBrake) {
        src->volume = 0.5f;
    }

    // This method sets no end for these two loops, so a caller stops one by destroying the object
    // held here. Each call creates another object and moves the reference to it.
    if (type == SoundType::AC) ACSoundGame = go;
    if (type == SoundType::Reverse) ReverseSound = go;
    if (keep == Keep::Timed) engine::Destroy(go, lifetime);
}

void SoundManager::PlayMusicLoop(SoundType soundtype) {
    // Music that is already playing wins: asking for the menu track during gameplay music changes
    // nothing, so call StopMusic first to switch. Cues other than the two music ones leave the
    // channel alone.
    if (!BgAudioSource->isPlaying()) {
        if (soundtype == SoundType::GamePlayMusic) {
            BgAudioSource->Stop();
            BgAudioSource->clip = GamePlayMusic;
            BgAudioSource->volume = BgGamePlayVolume;
            BgAudioSource->Play();
        } else if (soundtype == SoundType::MenuMusic) {
            BgAudioSource->Stop();
            BgAudioSource->clip = MainMenuMusic;
            BgAudioSource->volume = BgMainMenuVolume;
            BgAudioSource->Play();
        }
    }
    // Runs on every call, even when the music was left as it was.
    Analytics::InitializeSecondService();
}

void SoundManager::PauseMusic() { BgAudioSource->Pause(); }
void SoundManager::UnPauseMusic() { BgAudioSource->UnPause(); }
void SoundManager::StopMusic() { BgAudioSource->Stop(); }
// Lasts until PlayMusicLoop next starts a track, which sets that track's own volume again.
void SoundManager::ChangeBgVolume(float value) { BgAudioSource->volume = value; }

}  // namespace busway
