/*
 * Sets up a scene's sound and its small HUD animators. WireAudio first builds the SoundManager
 * object, with one channel for music and one for effects, and fills its clip fields from the sound
 * cache. It then walks the active scene and attaches behaviours to objects picked out by name, so
 * the HUD has to be built before this runs. Objects a scene doesn't have are passed over.
 */
#include <functional>

#include "content/audio/Sounds.h"
#include "content/wiring/Wiring.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/hud/DeactiveItself.h"
#include "game/hud/LevelFailCountDown.h"
#include "game/hud/SmoothCount.h"

namespace busway::content {

using engine::AudioSource;
using engine::GameObject;
using engine::Transform;

namespace {

// Visits the parent before its children, depth first. The child list is being iterated while f
// runs, so f should leave the hierarchy alone; adding components, as done here, doesn't touch it.
void Walk(Transform* t, const std::function<void(GameObject*)>& f) {
    f(t->gameObject());
    for (Transform* c : t->children()) Walk(c, f);
}

void WalkScene(const std::function<void(GameObject*)>& f) {
    for (GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) Walk(&root->transform(), f);
}

// An up of 0 gives the object's own name, 2 its grandparent's, and climbing past the root gives
// "". The pointer refers to the name held by that object, so it must not be kept beyond the object
// or a renaming.
const char* ParentName(GameObject* go, int up) {
    Transform* t = &go->transform();
    for (int i = 0; i < up && t; ++i) t = t->parent();
    return t ? t->gameObject()->name.c_str() : "";
}

AudioSource* Channel(const char* name, Transform* parent, bool loop) {
    GameObject* go = GameObject::Create(name, parent);
    auto* src = go->AddComponent<AudioSource>();
    src->loop = loop;
    return src;
}

void BuildSoundManager() {
    GameObject* go = GameObject::Create("SoundManager");
    auto* sm = go->AddComponent<SoundManager>();
    sm->BgAudioSource = Channel("BgAudioSource", &go->transform(), true);
    sm->SfxAudioSource = Channel("SfxAudioSource", &go->transform(), false);

    WarmSoundCache();  // every clip at once on worker threads; the look-ups below then find them made
    sm->MainMenuMusic = MusicLoop(0);
    sm->GamePlayMusic = MusicLoop(1);
    // Pairs each clip field with the name its cue is looked up by. The strings must keep the
    // spelling the cues use, odd ones included, and a new clip field needs a row here to be filled
    // by the loop.
    const std::pair<SoundManager::Clip SoundManager::*, const char*> clips[] = {
        {&SoundManager::GameSplash, "GameSplash"},
        {&SoundManager::LevelComplete, "LevelComplete"},
        {&SoundManager::LevelFailed, "LevelFailed"},
        {&SoundManager::ButtonPress, "ButtonPress"},
        {&SoundManager::CountDown, "CountDown"},
        {&SoundManager::CurrencyItemPurchase, "CurrencyItemPurchase"},
        {&SoundManager::VirtualItemPurchase, "VirtualItemPurchase"},
        {&SoundManager::TurnLeft, "TurnLeft"},
        {&SoundManager::ExitLeft, "ExitLeft"},
        {&SoundManager::TurnRight, "TurnRight"},
        {&SoundManager::ExitRight, "ExitRight"},
        {&SoundManager::GoForward, "GoForward"},
        {&SoundManager::StartJourney, "StartJourney"},
        {&SoundManager::BreakTime, "BreakTime"},
        {&SoundManager::StartEngine, "StartEngine"},
        {&SoundManager::OpenDoor, "OpenDoor"},
        {&SoundManager::CloseDoor, "CloseDoor"},
        {&SoundManager::AC, "AC"},
        {&SoundManager::Reverse, "Reverse"},
        {&SoundManager::JourneyStarted, "JourneyStarted"},
        {&SoundManager::EngineRev, "EngineRev"},
        {&SoundManager::RemoteSound, "RemoteSound"},
        {&SoundManager::AccidentSound, "AccidentSound"},
        {&SoundManager::ReachedBusStop, "ReachedBusStop"},
        {&SoundManager::CoinAddingSound, "CoinAddingSound"},
        {&SoundManager::CourtesyModeAnnoucment, "CourtesyModeAnnoucment"},
        {&SoundManager::TrainJunction, "TrainJunction"},
        {&SoundManager::PoliceHCheckPost, "PoliceHCheckPost"},
        {&SoundManager::AirBrake, "AirBrake"},
        {&SoundManager::Horn1Sound, "Horn1Sound"},
        {&SoundManager::Horn2Sound, "Horn2Sound"},
        {&SoundManager::Horn3Sound, "Horn3Sound"},
    };
    for (auto& [field, name] : clips) sm->*field = CueClip(name);

    // Music sits under the effects, the menu tune a little louder than the drive.
    sm->BgMainMenuVolume = 0.55f;
    sm->BgGamePlayVolume = 0.35f;
}

// Counters, countdowns and self-hiding panels, on whichever of their objects this scene has.
void AttachHudAnimators() {
    // Names are compared exactly, including case and spelling.
    WalkScene([](GameObject* go) {
        const std::string& n = go->name;
        if (n == "LevelFailCountDown" && go->GetComponent<engine::Text>()) {
            go->AddComponent<LevelFailCountDown>();
        } else if (n == "tutorailPanel") {
            go->AddComponent<DeactiveItself>()->time = 5.0f;
        } else if ((n == "passengerCount" || n == "Money") && std::string(ParentName(go, 2)) == "TripInfo" &&
                   go->GetComponent<engine::Text>()) {
            // The grandparent test keeps this off other texts with the same common names, such as
            // those on the career map's trip card. Wrapping the name in std::string makes the test
            // compare characters rather than pointers.
            go->AddComponent<SmoothCount>();
        }
    });
}

}  // namespace

void WireAudio() {
    BuildSoundManager();
    AttachHudAnimators();
}

}  // namespace busway::content
