#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

// DejaVu Sans (regular and bold) baked into coverage atlases at a few pixel sizes.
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
        std::shared_ptr<Texture2D> atlas;
        std::vector<Glyph> glyphs;  // by code point, 0..255
        const Glyph& glyph(unsigned cp) const { return glyphs[cp < glyphs.size() && glyphs[cp].advance > 0 ? cp : '?']; }
    };

    static Font* Get(Style style);
    bool loaded() const { return !faces_.empty(); }
    const std::string& error() const { return error_; }
    // The baked face to draw text of this many pixels (the next larger, else the largest).
    const Face* FaceFor(float pixels) const;

    static std::string Path(Style style);
    // UTF-8 to code points (Latin-1 range kept, others become '?').
    static std::vector<unsigned> Decode(std::string_view s);

private:
    std::vector<Face> faces_;
    std::string error_;
};

}  // namespace engine
