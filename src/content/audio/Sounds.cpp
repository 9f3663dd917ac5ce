#include "content/audio/Sounds.h"

#include <map>
#include <mutex>
#include <string>

#include "content/audio/CueSounds.h"
#include "engine/app/Application.h"

namespace busway::content {

namespace {

struct Cache {
    std::mutex mutex;
    std::map<std::string, engine::ClipRef, std::less<>> cues;
    engine::ClipRef music[2];
    engine::ClipRef engine;
    int speech = -1;  // -1: not chosen, follow the headless flag
};

Cache& Store() {
    static Cache c;
    return c;
}

}  // namespace

const std::vector<std::string_view>& CueClipNames() {
    static const std::vector<std::string_view> names = {
        "GameSplash", "MainMenuMusic", "GamePlayMusic", "LevelComplete", "LevelFailed", "ButtonPress",
        "CountDown", "VirtualItemPurchase", "CurrencyItemPurchase", "StartJourney", "TurnLeft", "ExitLeft",
        "TurnRight", "ExitRight", "GoForward", "ReachedDestination", "BreakTime", "StartEngine", "OpenDoor",
        "CloseDoor", "AC", "Reverse", "JourneyStarted", "EngineRev", "RemoteSound", "AccidentSound",
        "ReachedBusStop", "CoinAddingSound", "CourtesyModeAnnoucment", "TrainJunction", "PoliceHCheckPost",
        "AirBrake", "Horn1Sound", "Horn2Sound", "Horn3Sound"};
    return names;
}

engine::ClipRef MusicLoop(int which) {
    which = which == 0 ? 0 : 1;
    Cache& c = Store();
    std::lock_guard lock(c.mutex);
    if (!c.music[which]) {
        engine::synth::Signal l, r;
        sound::MakeMusic(which, l, r);
        c.music[which] = engine::synth::ToStereoClip(l, r, which == 0 ? "MainMenuMusic" : "GamePlayMusic");
    }
    return c.music[which];
}

engine::ClipRef CueClip(std::string_view name) {
    if (name == "MainMenuMusic") return MusicLoop(0);
    if (name == "GamePlayMusic") return MusicLoop(1);
    Cache& c = Store();
    std::lock_guard lock(c.mutex);
    if (auto it = c.cues.find(name); it != c.cues.end()) return it->second;
    engine::synth::Signal s = sound::MakeCue(name);
    if (s.empty()) return nullptr;
    auto clip = engine::synth::ToClip(std::move(s), std::string(name));
    c.cues.emplace(std::string(name), clip);
    return clip;
}

engine::ClipRef EngineLoop() {
    Cache& c = Store();
    std::lock_guard lock(c.mutex);
    if (!c.engine) c.engine = engine::synth::ToClip(sound::MakeEngineLoop(), "EngineLoop");
    return c.engine;
}

void WarmSoundCache() {
    for (std::string_view n : CueClipNames()) CueClip(n);
    EngineLoop();
}

void SetSpeechEnabled(bool on) { Store().speech = on ? 1 : 0; }

bool SpeechEnabled() {
    const int s = Store().speech;
    return s < 0 ? !engine::Application::isHeadless() : s == 1;
}

void ClearSoundCache() {
    Cache& c = Store();
    std::lock_guard lock(c.mutex);
    c.cues.clear();
    c.music[0] = c.music[1] = nullptr;
    c.engine = nullptr;
}

}  // namespace busway::content
