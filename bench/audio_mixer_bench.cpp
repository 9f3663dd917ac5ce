// The audio callback's cost: one 512-frame buffer (about 10.7 ms of sound at 48 kHz) with N
// voices, some resampled by pitch or clip rate. The budget is the buffer's own duration.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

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

static void BM_MixBuffer(benchmark::State& state) {
    const int voices = int(state.range(0));
    Mixer m(48000, 2);
    std::vector<Mixer::Wish> wishes;
    ClipRef mono = Tone(48000, 1, 2), stereo = Tone(44100, 2, 2), low = Tone(22050, 1, 2);
    for (int i = 0; i < voices; ++i) {
        ClipRef c = i % 3 == 0 ? mono : i % 3 == 1 ? stereo : low;
        wishes.push_back({std::uint64_t(i + 1), c, 0, false, 0.3f, 0.8f + 0.05f * float(i % 8), true, false});
    }
    std::unordered_map<std::uint64_t, Mixer::Report> reports;
    m.Sync(wishes, reports);
    std::vector<float> out(512 * 2);
    for (auto _ : state) {
        m.Mix(out.data(), 512);
        benchmark::DoNotOptimize(out.data());
    }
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
