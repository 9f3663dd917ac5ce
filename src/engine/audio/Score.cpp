#include "engine/audio/Score.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <stdexcept>

#include "engine/core/Workers.h"

namespace engine::synth {

namespace {

constexpr int kMaxLayers = 4, kMaxFilters = 2;
constexpr int kBlock = 256;
// Away from the loop's start the low pass starts cold this far back; its memory is a few
// samples, so by the frame asked for it runs exactly as it would have.
constexpr int kWarmUp = 1024;

// A sound as it plays; no allocation, so the audio thread can start one.
class SoundVoice {
public:
    explicit SoundVoice(const Sound& s) : count_(int(s.layers.size())) {
        for (int k = 0; k < count_; ++k) {
            const Layer& l = s.layers[std::size_t(k)];
            layers_[std::size_t(k)].tone = ToneVoice(l.tone);
            layers_[std::size_t(k)].filterCount = int(l.filters.size());
            for (std::size_t f = 0; f < l.filters.size(); ++f) layers_[std::size_t(k)].filters[f] = l.filters[f];
        }
    }
    // The next `count` (at most a block) samples.
    void Render(float* out, int count) {
        std::fill(out, out + count, 0.0f);
        float x[kBlock];
        for (int k = 0; k < count_; ++k) {
            PlayingLayer& l = layers_[std::size_t(k)];
            const int m = std::clamp(l.tone.length() - i_, 0, count);
            if (m == 0) continue;
            l.tone.Render(x, m);
            for (int f = 0; f < l.filterCount; ++f) l.filters[std::size_t(f)].Run(x, m);
            if (k == 0) std::copy(x, x + m, out);
            else
                for (int j = 0; j < m; ++j) out[j] = out[j] + x[j] * 1.0f;  // as Mix adds a layer onto the first
        }
        i_ += count;
    }

private:
    struct PlayingLayer {
        ToneVoice tone{Tone{}};
        std::array<Filter, kMaxFilters> filters{};
        int filterCount = 0;
    };
    std::array<PlayingLayer, kMaxLayers> layers_;
    int count_, i_ = 0;
};

long long FloorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// What every stream of one score shares, worked out once.
struct Prepared {
    explicit Prepared(Score s) : score(std::move(s)) {}
    Score score;
    std::vector<int> length;     // per sound
    std::vector<int> order[2];   // each bus's events by start, ties in placing order
    int longest[2] = {0, 0};
    struct Tap {
        int back;  // frames
        float gain;
    };
    std::vector<Tap> taps;
    int history = 0;  // frames of the send bus the echo reaches back
    float lowPassState[2] = {0.0f, 0.0f};  // the low pass's state at the loop's start
    float gain = 1.0f;                     // level / peak
};

// Plays one bus from a frame on: the sounds placed on it, periodically, in placing order.
class BusPlayer {
public:
    BusPlayer(const Prepared& p, bool send, long long from) : p_(p), order_(p.order[send ? 1 : 0]), t_(from) {
        active_.reserve(64);
        const long long n = p.score.frames();
        cycle_ = FloorDiv(from, n);
        const long long into = from - cycle_ * n;
        const auto& events = p.score.events();
        next_ = std::size_t(std::lower_bound(order_.begin(), order_.end(), into,
                                             [&](int e, long long at) { return events[std::size_t(e)].at < at; }) -
                            order_.begin());
        if (next_ == order_.size()) {
            next_ = 0;
            ++cycle_;
        }
    }

    long long time() const { return t_; }

