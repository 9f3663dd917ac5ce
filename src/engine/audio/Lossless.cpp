/*
 * Packs 16-bit audio into independent blocks of up to 4096 frames and unpacks them again as a clip
 * plays. Compress gathers the samples and has EncodeChannel write each channel of a block in turn
 * through a BitWriter; the finished bytes and block offsets then sit behind a CodedSource and are
 * no longer changed. Opening that source gives a CodedStream, which decodes a block at a time with
 * DecodeBlock and hands out frames from its own buffer. Encoder and decoder must agree bit for bit
 * on block size, header, predictor and residual code, so a change to one needs the same change in
 * the other.
 */
#include "engine/audio/Lossless.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

namespace {

constexpr int kBlockFrames = 4096;
// One past the predictor orders 0 to 3, so a mode is either an order or raw and fits the header's
// 3 bits.
constexpr std::uint32_t kRaw = 4;  // a block mode: samples as they are, when coding would not pay

struct Coded {
    int channels = 1, frames = 0;
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint32_t> blockAt;  // each block starts on a byte
};

class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    // v must have no bits set above `bits`: it is not masked, and stray ones would corrupt the
    // next value. Fewer than 32 bits are pending between calls, so 32 more fit in the 64-bit
    // accumulator.
    void Put(std::uint32_t v, int bits) {  // bits <= 32, lowest first
        acc_ |= std::uint64_t(v) << n_;
        n_ += bits;
        if (n_ >= 32) {
            const std::uint32_t word = std::uint32_t(acc_);
            out_.insert(out_.end(), {std::uint8_t(word), std::uint8_t(word >> 8), std::uint8_t(word >> 16), std::uint8_t(word >> 24)});
            acc_ >>= 32;
            n_ -= 32;
        }
    }
    void Unary(std::uint32_t q) {  // q zeros, then a one
        for (; q >= 32; q -= 32) Put(0, 32);
        Put(1u << q, int(q) + 1);
    }
    // Pads the last byte with zeros. The count can end below zero, hence the reset.
    void Flush() {
        for (; n_ > 0; n_ -= 8, acc_ >>= 8) out_.push_back(std::uint8_t(acc_));
        acc_ = 0;
        n_ = 0;
    }

private:
    std::vector<std::uint8_t>& out_;
    std::uint64_t acc_ = 0;
    int n_ = 0;
};

class BitReader {
public:
    BitReader(const std::uint8_t* p, const std::uint8_t* end) : p_(p), end_(end) {}
    std::uint32_t Get(int bits) {  // bits <= 32
        // A Rice parameter of 0 has no low bits to read.
        if (bits == 0) return 0;
        if (n_ < bits) Fill();
        const std::uint32_t v = std::uint32_t(acc_ & ((std::uint64_t(1) << bits) - 1));
        acc_ >>= bits;
        n_ -= bits;
        return v;
    }
    std::uint32_t Unary() {
        std::uint32_t q = 0;
        for (;;) {
            if (n_ == 0) Fill();
            if (acc_ == 0) {  // every bit held is a zero
                // Without this stop, the zeros Fill supplies past the end would keep the loop
                // running forever.
                if (p_ >= end_) return q;
                q += std::uint32_t(n_);
                n_ = 0;
                continue;
            }
            const int z = __builtin_ctzll(acc_);
            q += std::uint32_t(z);
            acc_ >>= z + 1;
            n_ -= z + 1;
            return q;
        }
    }

private:
    void Fill() {
        // Tops up to at least 49 bits, enough for a 32-bit Get; past the end it feeds zeros
        // instead of reading on.
        while (n_ <= 48) {
            acc_ |= std::uint64_t(p_ < end_ ? *p_++ : 0) << n_;
            n_ += 8;
        }
    }
    const std::uint8_t* p_;
    const std::uint8_t* end_;
    std::uint64_t acc_ = 0;
    int n_ = 0;
};

// Fixed polynomial predictors of order 0 to 3 from the block's earlier samples.
std::int32_t Predict(const std::int32_t* x, int i, std::uint32_t order) {
    // Reads `order` samples back, so i must be at least order. After 10, 13, 16, order 2 predicts
    // 2 * 16 - 13 = 19.
    switch (order) {
        case 1: return x[i - 1];
        case 2: return 2 * x[i - 1] - x[i - 2];
        case 3: return 3 * x[i - 1] - 3 * x[i - 2] + x[i - 3];
        default: return 0;
    }
}

