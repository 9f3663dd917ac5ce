#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

// DejaVu Sans (regular and bold) baked into coverage atlases at a few pixel sizes, each size
// on its first use.
class Font {
public:
    enum class Style { Normal, Bold };
    struct Glyph {
        float x0, y0, x1, y1;  // quad relative to the pen, pixels, y up
        float s0, t0, s1, t1;  // atlas uv
        float advance;
    };
    struct Face {
        int pixelSize = 0;
        float ascent = 0, descent = 0, lineGap = 0;  // pixels; descent is negative
        // Single-channel coverage. Not readable: the renderer frees its pixels once uploaded
        // (Pixels() brings them back for code that paints with the glyphs).
        std::shared_ptr<Texture2D> atlas;
        std::vector<Glyph> glyphs;  // by code point, 0..255
        const Glyph& glyph(unsigned cp) const { return glyphs[cp < glyphs.size() && glyphs[cp].advance > 0 ? cp : '?']; }
    };

    static Font* Get(Style style);
    bool loaded() const { return !ttf_.empty(); }
    const std::string& error() const { return error_; }
    // The baked face to draw text of this many pixels (the next larger, else the largest).
    const Face* FaceFor(float pixels) const;
    // The face's atlas with its pixels in memory (baked again if the renderer freed them).
    const Texture2D& Pixels(const Face& face) const;

    static std::string Path(Style style);
    // UTF-8 to code points (Latin-1 range kept, others become '?').
    static std::vector<unsigned> Decode(std::string_view s);

private:
    std::vector<unsigned char> ttf_;
    mutable std::vector<Face> faces_;  // one a size; pixelSize 0 until baked
    std::string error_;
};

}  // namespace engine