    void Render(int count, float* left, float* right) {
        std::fill(left, left + count, 0.0f);
        std::fill(right, right + count, 0.0f);
        const auto& events = p_.score.events();
        const long long n = p_.score.frames(), end = t_ + count;
        while (!order_.empty()) {
            const int e = order_[next_];
            const long long start = events[std::size_t(e)].at + cycle_ * n;
            if (start >= end) break;
            const int len = p_.length[std::size_t(events[std::size_t(e)].sound)];
            if (len > 0) {
                // Each sample sums its sounds in placing order, as the buses did.
                auto at = std::find_if(active_.begin(), active_.end(),
                                       [&](const Active& a) { return a.event > e || (a.event == e && a.start > start); });
                active_.insert(at, Active{e, start, len, SoundVoice(p_.score.sounds()[std::size_t(events[std::size_t(e)].sound)])});
            }
            if (++next_ == order_.size()) {
                next_ = 0;
                ++cycle_;
            }
        }
        for (Active& a : active_) {
            const Score::Event& ev = events[std::size_t(a.event)];
            const int j0 = int(std::max<long long>(0, a.start - t_));
            const int j1 = int(std::min<long long>(count, a.start + a.length - t_));
            if (j1 <= j0) continue;
            float v[kBlock];
            a.voice.Render(v, j1 - j0);
            for (int j = j0; j < j1; ++j) {
                left[j] += v[j - j0] * ev.gainLeft;
                right[j] += v[j - j0] * ev.gainRight;
            }
        }
        active_.erase(std::remove_if(active_.begin(), active_.end(), [&](const Active& a) { return a.start + a.length <= end; }),
                      active_.end());
        t_ = end;
    }

private:
    struct Active {
        int event;
        long long start;
        int length;
        SoundVoice voice;
    };
    const Prepared& p_;
    const std::vector<int>& order_;
    std::size_t next_ = 0;
    long long cycle_ = 0, t_;
    std::vector<Active> active_;
};

// The whole mix from a frame on, before the master's level: dry + echoed send, low passed.
class Mixdown {
public:
    // exactStart: the low pass takes the state it has at the loop's start (`from` must be a
    // multiple of the loop); otherwise it warms up from cold.
    Mixdown(const Prepared& p, long long from, bool exactStart)
        : p_(p),
          chainFrom_(exactStart ? from : from - kWarmUp),
          send_(p, true, chainFrom_ - p.history - p.longest[1]),
          dry_(p, false, chainFrom_ - p.longest[0]),
          ring_(std::size_t(p.history + kBlock)),
          history_{std::vector<float>(ring_, 0.0f), std::vector<float>(ring_, 0.0f)} {
        if (exactStart) {
            y_[0] = p.lowPassState[0];
            y_[1] = p.lowPassState[1];
        }
        if (p.score.master.lowPassHz > 0.0f) lowPass_ = Filter::LowPass(p.score.master.lowPassHz).a;
        // Run ahead to `from`: the send bus far enough back for the echo, each bus's sounds
        // that ring into the start, and the low pass's warm-up.
        float l[kBlock], r[kBlock];
        while (send_.time() < chainFrom_) SendBlock(int(std::min<long long>(kBlock, chainFrom_ - send_.time())));
        while (dry_.time() < chainFrom_) dry_.Render(int(std::min<long long>(kBlock, chainFrom_ - dry_.time())), l, r);
        while (dry_.time() < from) Next(int(std::min<long long>(kBlock, from - dry_.time())), l, r);
    }

    // The next `count` (at most one block) frames of each channel.
    void Next(int count, float* left, float* right) {
        const long long t = dry_.time();
        dry_.Render(count, left, right);
        SendBlock(count);
        for (int c = 0; c < 2; ++c) {
            float* out = c == 0 ? left : right;
            const float* send = c == 0 ? sendL_ : sendR_;
            float* echoed = c == 0 ? echoL_ : echoR_;
            std::copy(send, send + count, echoed);
            for (const Prepared::Tap& tap : p_.taps) {
                // In runs up to the ring's end, so the inner loop has no branch.
                std::size_t k = Ring(t - tap.back);
                for (int j = 0; j < count;) {
                    const int len = int(std::min<std::size_t>(std::size_t(count - j), ring_ - k));
                    const float* __restrict in = history_[c].data() + k;
                    float* __restrict o = echoed + j;
                    for (int i = 0; i < len; ++i) o[i] += in[i] * tap.gain;
                    j += len;
                    k = 0;
                }
            }
            float& y = y_[c];
            for (int j = 0; j < count; ++j) {
                float x = out[j] + echoed[j] * 1.0f;
                if (lowPass_ > 0.0f) x = y += lowPass_ * (x - y);
                out[j] = x;
            }
        }
    }
    float state(int channel) const { return y_[channel]; }

private:
    std::size_t Ring(long long t) const {
        long long k = t % static_cast<long long>(ring_);
        return std::size_t(k < 0 ? k + static_cast<long long>(ring_) : k);
    }