// Folds signs so small residuals of either sign get small codes: 0, -1, 1, -2 become 0, 1, 2, 3.
std::uint32_t ZigZag(std::int32_t r) { return r >= 0 ? std::uint32_t(r) << 1 : (std::uint32_t(-(r + 1)) << 1) | 1u; }
std::int32_t UnZigZag(std::uint32_t u) { return (u & 1u) ? -std::int32_t(u >> 1) - 1 : std::int32_t(u >> 1); }

void EncodeChannel(BitWriter& w, const std::int32_t* x, int m) {
    // The predictor that leaves the smallest residuals, then the Rice parameter by the log2 of
    // their mean and its neighbours, costed exactly; raw when that is cheaper still.
    std::vector<std::uint32_t> u(static_cast<std::size_t>(m));
    std::uint32_t order = 0;
    std::uint64_t bestSum = ~std::uint64_t(0);
    // A short last block tries only the orders it has samples for; with one frame that is order 0
    // alone.
    for (std::uint32_t o = 0; o <= 3 && int(o) < m; ++o) {
        std::uint64_t sum = 0;
        for (int i = int(o); i < m; ++i) sum += ZigZag(x[i] - Predict(x, i, o));
        if (sum < bestSum) {
            bestSum = sum;
            order = o;
        }
    }
    for (int i = int(order); i < m; ++i) u[std::size_t(i)] = ZigZag(x[i] - Predict(x, i, order));
    const std::uint64_t mean = bestSum / std::uint64_t(std::max(1, m - int(order)));
    // Floor of the mean's log2: a mean of 20 gives 4, so parameters 3, 4 and 5 are costed below.
    std::uint32_t k0 = 0;
    while (k0 < 23 && (std::uint64_t(1) << (k0 + 1)) <= mean) ++k0;
    std::uint32_t bestMode = kRaw, bestK = 0;
    std::uint64_t bestCost = std::uint64_t(m) * 16;
    for (std::uint32_t k = k0 > 0 ? k0 - 1 : 0; k <= k0 + 1 && k < 24; ++k) {
        // Bits for the leading samples stored whole, then per residual the zeros, the one and k
        // low bits. The 8-bit header is left out because raw pays it too.
        std::uint64_t cost = 16u * order;
        for (int i = int(order); i < m; ++i) cost += (u[std::size_t(i)] >> k) + 1 + k;
        if (cost < bestCost) {
            bestCost = cost;
            bestMode = order;
            bestK = k;
        }
    }
    w.Put(bestMode, 3);
    w.Put(bestK, 5);
    if (bestMode == kRaw) {
        for (int i = 0; i < m; ++i) w.Put(std::uint16_t(x[i]), 16);
        return;
    }
    // The first samples have no history to predict from, so they are stored whole; the cast keeps
    // a negative one within 16 bits.
    for (int i = 0; i < int(bestMode); ++i) w.Put(std::uint16_t(x[i]), 16);
    const std::uint32_t mask = (1u << bestK) - 1;
    for (int i = int(bestMode); i < m; ++i) {
        const std::uint32_t v = u[std::size_t(i)], q = v >> bestK;
        if (q + 1 + bestK <= 32) {
            // With k = 2, v = 13 gives q = 3 and a rest of 1: the code is 8 + 16 = 24 in 6 bits.
            // The decoder counts 3 zeros, reads 1 and rebuilds 3 * 4 + 1 = 13, a residual of -7.
            const std::uint64_t code = (std::uint64_t(1) << q) | (std::uint64_t(v & mask) << (q + 1));
            w.Put(std::uint32_t(code), int(q + 1 + bestK));  // the unary part, then the rest
        } else {
            w.Unary(q);
            if (bestK) w.Put(v & mask, int(bestK));
        }
    }
}

void DecodeBlock(const Coded& c, int block, std::int32_t* x, std::int16_t* out) {
    const int first = block * kBlockFrames, m = std::min(kBlockFrames, c.frames - first);
    const std::uint8_t* begin = c.bytes.data() + c.blockAt[std::size_t(block)];
    const std::uint8_t* end = std::size_t(block + 1) < c.blockAt.size() ? c.bytes.data() + c.blockAt[std::size_t(block) + 1]
                                                                      : c.bytes.data() + c.bytes.size();
    BitReader r(begin, end);
    // Channels follow each other with no byte alignment between them, so they must be decoded in
    // order, even to reach the last one.
    for (int ch = 0; ch < c.channels; ++ch) {
        const std::uint32_t mode = r.Get(3), k = r.Get(5);
        if (mode == kRaw) {
            for (int i = 0; i < m; ++i) x[i] = std::int16_t(r.Get(16));
        } else {
            for (int i = 0; i < int(mode) && i < m; ++i) x[i] = std::int16_t(r.Get(16));
            for (int i = int(mode); i < m; ++i) {
                const std::uint32_t q = r.Unary();
                x[i] = Predict(x, i, mode) + UnZigZag((q << k) | r.Get(int(k)));
            }
        }
        for (int i = 0; i < m; ++i) out[std::size_t(i) * std::size_t(c.channels) + std::size_t(ch)] = std::int16_t(x[i]);
    }
}

