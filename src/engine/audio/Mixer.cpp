#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

void Mixer::Sync(const std::vector<Wish>& wishes, std::unordered_map<std::uint64_t, Report>& reports) {
    reports.clear();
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
            }
        } else {
            v = {w.id, w.clip, w.frame, 0, 0, false, false, false};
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
    if (c.packed()) {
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
