/*
 * Converts clips between float and 16-bit samples, reads and writes WAV data, and changes sample
 * rates. A clip holds its samples as floats in samples, as 16-bit values in pcm, or behind a
 * source that is read on demand; Pack and Unpack move between the first two, and Whole brings the
 * third into memory. Loading runs from file bytes through DecodeWav to floats, then through
 * Resample if a rate was asked for. Loading and saving report failure by returning false with a
 * message in error.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/data/FileIO.h"

namespace engine {

float AudioClip::length() const {
    // A clip without a rate has length 0 instead of a division by zero; 96000 frames at 48000 Hz
    // give 2 seconds.
    if (frequency <= 0 || channels <= 0) return 0.0f;
    return float(double(frameCount()) / double(frequency));
}

std::int16_t ToPcm16(float v) {
    // lround has no defined result for NaN or infinity, so both become silence.
    if (!std::isfinite(v)) v = 0.0f;
    // The range is lopsided: -1.0 gives -32768 exactly, while 1.0 would give 32768 and is held at
    // 32767. 0.5 gives 16384.
    return std::int16_t(std::clamp(std::lround(v * 32768.0f), -32768L, 32767L));
}

void AudioClip::Pack() {
    // Also covers a clip that is already packed: going on would shrink its pcm to nothing.
    if (samples.empty()) return;
    pcm.resize(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) pcm[i] = ToPcm16(samples[i]);
    std::vector<float>().swap(samples);  // give the memory back, not just the size
}

void AudioClip::Unpack() {
    if (!samples.empty() || pcm.empty()) return;
    samples.resize(pcm.size());
    // Dividing by the same 32768 is exact in a float, so packing again returns the same 16-bit
    // values.
    for (std::size_t i = 0; i < pcm.size(); ++i) samples[i] = float(pcm[i]) / 32768.0f;
    std::vector<std::int16_t>().swap(pcm);
}

AudioClip AudioClip::Whole() const {
    AudioClip c;
    c.name = name;
    c.frequency = frequency;
    c.channels = channels;
    if (!source) {
        c.samples = samples;
        c.pcm = pcm;
        // Packs the copy if it came as floats and does nothing if it was packed, so the result is
        // 16-bit either way.
        c.Pack();
        return c;
    }
    // The buffer is sized in samples over all channels, while Read is given a count of frames. It
    // starts zeroed, so whatever Read does not fill stays silent.
    c.pcm.resize(sampleCount());
    if (streamFrames > 0) source->Open(0)->Read(c.pcm.data(), streamFrames);
    return c;
}

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr size_t kMaxWavBytes = 64u << 20;  // minutes of audio; a spoken line is a few hundred KB
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Built byte by byte, so it needs no alignment and does not depend on the processor's byte order:
// 78 56 34 12 gives 0x12345678.
std::uint32_t U32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t U16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }

void Put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& s, std::uint16_t v) {
    s.push_back(char(v & 0xFF));
    s.push_back(char(v >> 8));
}

// Reads bits / 8 bytes at p and relies on DecodeWav having checked the pair of format and bits: a
// float that is not 32-bit is taken as 64-bit, and the default case is 32-bit integer.
float DecodeSample(const unsigned char* p, std::uint16_t format, int bits) {
    if (format == kFormatFloat) {
        if (bits == 32) {
            float f;
            std::uint32_t u = U32(p);
            std::memcpy(&f, &u, 4);
            return f;
        }
        std::uint64_t u = std::uint64_t(U32(p)) | std::uint64_t(U32(p + 4)) << 32;
        double d;
        std::memcpy(&d, &u, 8);
        return float(d);
    }
    switch (bits) {
        case 8: return (float(p[0]) - 128.0f) / 128.0f;  // 8-bit WAV is unsigned
        case 16: return float(std::int16_t(U16(p))) / 32768.0f;
        case 24: {
            // The three bytes go into the top of the word so that the shift down carries the sign:
            // FF FF FF becomes 0xFFFFFF00 and then -1.
            std::int32_t v = std::int32_t(std::uint32_t(p[0]) << 8 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 24) >> 8;
            return float(v) / 8388608.0f;
        }
        default: return float(double(std::int32_t(U32(p))) / 2147483648.0);
    }
}

}  // namespace

// Collects the format and the place of the samples in one walk over the chunks, then decodes, so
// the two chunks may come in either order and unknown ones are skipped. The clip is not touched
// until the checks on the header have passed, and its name is left alone.
bool DecodeWav(const std::vector<unsigned char>& b, AudioClip& out, std::string& error) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    bool haveFmt = false;
    std::uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    std::uint32_t rate = 0;
    const unsigned char* data = nullptr;
    std::size_t dataSize = 0;

    std::size_t pos = 12;
    // A chunk needs its 8-byte header in full; this also keeps avail below from going negative.
    while (pos + 8 <= b.size()) {
        const unsigned char* chunk = b.data() + pos;
        std::size_t size = U32(chunk + 4);
        std::size_t bodyAt = pos + 8;
        std::size_t avail = b.size() - bodyAt;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || size > avail) {
                error = "bad fmt chunk";
                return false;
            }
            const unsigned char* f = b.data() + bodyAt;
            format = U16(f);
            channels = U16(f + 2);
            rate = U32(f + 4);
            blockAlign = U16(f + 12);
            bits = U16(f + 14);
            // The sub-format sits at bytes 24 and 25, so the chunk must hold at least 26.
            if (format == kFormatExtensible && size >= 26) format = U16(f + 24);  // sub-format GUID's first two bytes
            haveFmt = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = b.data() + bodyAt;
            dataSize = std::min(size, avail);  // tolerate a truncated last chunk (streamed writers)
        }
        // Chunks are padded to an even length: one of 5 bytes at position 12 puts the next at 12 +
        // 8 + 5 + 1 = 26.
        pos = bodyAt + size + (size & 1);
        if (size > avail) break;
    }
    if (!haveFmt) {
        error = "no fmt chunk";
        return false;
    }
    if (!data) {
        error = "no data chunk";
        return false;
    }
    bool okPcm = format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    bool okFloat = format == kFormatFloat && (bits == 32 || bits == 64);
    if (!okPcm && !okFloat) {
        error = "unsupported sample format " + std::to_string(format) + " with " + std::to_string(bits) + " bits";
        return false;
    }
    if (channels == 0 || rate == 0) {
        error = "zero channels or sample rate";
        return false;
    }
    int bytesPer = bits / 8;
    if (blockAlign < channels * bytesPer) blockAlign = std::uint16_t(channels * bytesPer);

    std::size_t frames = dataSize / blockAlign;
    out.frequency = int(rate);
    out.channels = channels;
    // Clears old 16-bit samples from a reused clip, which would otherwise hold two different
    // sounds.
    out.pcm.clear();
    out.samples.resize(frames * channels);
    for (std::size_t i = 0; i < frames; ++i) {
        // Steps by the frame size and not by the samples' own size, so padding at the end of a
        // frame is passed over.
        const unsigned char* frame = data + i * blockAlign;
        for (int c = 0; c < channels; ++c) {
            float v = DecodeSample(frame + c * bytesPer, format, bits);
            // Float files can carry NaN, which clamp would let through.
            if (!std::isfinite(v)) v = 0.0f;
            out.samples[i * channels + c] = std::clamp(v, -1.0f, 1.0f);
        }
    }
    return true;
}

// A rate of 0 keeps the file's own.
bool LoadWav(const std::string& path, AudioClip& out, std::string& error) { return LoadWav(path, out, error, 0); }

bool LoadWav(const std::string& path, AudioClip& out, std::string& error, int resampleTo) {
    // Cached voices live in the data folder: a FIFO or a device there must not hang or flood us.
    std::string text;
    if (!ReadFile(path, text, error, kMaxWavBytes)) {
        error = "cannot read " + path + ": " + error;
        return false;
    }
    std::vector<unsigned char> bytes(text.begin(), text.end());
    // Decoded into a local clip, so the caller's clip keeps its content when loading fails.
    AudioClip clip;
    if (!DecodeWav(bytes, clip, error)) {
        error = path + ": " + error;
        return false;
    }
    if (resampleTo > 0) Resample(clip, resampleTo);
    if (clip.name.empty()) {
        auto slash = path.find_last_of('/');
        std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
        // Only the last extension is cut: "voices/a.b.wav" is named "a.b".
        auto dot = base.find_last_of('.');
        clip.name = dot == std::string::npos ? base : base.substr(0, dot);
    }
    out = std::move(clip);
    return true;
}

bool SaveWav(const std::string& path, const AudioClip& clip, std::string& error, bool asFloat) {
    // Whole returns a copy with its samples in memory, and the second call writes that.
    if (clip.streamed()) return SaveWav(path, clip.Whole(), error, asFloat);
    if (clip.channels <= 0 || clip.frequency <= 0) {
        error = "clip has no channels or rate";
        return false;
    }
    const std::uint16_t bits = asFloat ? 32 : 16;
    const std::uint16_t block = std::uint16_t(clip.channels * bits / 8);
    const std::uint32_t dataBytes = std::uint32_t(clip.frameCount()) * block;

    std::string s;
    s.reserve(44 + dataBytes);
    s += "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the fmt chunk and 8 for
    // the data header make 36. 100 stereo 16-bit frames are 400 bytes, so 436 is written in a file
    // of 444.
    Put32(s, 36 + dataBytes);
    s += "WAVEfmt ";
    Put32(s, 16);
    Put16(s, asFloat ? kFormatFloat : kFormatPcm);
    Put16(s, std::uint16_t(clip.channels));
    Put32(s, std::uint32_t(clip.frequency));
    // Bytes a second: 48000 Hz in 16-bit stereo gives 48000 * 4 = 192000.
    Put32(s, std::uint32_t(clip.frequency) * block);
    Put16(s, block);
    Put16(s, bits);
    s += "data";
    Put32(s, dataBytes);
    const std::size_t n = std::size_t(clip.frameCount()) * clip.channels;
    for (std::size_t i = 0; i < n; ++i) {
        float v = clip.sample(i);
        if (!std::isfinite(v)) v = 0.0f;
        v = std::clamp(v, -1.0f, 1.0f);
        if (asFloat) {
            std::uint32_t u;
            std::memcpy(&u, &v, 4);
            Put32(s, u);
        } else {
            // The cast keeps the bit pattern, so -1 is stored as FF FF.
            Put16(s, std::uint16_t(ToPcm16(v)));
        }
    }
    // Opening empties an existing file, so it comes after the clip's checks; a clip without
    // channels or rate leaves the old file as it was.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    f.write(s.data(), std::streamsize(s.size()));
    if (!f) {
        error = "write failed: " + path;
        return false;
    }
    return true;
}

// Changes the rate in place by linear interpolation between neighbouring frames, each channel on
// its own, and leaves the playing time about the same. Rates of 0 or below, or the rate the clip
// already has, change nothing.
void Resample(AudioClip& clip, int newFrequency) {
    if (newFrequency <= 0 || clip.frequency <= 0 || newFrequency == clip.frequency || clip.channels <= 0) return;
    if (clip.streamed()) clip = clip.Whole();  // its samples, to work on
    // Remembered because the work is done on floats; a packed clip is packed again at the end.
    const bool wasPacked = clip.packed();
    clip.Unpack();
    const int ch = clip.channels;
    const std::size_t inFrames = std::size_t(clip.frameCount());
    if (inFrames == 0) {
        clip.frequency = newFrequency;
        return;
    }
    // Input frames per output frame. From 22050 to 44100 Hz it is 0.5, so 100 frames become 200.
    const double step = double(clip.frequency) / double(newFrequency);
    const std::size_t outFrames = std::size_t(std::llround(double(inFrames) / step));
    std::vector<float> out(outFrames * ch);
    for (std::size_t i = 0; i < outFrames; ++i) {
        double src = double(i) * step;
        std::size_t i0 = std::min(std::size_t(src), inFrames - 1);
        // The last frame has no neighbour and is held: output 199 of those 200 reads from 99.5,
        // where i0 and i1 are both 99.
        std::size_t i1 = std::min(i0 + 1, inFrames - 1);
        float t = float(src - double(i0));
        for (int c = 0; c < ch; ++c) {
            float a = clip.samples[i0 * ch + c], b = clip.samples[i1 * ch + c];
            out[i * ch + c] = a + (b - a) * t;
        }
    }
    clip.samples = std::move(out);
    clip.frequency = newFrequency;
    if (wasPacked) clip.Pack();
}

}  // namespace engine