class CodedStream final : public ClipStream {
public:
    CodedStream(std::shared_ptr<const Coded> c, int frame)
        : c_(std::move(c)),
          block_(frame / kBlockFrames),
          buf_(std::size_t(kBlockFrames) * std::size_t(c_->channels)),
          work_(std::size_t(kBlockFrames)) {
        Decode();
        // Must follow Decode, which resets at_. Frame 9000 lies in block 2, which starts at 8192,
        // so reading begins 808 frames in.
        at_ = frame - block_ * kBlockFrames;
    }
    void Read(std::int16_t* out, int frames) override {
        const std::size_t ch = std::size_t(c_->channels);
        while (frames > 0) {
            if (at_ == have_) {
                // Wraps to the first block after the last. With 10000 frames, block 3 would start
                // at 12288, so block 0 follows block 2.
                block_ = (block_ + 1) * kBlockFrames < c_->frames ? block_ + 1 : 0;
                Decode();
            }
            const int n = std::min(frames, have_ - at_);
            std::copy_n(buf_.data() + std::size_t(at_) * ch, std::size_t(n) * ch, out);
            out += std::size_t(n) * ch;
            at_ += n;
            frames -= n;
        }
    }

private:
    void Decode() {
        DecodeBlock(*c_, block_, work_.data(), buf_.data());
        have_ = std::min(kBlockFrames, c_->frames - block_ * kBlockFrames);
        at_ = 0;
    }
    // Declared before buf_, whose size is taken from it during construction. Sharing it keeps the
    // coded bytes alive for as long as a stream plays.
    std::shared_ptr<const Coded> c_;
    int block_, at_ = 0, have_ = 0;
    std::vector<std::int16_t> buf_;
    std::vector<std::int32_t> work_;
};

class CodedSource final : public ClipSource {
public:
    explicit CodedSource(std::shared_ptr<const Coded> c) : c_(std::move(c)) {}
    std::unique_ptr<ClipStream> Open(int frame) const override {
        // The clamp needs at least one frame, which holds because Compress makes no source for an
        // empty clip.
        return std::make_unique<CodedStream>(c_, std::clamp(frame, 0, c_->frames - 1));
    }

private:
    std::shared_ptr<const Coded> c_;
};

}  // namespace

ClipRef Compress(const AudioClip& clip) {
    auto out = std::make_shared<AudioClip>();
    out->name = clip.name;
    out->frequency = clip.frequency;
    out->channels = std::max(1, clip.channels);
    // The 16-bit samples, without a copy of a clip that has them already.
    AudioClip whole;
    if (clip.streamed()) {
        whole = clip.Whole();
    } else if (!clip.packed()) {
        whole.pcm.resize(clip.samples.size());
        std::transform(clip.samples.begin(), clip.samples.end(), whole.pcm.begin(), ToPcm16);
    }
    const std::vector<std::int16_t>& pcm = clip.packed() ? clip.pcm : whole.pcm;
    auto c = std::make_shared<Coded>();
    c->channels = out->channels;
    // Whole frames only; leftover samples that do not fill a frame are dropped.
    c->frames = int(pcm.size() / std::size_t(c->channels));
    out->streamFrames = c->frames;
    if (c->frames == 0) return out;  // nothing to play; an empty clip is never opened
    c->bytes.reserve(pcm.size());  // about half of the samples' bytes
    BitWriter w(c->bytes);
    std::int32_t x[kBlockFrames];
    for (int first = 0; first < c->frames; first += kBlockFrames) {
        const int m = std::min(kBlockFrames, c->frames - first);
        // A valid start only because the Flush after each block has written out its pending bits.
        c->blockAt.push_back(std::uint32_t(c->bytes.size()));
        for (int ch = 0; ch < c->channels; ++ch) {
            for (int i = 0; i < m; ++i) x[i] = pcm[std::size_t(first + i) * std::size_t(c->channels) + std::size_t(ch)];
            EncodeChannel(w, x, m);
        }
        w.Flush();
    }
    c->bytes.shrink_to_fit();
    out->source = std::make_shared<CodedSource>(std::move(c));
    return out;
}

}  // namespace engine