    void SendBlock(int count) {
        std::size_t k = Ring(send_.time());
        send_.Render(count, sendL_, sendR_);
        for (int j = 0; j < count; ++j, k = k + 1 == ring_ ? 0 : k + 1) {
            history_[0][k] = sendL_[j];
            history_[1][k] = sendR_[j];
        }
    }

    const Prepared& p_;
    long long chainFrom_;
    BusPlayer send_, dry_;
    std::size_t ring_;
    std::vector<float> history_[2];  // the send bus, each channel a ring
    float sendL_[kBlock], sendR_[kBlock], echoL_[kBlock], echoR_[kBlock];
    float y_[2] = {0.0f, 0.0f};
    float lowPass_ = 0.0f;
};

class ScoreStream final : public ClipStream {
public:
    ScoreStream(std::shared_ptr<const Prepared> p, int frame)
        : p_(std::move(p)), mix_(*p_, frame, frame == 0), clip_(p_->score.master.drive) {}

    void Read(std::int16_t* out, int frames) override {
        while (frames > 0) {
            if (at_ == count_) Fill();
            const int n = std::min(frames, count_ - at_);
            std::copy(pcm_ + at_ * 2, pcm_ + (at_ + n) * 2, out);
            out += n * 2;
            at_ += n;
            frames -= n;
        }
    }

private:
    void Fill() {
        float l[kBlock], r[kBlock];
        const Score::Master& m = p_->score.master;
        mix_.Next(kBlock, l, r);
        for (int j = 0; j < kBlock; ++j) {
            pcm_[2 * j] = ToPcm16(clip_(l[j] * p_->gain) * m.gain);
            pcm_[2 * j + 1] = ToPcm16(clip_(r[j] * p_->gain) * m.gain);
        }
        count_ = kBlock;
        at_ = 0;
    }

