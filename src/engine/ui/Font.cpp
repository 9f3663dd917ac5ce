#include "engine/ui/Font.h"

#include <stb/stb_truetype.h>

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

bool Bake(const std::vector<unsigned char>& ttf, int px, Font::Face& face) {
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) return false;
    float scale = stbtt_ScaleForPixelHeight(&info, float(px));
    int asc, desc, gap;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    face.pixelSize = px;
    face.ascent = asc * scale;
    face.descent = desc * scale;
    face.lineGap = gap * scale;
    int over = px <= 32 ? 2 : 1;
    std::vector<stbtt_packedchar> chars(kCount);
    for (int side = 256; side <= 4096; side *= 2) {
        int w = side, h = side / 2;
        std::vector<unsigned char> bitmap(size_t(w) * size_t(h));
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, bitmap.data(), w, h, 0, 1, nullptr)) return false;
        stbtt_PackSetOversampling(&pc, over, over);
        bool ok = stbtt_PackFontRange(&pc, ttf.data(), 0, float(px), kFirst, kCount, chars.data()) != 0;
        stbtt_PackEnd(&pc);
        if (!ok) continue;
        face.atlas = std::make_shared<Texture2D>(w, h, Texture2D::Format::Alpha8);
        face.atlas->pixels = std::move(bitmap);
        face.atlas->wrapMode = WrapMode::Clamp;
        face.atlas->name = "FontAtlas" + std::to_string(px);
        face.glyphs.assign(256, Font::Glyph{0, 0, 0, 0, 0, 0, 0, 0, 0});
        for (int i = 0; i < kCount; ++i) {
            const auto& c = chars[size_t(i)];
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
        tried[i] = true;
        std::ifstream in(Path(style), std::ios::binary);
        std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (ttf.empty()) {
            fonts[i].error_ = "cannot read the font " + Path(style);
            Debug::LogError(fonts[i].error_);
        } else {
            Debug::Log("font: " + Path(style));
            for (int px : kSizes) {
                Face f;
                if (Bake(ttf, px, f)) fonts[i].faces_.push_back(std::move(f));
            }
        }
    }
    return &fonts[i];
}

const Font::Face* Font::FaceFor(float pixels) const {
    if (faces_.empty()) return nullptr;
    for (auto& f : faces_)
        if (float(f.pixelSize) >= pixels * 0.95f) return &f;
    return &faces_.back();
}

std::vector<unsigned> Font::Decode(std::string_view s) {
    std::vector<unsigned> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        unsigned cp;
        int len;
        if (c < 0x80) cp = c, len = 1;
        else if ((c >> 5) == 6) cp = c & 0x1f, len = 2;
        else if ((c >> 4) == 14) cp = c & 0x0f, len = 3;
        else if ((c >> 3) == 30) cp = c & 0x07, len = 4;
        else {
            out.push_back('?');
            ++i;
            continue;
        }
        for (int k = 1; k < len && i + size_t(k) < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3f);
        i += size_t(len);
        out.push_back(cp < 256 ? cp : '?');
    }
    return out;
}

}  // namespace engine
