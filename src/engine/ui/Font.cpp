/*
 * Reads TrueType fonts and turns them into glyph atlases. Get loads a style's file once, FaceFor
 * picks a size and bakes it on first use, and Pixels bakes again when an atlas has released its
 * pixels. Decode turns text into code points that index a face's glyph table. The fonts are static
 * and their list of faces is sized once at load, so pointers to faces stay valid. A font that
 * cannot be read has no faces, and FaceFor then returns null.
 */
#include "engine/ui/Font.h"

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/app/Application.h"
#include "engine/core/Debug.h"

namespace engine {
namespace {
constexpr int kSizes[] = {20, 32, 48, 72, 108};
constexpr int kFirst = 32, kCount = 224;  // ASCII and Latin-1

// The glyphs go into the narrowest atlas whose square holds them, cut to the rows they fill.
bool Bake(const std::vector<unsigned char>& ttf, int px, Font::Face& face) {
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) return false;
    float scale = stbtt_ScaleForPixelHeight(&info, float(px));
    int asc, desc, gap;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    // Sizes 20 and 32 are rendered at double resolution both ways for smoother edges, at four
    // times the atlas area. The padding keeps filtering from picking up a neighbouring glyph.
    const int over = px <= 32 ? 2 : 1, padding = 1;
    std::vector<stbtt_packedchar> chars(kCount);
    std::vector<stbrp_rect> rects(kCount);
    stbtt_pack_range range{};
    range.font_size = float(px);
    range.first_unicode_codepoint_in_range = kFirst;
    range.num_chars = kCount;
    range.chardata_for_range = chars.data();
    for (int w = 128; w <= 4096; w *= 2) {
        stbtt_pack_context pc;
        // With null pixels this pass just works out places; the bitmap is allocated once the
        // height is known.
        if (!stbtt_PackBegin(&pc, nullptr, w, w, 0, padding, nullptr)) return false;
        stbtt_PackSetOversampling(&pc, unsigned(over), unsigned(over));
        int n = stbtt_PackFontRangesGatherRects(&pc, &info, &range, 1, rects.data());
        stbtt_PackFontRangesPackRects(&pc, rects.data(), n);
        int h = 0;
        bool all = true;
        for (int i = 0; i < n && all; ++i) {
            all = rects[size_t(i)].was_packed != 0;  // else its place is a marker far outside
            if (all) h = std::max(h, int(rects[size_t(i)].y) + int(rects[size_t(i)].h));
        }
        if (!all) {
            stbtt_PackEnd(&pc);
            continue;
        }
        // Rectangles carry their padding on the left and top, so the lowest row needs its own
        // below. The packer leaves that margin free, so h stays within w.
        h += padding;
        std::vector<unsigned char> bitmap(size_t(w) * size_t(h), 0);
        // The row stride was set to w by PackBegin, so just the buffer and the height change here.
        pc.pixels = bitmap.data();
        pc.height = h;
        bool ok = stbtt_PackFontRangesRenderIntoRects(&pc, &info, &range, 1, rects.data()) != 0;
        stbtt_PackEnd(&pc);
        if (!ok) return false;
        face.pixelSize = px;
        face.ascent = asc * scale;
        face.descent = desc * scale;
        face.lineGap = gap * scale;
        if (!face.atlas) face.atlas = std::make_shared<Texture2D>();
        Texture2D& atlas = *face.atlas;
        atlas.width = w;
        atlas.height = h;
        atlas.format = Texture2D::Format::Alpha8;
        atlas.pixels = std::move(bitmap);
        atlas.wrapMode = WrapMode::Clamp;
        atlas.readable = false;
        atlas.name = "FontAtlas" + std::to_string(px);
        // The table has 256 entries so that a code point is its own index. Those below 32 keep a
        // zero advance, which makes Face::glyph fall back to '?'.
        face.glyphs.assign(256, Font::Glyph{0, 0, 0, 0, 0, 0, 0, 0, 0});
        for (int i = 0; i < kCount; ++i) {
            const auto& c = chars[size_t(i)];
            // stb measures y downwards from the baseline, so top and bottom swap and change sign:
            // yoff -15 and yoff2 3 become y0 -3 and y1 15. The uv is not flipped, so t0 belongs to
            // y1, the upper edge.
            face.glyphs[size_t(kFirst + i)] = {c.xoff, -c.yoff2, c.xoff2, -c.yoff, c.x0 / float(w), c.y0 / float(h),
                                               c.x1 / float(w), c.y1 / float(h), c.xadvance};
        }
        return true;
    }
    return false;
}
}  // namespace

