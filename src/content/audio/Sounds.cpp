#include "content/audio/Sounds.h"

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "content/audio/CueSounds.h"
#include "engine/app/Application.h"
#include "engine/audio/Lossless.h"
#include "engine/audio/Speech.h"
#include "engine/core/Workers.h"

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

namespace {
// Kept clips are only played from here on: 16 bits a sample, losslessly coded (about half
// again), decoded as they play.
engine::ClipRef Packed(engine::ClipRef c) { return c ? engine::Compress(*c) : c; }
// The tunes play from their notes: a minute of stereo would be megabytes.
engine::ClipRef MakeMusic(int which) {
    return engine::synth::StreamClip(sound::MakeMusic(which), which == 0 ? "MainMenuMusic" : "GamePlayMusic");
}
engine::ClipRef MakeCueClip(std::string_view name) {
    engine::synth::Signal s = sound::MakeCue(name);
    if (s.empty()) return nullptr;
    return Packed(engine::synth::ToClip(std::move(s), std::string(name)));
}
engine::ClipRef MakeEngineLoop() { return Packed(engine::synth::ToClip(sound::MakeEngineLoop(), "EngineLoop")); }
}  // namespace

engine::ClipRef MusicLoop(int which) {
    which = which == 0 ? 0 : 1;
    Cache& c = Store();
    std::lock_guard lock(c.mutex);
    if (!c.music[which]) c.music[which] = MakeMusic(which);
    return c.music[which];
}

engine::ClipRef CueClip(std::string_view name) {
    if (name == "MainMenuMusic") return MusicLoop(0);
    if (name == "GamePlayMusic") return MusicLoop(1);
    Cache& c = Store();
    std::lock_guard lock(c.mutex);
    if (auto it = c.cues.find(name); it != c.cues.end()) return it->second;
    auto clip = MakeCueClip(name);
    if (clip) c.cues.emplace(std::string(name), clip);
    return clip;
}

engine::ClipRef EngineLoop() {
    Cache& c = Store();
    std::lock_guard lock(c.mutex);
    if (!c.engine) c.engine = MakeEngineLoop();
    return c.engine;
}

namespace {
struct Warming {
    std::mutex mutex;
    std::jthread thread;  // FinishWarmingSoundCache joins it; this is the last resort
};
Warming& Warm() {
    static Warming w;
    return w;
}

void MakeEveryClip() {
    // The clips are independent and take 0.4 s of one core together, half of it the two tunes:
    // made side by side, the tunes are all a start-up waits for. Each tune gets its own thread
    // (a start waits for one tune, not two in a row).
    std::vector<std::function<void()>> jobs;
    Cache& c = Store();
    {
        std::lock_guard lock(c.mutex);
        for (int which : {0, 1})
            jobs.push_back([&c, which] {
                {
                    std::lock_guard l(c.mutex);
                    if (c.music[which]) return;
                }
                auto clip = MakeMusic(which);
                std::lock_guard l(c.mutex);
                if (!c.music[which]) c.music[which] = clip;
            });
        if (!c.engine)
            jobs.push_back([&c] {
                auto clip = MakeEngineLoop();
                std::lock_guard l(c.mutex);
                if (!c.engine) c.engine = clip;
            });
        for (std::string_view n : CueClipNames()) {
            if (n == "MainMenuMusic" || n == "GamePlayMusic" || c.cues.count(n)) continue;
            jobs.push_back([&c, n] {
                auto clip = MakeCueClip(n);
                std::lock_guard l(c.mutex);
                if (clip) c.cues.emplace(std::string(n), clip);
            });
        }
    }
    engine::RunJobs(jobs, 8);
    // The voices live on in the cues mixed from them; a later look-up reads the file again.
    engine::Speech::ClearMemory();
}
}  // namespace

void StartWarmingSoundCache() {
    Warming& w = Warm();
    std::lock_guard lock(w.mutex);
    // One worker only means no threads at all (the browser): the first use makes them.
    if (engine::WorkerThreads() > 1 && !w.thread.joinable()) w.thread = std::jthread([] { MakeEveryClip(); });
}

void FinishWarmingSoundCache() {
    Warming& w = Warm();
    std::lock_guard lock(w.mutex);
    if (w.thread.joinable()) w.thread.join();
}

void WarmSoundCache() {
    FinishWarmingSoundCache();
    MakeEveryClip();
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
