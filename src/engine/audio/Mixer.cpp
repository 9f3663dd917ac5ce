#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace engine {

namespace {
constexpr int kStreamAhead = 2048;  // frames a streamed voice reads at a time
}

void Mixer::OpenStream(Voice& v, int frame) {
    const AudioClip& c = *v.clip;
    v.stream = c.source->Open(frame);
    v.window.resize(std::size_t(kStreamAhead + 1) * std::size_t(c.channels));
    v.first = frame;
    v.have = 0;
}

// The frame's samples, reading on through the stream; a jump back or far ahead opens it again.
const std::int16_t* Mixer::StreamFrame(Voice& v, int frame) {
    const AudioClip& c = *v.clip;
    const int n = c.frameCount(), ch = c.channels;
    int off = frame - v.first;
    if (off < 0) off += n;  // past the loop's end the stream runs on from the start
    if (v.stream && off < v.have) return v.window.data() + std::size_t(off) * std::size_t(ch);
    if (!v.stream || off >= v.have + kStreamAhead) {
        OpenStream(v, frame);
        off = 0;
    } else if (v.have > 0) {
        // Keep the last frame (the one interpolated from) and read on after it.
        std::copy_n(v.window.data() + std::size_t(v.have - 1) * std::size_t(ch), ch, v.window.data());
        v.first = (v.first + v.have - 1) % n;
        off -= v.have - 1;
        v.have = 1;
    }
    const int want = std::min(kStreamAhead, n);
    v.stream->Read(v.window.data() + std::size_t(v.have) * std::size_t(ch), want);
    v.have += want;
    return v.window.data() + std::size_t(off) * std::size_t(ch);
}

void Mixer::Sync(const std::vector<Wish>& wishes, std::unordered_map<std::uint64_t, Report>& reports) {
    reports.clear();
    // Opening a stream renders ahead: do it before taking the lock the audio thread waits on.
    // Only this thread changes which voices exist, so their ids can be read without it.
    opened_.clear();
    for (const Wish& w : wishes) {
        if (!w.clip || !w.clip->streamed() || w.clip->frameCount() == 0) continue;
        auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == w.id; });
        if (it != voices_.end() && !w.seek) continue;
        Voice v{};
        v.clip = w.clip;
        OpenStream(v, std::clamp(int(w.frame), 0, w.clip->frameCount() - 1));
        opened_.emplace_back(w.id, std::move(v));
    }
    auto takeOpened = [this](std::uint64_t id, Voice& into) {
        for (auto& [oid, o] : opened_)
            if (oid == id && o.stream) {
                into.stream = std::move(o.stream);
                into.window = std::move(o.window);
                into.first = o.first;
                into.have = o.have;
                return;
            }
    };
    std::lock_guard lock(mutex_);
    next_.clear();
    next_.reserve(wishes.size());
    for (const Wish& w : wishes) {
        if (!w.clip || w.clip->frameCount() == 0) continue;
        auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == w.id; });
        Voice v;
        if (it != voices_.end()) {
            v = std::move(*it);
            reports[w.id] = {v.frame, v.finished};
            if (w.seek) {
                v.frame = w.frame;
                v.finished = false;
                takeOpened(w.id, v);
            }
        } else {
            v.id = w.id;
            v.clip = w.clip;
            v.frame = w.frame;
            v.finished = false;
            takeOpened(w.id, v);
            reports[w.id] = {w.frame, false};
        }
        v.gain = w.gain;
        v.pitch = w.pitch;
        v.loop = w.loop;
        v.paused = w.paused;
        next_.push_back(std::move(v));
    }
    // Dropped voices keep their clips alive in next_ until the next Sync, off the audio thread.
    voices_.swap(next_);
}

std::size_t Mixer::voiceCount() {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

void Mixer::Mix(float* out, int frames) {
    std::memset(out, 0, sizeof(float) * size_t(frames) * size_t(channels_));
    if (paused_.load()) return;
    {
        std::lock_guard lock(mutex_);
        for (Voice& v : voices_)
            if (!v.paused && !v.finished && v.gain > 0.0f) MixVoice(v, out, frames);
            else if (!v.paused && !v.finished) {
                // Silent voices still move on, so their position matches a heard one.
                double step = double(std::max(0.0f, v.pitch)) * v.clip->frequency / rate_;
                double total = v.clip->frameCount();
                v.frame += step * frames;
                if (v.frame >= total) {
                    if (v.loop) v.frame = std::fmod(v.frame, total);
                    else { v.frame = total; v.finished = true; }
                }
            }
    }
    float m = std::clamp(master_.load(), 0.0f, 1.0f);
    for (int i = 0, n = frames * channels_; i < n; ++i) out[i] = std::clamp(out[i] * m, -1.0f, 1.0f);
}

namespace {

// One voice into `out`, reading a clip's floats or its 16-bit samples through `at`.
template <class At>
void MixFrames(const AudioClip& c, At at, double& pos, bool loop, bool& finished, float gain, double step,
               float* out, int frames, int outChannels) {
    const int ch = std::max(1, c.channels);
    const int total = c.frameCount();
    for (int i = 0; i < frames; ++i) {
        if (pos >= total) {
            if (loop) {
                pos = std::fmod(pos, double(total));
            } else {
                finished = true;
                break;
            }
        }
        int i0 = int(pos);
        int i1 = i0 + 1;
        if (i1 >= total) i1 = loop ? 0 : i0;
        float t = float(pos - i0);
        float a = at(i0 * ch), l = a + (at(i1 * ch) - a) * t;
        float r = l;
        if (ch > 1) {
            float b = at(i0 * ch + 1);
            r = b + (at(i1 * ch + 1) - b) * t;
        }
        float* o = out + size_t(i) * size_t(outChannels);
        if (outChannels == 1) {
            o[0] += 0.5f * (l + r) * gain;
        } else {
            o[0] += l * gain;
            o[1] += r * gain;
        }
        pos += step;
    }
}

}  // namespace

void Mixer::MixVoice(Voice& v, float* out, int frames) {
    const AudioClip& c = *v.clip;
    const int total = c.frameCount();
    const double step = double(std::max(0.0f, v.pitch)) * c.frequency / rate_;
    double pos = v.frame;
    if (c.streamed()) {
        const int ch = c.channels;
        MixFrames(c, [&v, ch](int k) { return float(StreamFrame(v, k / ch)[k % ch]) * (1.0f / 32768.0f); }, pos, v.loop,
                  v.finished, v.gain, step, out, frames, channels_);
    } else if (c.packed()) {
        const std::int16_t* s = c.pcm.data();
        MixFrames(c, [s](int k) { return float(s[k]) * (1.0f / 32768.0f); }, pos, v.loop, v.finished, v.gain, step,
                  out, frames, channels_);
    } else {
        const float* s = c.samples.data();
        MixFrames(c, [s](int k) { return s[k]; }, pos, v.loop, v.finished, v.gain, step, out, frames, channels_);
    }
    if (!v.finished && pos >= total && !v.loop) v.finished = true;
    v.frame = v.finished ? double(total) : pos;
}

}  // namespace engine