std::string Font::Path(Style style) {
    const char* file = style == Style::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    // The game's own data first (an installed copy links Debian's fonts there), then the system's.
    std::error_code ec;
    if (const std::string& own = Application::resourcePath(); !own.empty()) {
        std::string path = own + "/fonts/" + file;
        if (std::filesystem::exists(path, ec)) return path;
    }
    return std::string("/usr/share/fonts/truetype/dejavu/") + file;
}

Font* Font::Get(Style style) {
    static Font fonts[2];
    static bool tried[2] = {false, false};
    int i = style == Style::Bold ? 1 : 0;
    if (!tried[i]) {
        // Set before loading, so a missing font is logged once and not read again on every call.
        tried[i] = true;
        std::ifstream in(Path(style), std::ios::binary);
        std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        stbtt_fontinfo info;
        if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
            fonts[i].error_ = "cannot read the font " + Path(style);
            Debug::LogError(fonts[i].error_);
        } else {
            Debug::Log("font: " + Path(style));
            // The bytes must be kept: sizes are baked from them later, on demand.
            fonts[i].ttf_ = std::move(ttf);
            fonts[i].faces_.resize(std::size(kSizes));
        }
    }
    return &fonts[i];
}

const Font::Face* Font::FaceFor(float pixels) const {
    if (faces_.empty()) return nullptr;
    // Takes the first size that is at least 95% of the request. For 50 pixels the bound is 47.5,
    // so 48 serves, slightly enlarged; for 52 it is 49.4, so 72 is used; 200 ends at 108.
    size_t k = 0;
    while (k + 1 < std::size(kSizes) && float(kSizes[k]) < pixels * 0.95f) ++k;
    // A size that does not bake (it cannot fail for a font that loaded) falls to a smaller one.
    for (size_t j = k + 1; j-- > 0;) {
        Face& f = faces_[j];
        // Bake sets pixelSize after rendering has succeeded, so a size that failed still reads 0.
        if (f.pixelSize == 0 && !Bake(ttf_, kSizes[j], f)) continue;
        return &f;
    }
    return nullptr;
}

const Texture2D& Font::Pixels(const Face& face) const {
    Texture2D& atlas = *face.atlas;
    if (atlas.released()) {
        // The same bake gives the same atlas; the renderer's copy stays as it is.
        Face again;
        again.atlas = std::make_shared<Texture2D>();
        Bake(ttf_, face.pixelSize, again);
        atlas.RestorePixels(std::move(again.atlas->pixels));
    }
    return atlas;
}

std::vector<unsigned> Font::Decode(std::string_view s) {
    std::vector<unsigned> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        unsigned cp;
        int len;
        // The lead byte gives the length and the top bits. For C3 A9, C3 & 1F is 3, and 3 << 6 |
        // 29 gives E9, an accented e.
        if (c < 0x80) cp = c, len = 1;
        else if ((c >> 5) == 6) cp = c & 0x1f, len = 2;
        else if ((c >> 4) == 14) cp = c & 0x0f, len = 3;
        else if ((c >> 3) == 30) cp = c & 0x07, len = 4;
        else {
            // A byte that cannot start a character moves on by one, so the loop keeps advancing.
            out.push_back('?');
            ++i;
            continue;
        }
        // A sequence cut off by the end of the string uses just the bytes that are there.
        for (int k = 1; k < len && i + size_t(k) < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3f);
        i += size_t(len);
        out.push_back(cp < 256 ? cp : '?');
    }
    return out;
}

}  // namespace engine