    std::shared_ptr<const Prepared> p_;
    Mixdown mix_;
    SoftClipper clip_;
    std::int16_t pcm_[kBlock * 2];
    int count_ = 0, at_ = 0;
};

class ScoreSource final : public ClipSource {
public:
    explicit ScoreSource(std::shared_ptr<const Prepared> p) : p_(std::move(p)) {}
    std::unique_ptr<ClipStream> Open(int frame) const override {
        const int n = p_->score.frames();
        frame = n > 0 ? ((frame % n) + n) % n : 0;
        return std::make_unique<ScoreStream>(p_, frame);
    }

private:
    std::shared_ptr<const Prepared> p_;
};

}  // namespace

int Sound::length() const {
    int n = 0;
    for (const Layer& l : layers) n = std::max(n, ToneVoice(l.tone).length());
    return n;
}

Signal Render(const Sound& s) {
    if (s.layers.size() > std::size_t(kMaxLayers)) throw std::invalid_argument("a sound has at most 4 layers");
    Signal out(std::size_t(s.length()));
    SoundVoice v(s);
    for (std::size_t at = 0; at < out.size(); at += kBlock) v.Render(out.data() + at, int(std::min<std::size_t>(kBlock, out.size() - at)));
    return out;
}

int Score::Add(Sound s) {
    if (s.layers.size() > std::size_t(kMaxLayers)) throw std::invalid_argument("a sound has at most 4 layers");
    for (const Layer& l : s.layers)
        if (l.filters.size() > std::size_t(kMaxFilters)) throw std::invalid_argument("a layer has at most 2 filters");
    sounds_.push_back(std::move(s));
    return int(sounds_.size()) - 1;
}

void Score::Place(int sound, float atSeconds, float gainLeft, float gainRight, bool send) {
    if (sound < 0 || sound >= int(sounds_.size()) || frames_ <= 0) return;
    events_.push_back({sound, Frames(atSeconds) % frames_, gainLeft, gainRight, send});
}

ClipRef StreamClip(Score score, std::string name) {
    auto p = std::make_shared<Prepared>(std::move(score));
    const Score& s = p->score;
    const int n = s.frames();
    for (const Sound& snd : s.sounds()) p->length.push_back(snd.length());
    for (int e = 0; e < int(s.events().size()); ++e) {
        const Score::Event& ev = s.events()[std::size_t(e)];
        p->order[ev.send ? 1 : 0].push_back(e);
        // A sound longer than the loop would overlap itself; it is held to the loop.
        int& len = p->length[std::size_t(ev.sound)];
        len = std::min(len, n);
        p->longest[ev.send ? 1 : 0] = std::max(p->longest[ev.send ? 1 : 0], len);
    }
    for (auto& o : p->order)
        std::stable_sort(o.begin(), o.end(), [&](int a, int b) { return s.events()[std::size_t(a)].at < s.events()[std::size_t(b)].at; });
    // The echo's repeats, as Echo makes them on a loop.
    const std::size_t d = std::size_t(Frames(s.master.echoDelay));
    if (d > 0 && n > 0 && s.master.echoWet != 0.0f) {
        float g = s.master.echoWet;
        for (std::size_t k = 1; std::fabs(g) > 1e-3f && k < 64; ++k, g *= s.master.echoFeedback) {
            const int back = int((k * d) % std::size_t(n));
            p->taps.push_back({back, g});
            p->history = std::max(p->history, back);
            if (s.master.echoFeedback == 0.0f) break;
        }
    }

    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->frequency = kRate;
    clip->channels = 2;
    clip->streamFrames = n;
    if (n <= 0) return clip;

    // The peak is the whole mix's, so the loop is listened to once, in parts side by side. Each
    // part's low pass warms up just before it, as a stream opened there does (the first part's
    // on the loop's end), so it runs exactly as the circular low pass would; the last part ends
    // with the state the loop starts with.
    const int parts = int(std::clamp(WorkerThreads(), 1u, 4u));
    std::vector<float> peaks(std::size_t(parts), 0.0f);
    std::vector<std::function<void()>> jobs;
    for (int k = 0; k < parts; ++k)
        jobs.push_back([&, k] {
            const int from = int(std::int64_t(n) * k / parts), to = int(std::int64_t(n) * (k + 1) / parts);
            Mixdown mix(*p, from, false);
            float l[kBlock], r[kBlock];
            float peak = 0.0f;
            for (int t = from; t < to; t += kBlock) {
                const int count = std::min(kBlock, to - t);
                mix.Next(count, l, r);
                for (int j = 0; j < count; ++j) peak = std::max({peak, std::fabs(l[j]), std::fabs(r[j])});
            }
            peaks[std::size_t(k)] = peak;
            if (k + 1 == parts) {
                p->lowPassState[0] = mix.state(0);
                p->lowPassState[1] = mix.state(1);
            }
        });
    RunJobs(jobs, unsigned(parts));
    const float peak = *std::max_element(peaks.begin(), peaks.end());
    p->gain = peak > 0.0f ? s.master.level / peak : 0.0f;
    clip->source = std::make_shared<ScoreSource>(std::move(p));
    return clip;
}

}  // namespace engine::synth
