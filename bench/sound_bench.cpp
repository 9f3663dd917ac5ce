/*
 * Times the making of sound clips by emptying the sound cache at the start of every pass, so that
 * no pass is served from an earlier one. The clearing sits inside the timed loop and is part of
 * each figure. The effect and warm-up cases switch speech off first, while the music and engine
 * loops leave that setting as they find it.
 */
#include <benchmark/benchmark.h>

#include "content/audio/Sounds.h"

using namespace busway::content;

// Every effect cue (music excluded), made from nothing, tones only.
static void BM_AllEffectCues(benchmark::State& state) {
    SetSpeechEnabled(false);
    for (auto _ : state) {
        ClearSoundCache();
        for (std::string_view n : CueClipNames())
            if (n != "MainMenuMusic" && n != "GamePlayMusic") benchmark::DoNotOptimize(CueClip(n));
    }
}
BENCHMARK(BM_AllEffectCues)->Unit(benchmark::kMillisecond);

static void BM_MusicLoop(benchmark::State& state) {
    for (auto _ : state) {
        ClearSoundCache();
        benchmark::DoNotOptimize(MusicLoop(int(state.range(0))));
    }
}
// The argument goes straight to MusicLoop, so loops 0 and 1 get separate figures.
BENCHMARK(BM_MusicLoop)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

static void BM_EngineLoop(benchmark::State& state) {
    for (auto _ : state) {
        ClearSoundCache();
        benchmark::DoNotOptimize(EngineLoop());
    }
}
BENCHMARK(BM_EngineLoop)->Unit(benchmark::kMillisecond);

// Everything, as a warm-up thread would make it at start-up.
static void BM_WarmSoundCache(benchmark::State& state) {
    SetSpeechEnabled(false);
    for (auto _ : state) {
        ClearSoundCache();
        WarmSoundCache();
    }
}
BENCHMARK(BM_WarmSoundCache)->Unit(benchmark::kMillisecond);
