// The audio callback's cost: one 512-frame buffer (about 10.7 ms of sound at 48 kHz) with N
// voices, some resampled by pitch or clip rate. The budget is the buffer's own duration.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "content/audio/Sounds.h"
#include "engine/audio/Mixer.h"

using namespace engine;

static ClipRef Tone(int rate, int channels, float seconds) {
    auto c = std::make_shared<AudioClip>();
    c->frequency = rate;
    c->channels = channels;
    size_t n = size_t(rate * seconds) * size_t(channels);
    c->samples.resize(n);
    for (size_t i = 0; i < n; ++i) c->samples[i] = 0.2f * std::sin(float(i) * 0.05f);
    return c;
}

// Hands the voices over once, then times 512-frame buffers.
static void MixBuffers(benchmark::State& state, Mixer& m, const std::vector<Mixer::Wish>& wishes) {
    std::unordered_map<std::uint64_t, Mixer::Report> reports;
    m.Sync(wishes, reports);
    std::vector<float> out(512 * 2);
    for (auto _ : state) {
        m.Mix(out.data(), 512);
        benchmark::DoNotOptimize(out.data());
    }
}

static void BM_MixBuffer(benchmark::State& state) {
    const int voices = int(state.range(0));
    Mixer m(48000, 2);
    std::vector<Mixer::Wish> wishes;
    ClipRef mono = Tone(48000, 1, 2), stereo = Tone(44100, 2, 2), low = Tone(22050, 1, 2);
    for (int i = 0; i < voices; ++i) {
        ClipRef c = i % 3 == 0 ? mono : i % 3 == 1 ? stereo : low;
        wishes.push_back({std::uint64_t(i + 1), c, 0, false, 0.3f, 0.8f + 0.05f * float(i % 8), true, false});
    }
    MixBuffers(state, m, wishes);
    state.counters["buffer_ms"] = 512.0 / 48.0;
}
BENCHMARK(BM_MixBuffer)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

// The main thread's once-a-frame handoff with N voices.
static void BM_SyncFrame(benchmark::State& state) {
    const int voices = int(state.range(0));
    Mixer m(48000, 2);
    ClipRef c = Tone(48000, 1, 1);
    std::vector<Mixer::Wish> wishes;
    for (int i = 0; i < voices; ++i) wishes.push_back({std::uint64_t(i + 1), c, 0, false, 1, 1, true, false});
    std::unordered_map<std::uint64_t, Mixer::Report> reports;
    for (auto _ : state) {
        m.Sync(wishes, reports);
        benchmark::DoNotOptimize(reports.size());
    }
}
BENCHMARK(BM_SyncFrame)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

// A buffer while a tune plays from its notes (0: the menu's, 1: the drive's) and, with the
// second argument, eight coded cues beside it: what streaming costs the audio thread.
static void BM_MixStreamed(benchmark::State& state) {
    Mixer m(48000, 2);
    std::vector<Mixer::Wish> wishes = {{1, busway::content::MusicLoop(int(state.range(0))), 0, false, 0.5f, 1.0f, true, false}};
    for (int i = 0; i < int(state.range(1)); ++i)
        wishes.push_back({std::uint64_t(i + 2), busway::content::CueClip(i % 2 ? "Horn1Sound" : "AirBrake"), 0, false, 0.3f,
                          0.9f + 0.05f * float(i), true, false});
    MixBuffers(state, m, wishes);
}
BENCHMARK(BM_MixStreamed)->Args({0, 0})->Args({1, 0})->Args({1, 8})->Unit(benchmark::kMicrosecond);

// Opening a tune's stream (the main thread, when the music starts): it renders the echo's reach
// and the notes ringing into the start before the first frame.
static void BM_OpenTune(benchmark::State& state) {
    ClipRef tune = busway::content::MusicLoop(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(tune->source->Open(int(state.range(1))));
}
BENCHMARK(BM_OpenTune)->Args({0, 0})->Args({0, 500000})->Args({1, 0})->Unit(benchmark::kMillisecond);
