/*
 * Builds the triangles of the UI. Image and Text fill a UIMesh in their local space, and
 * UIDrawList::Append transforms and tints it into one shared vertex list, split into batches by
 * texture. Image::IsFilledAt repeats the fill geometry of Image::Populate for single points, so
 * the two must change together. Text::Populate places the lines that Text::Layout breaks, and both
 * must get the same pixels per unit so that they choose the same font face.
 */
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace engine {

void UIDrawList::Append(const UIMesh& m, const glm::mat3& M, Color tint) {
    if (m.vertices.empty()) return;
    int first = int(vertices.size());
    for (const UIVertex& v : m.vertices) {
        // The third component of 1 lets the matrix's translation apply.
        Vector3 p = M * Vector3(v.position, 1.0f);
        vertices.push_back({Vector2(p), v.uv, {v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * tint.a}});
    }
    int count = int(vertices.size()) - first;
    // Only the last batch is a candidate, which keeps the drawing order: textures A, B, A give
    // three batches, not two.
    if (!batches.empty() && batches.back().texture == m.texture && batches.back().first + batches.back().count == first)
        batches.back().count += count;
    else
        batches.push_back({m.texture, first, count});
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }
void Graphic::Awake() { UISystem::Get(); }

// --- Image ---

namespace {
// Degrees anticlockwise from the right, indexed by fillOrigin.
constexpr float kOriginAngle[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left

// Where a ray from the centre of the [-1,1] square leaves it.
Vector2 SquareEdge(float degrees) {
    float a = degrees * Mathf::Deg2Rad;
    Vector2 d(std::cos(a), std::sin(a));
    // Stretches the direction until its larger coordinate is 1: at 45 degrees (0.707, 0.707) times
    // 1.414 is the corner (1, 1). The larger one is at least about 0.707, so this never divides by
    // zero.
    float t = 1.0f / std::max(std::fabs(d.x), std::fabs(d.y));
    return d * t;
}

float Wrap360(float a) {
    // fmod keeps the sign, so -90 stays -90 and is then lifted to 270.
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360.0f : a;
}
}  // namespace

bool Image::IsFilledAt(Vector2 n) const {
    float amount = Mathf::Clamp01(fillAmount);
    if (type != Type::Filled) return true;
    switch (fillMethod) {
        case FillMethod::Horizontal: return fillOrigin == Right ? n.x >= 1 - amount : n.x <= amount;
        case FillMethod::Vertical: return fillOrigin == Top ? n.y >= 1 - amount : n.y <= amount;
        case FillMethod::Radial360: {
            if (amount >= 1) return true;
            // Without this, points exactly on the start line would pass the test below with a
            // delta of 0.
            if (amount <= 0) return false;
            Vector2 p = n * 2.0f - 1.0f;
            float ang = std::atan2(p.y, p.x) * Mathf::Rad2Deg;
            float start = kOriginAngle[std::clamp(fillOrigin, 0, 3)];
            // Degrees travelled from the origin in the fill direction. With origin top (90),
            // clockwise and amount 0.25, a point to the right (0) is 90 away and filled; one to
            // the left (180) gives -90, wrapped to 270, and is not.
            float delta = Wrap360(fillClockwise ? start - ang : ang - start);
            return delta <= amount * 360.0f;
        }
    }
    return true;
}

void Image::Populate(UIMesh& out, const Rect& r0, float) {
    out.texture = sprite && sprite->texture ? sprite->texture.get() : nullptr;
    Rect uvr = sprite ? sprite->rect : Rect(0, 0, 1, 1);
    Rect r = r0;
    if (preserveAspect && sprite && sprite->texture && sprite->texture->height > 0) {
        // The sprite's rect is in uv, so it is scaled by the texture's size to get the aspect in
        // pixels. A square sprite in a 200x100 rect is drawn 100 wide, moved in by 50.
        float aspect = (uvr.width * sprite->texture->width) / std::max(1e-6f, uvr.height * sprite->texture->height);
        if (r.width / std::max(1e-6f, r.height) > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    // Position and uv come from the same normalised point, so a partial fill crops the picture
    // instead of squeezing it.
    auto at = [&](Vector2 n) -> UIVertex {
        return {{r.x + n.x * r.width, r.y + n.y * r.height}, {uvr.x + n.x * uvr.width, uvr.y + n.y * uvr.height}, color};
    };
    if (type == Type::Filled) {
        float amount = Mathf::Clamp01(fillAmount);
        if (amount <= 0) return;
        if (fillMethod == FillMethod::Radial360) {
            float start = kOriginAngle[std::clamp(fillOrigin, 0, 3)];
            float sweep = amount * 360.0f, sign = fillClockwise ? -1.0f : 1.0f;
            // Corners between the start and the end angle keep the edges straight.
            std::vector<float> steps{0.0f};
            // From the bottom (-90), clockwise with amount 0.5, the corners at 225 and 135 lie 45
            // and 135 along a sweep of 180. The steps 0, 45, 135, 180 give three triangles.
            for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
                float d = Wrap360(sign * (corner - start));
                if (d > 0 && d < sweep) steps.push_back(d);
            }
            steps.push_back(sweep);
            std::sort(steps.begin(), steps.end());
            UIVertex c = at({0.5f, 0.5f});
            for (size_t i = 0; i + 1 < steps.size(); ++i) {
                // Halving and shifting brings the square's -1..1 range back to the 0..1 that at()
                // takes.
                Vector2 a = SquareEdge(start + sign * steps[i]) * 0.5f + 0.5f;
                Vector2 b = SquareEdge(start + sign * steps[i + 1]) * 0.5f + 0.5f;
                out.Tri(c, at(a), at(b));
            }
            return;
        }
        Vector2 lo(0.0f), hi(1.0f);
        if (fillMethod == FillMethod::Horizontal) {
            if (fillOrigin == Right) lo.x = 1 - amount;
            else hi.x = amount;
        } else {
            if (fillOrigin == Top) lo.y = 1 - amount;
            else hi.y = amount;
        }
        UIVertex a = at(lo), b = at(hi);
        out.Quad(a.position, b.position, a.uv, b.uv, color);
        return;
    }
    // A sliced image without a texture or border falls through to the plain quad.
    if (type == Type::Sliced && sprite && sprite->texture && sprite->border != Vector4(0.0f)) {
        // Nine-slice: corners keep their size (one texture pixel per reference unit).
        float tw = float(sprite->texture->width), th = float(sprite->texture->height);
        Vector4 b = sprite->border;
        // The border holds left, bottom, right, top. Each side is held to half the rect so that
        // opposite corners meet instead of crossing: borders of 20 in a width of 30 become 15
        // each. The uv cuts below keep the full border, so the corners are then squeezed, not
        // cropped.
        float xs[4] = {r.x, r.x + std::min(b.x, r.width * 0.5f), r.x + r.width - std::min(b.z, r.width * 0.5f), r.x + r.width};
        float ys[4] = {r.y, r.y + std::min(b.y, r.height * 0.5f), r.y + r.height - std::min(b.w, r.height * 0.5f), r.y + r.height};
        float us[4] = {uvr.x, uvr.x + b.x / tw, uvr.x + uvr.width - b.z / tw, uvr.x + uvr.width};
        float vs[4] = {uvr.y, uvr.y + b.y / th, uvr.y + uvr.height - b.w / th, uvr.y + uvr.height};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                out.Quad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, color);
        return;
    }
    out.Quad(r.min(), r.max(), uvr.min(), uvr.max(), color);
}

// --- Text ---

namespace {
const Font::Face* FaceOf(const Text& t, float pixelsPerUnit) {
    Font* f = Font::Get(t.fontStyle);
    // The face is chosen by size on screen: fontSize 24 at 2 pixels per unit asks for 48.
    return f->FaceFor(t.fontSize * std::max(0.01f, pixelsPerUnit));
}
}  // namespace

std::vector<Text::Line> Text::Layout(float width, float ppu) const {
    std::vector<Line> lines;
    const Font::Face* face = FaceOf(*this, ppu);
    if (!face) return lines;
    // Brings baked pixels back to layout units: size 24 drawn with the 48 pixel face scales by
    // 0.5.
    float s = fontSize / float(face->pixelSize);
    auto adv = [&](unsigned cp) { return face->glyph(cp).advance * s; };
    auto cps = Font::Decode(text);
    Line cur{{}, 0};
    size_t lastSpace = std::string::npos;
    // Runs one step past the end, so the last line is stored by the same branch as a line break.
    // Empty text therefore gives one empty line.
    for (size_t i = 0; i <= cps.size(); ++i) {
        if (i == cps.size() || cps[i] == '\n') {
            lines.push_back(cur);
            cur = {{}, 0};
            lastSpace = std::string::npos;
            continue;
        }
        unsigned cp = cps[i];
        float a = adv(cp);
        // A space never starts a new line, since trailing ones are trimmed below. A line takes at
        // least one glyph however narrow the width, and the 0.01 absorbs rounding in the summed
        // advances.
        if (wrap && width > 0 && cur.width + a > width + 0.01f && cp != ' ' && !cur.glyphs.empty()) {
            if (lastSpace != std::string::npos) {
                // Break at the last space; the rest moves down.
                Line next{{cur.glyphs.begin() + long(lastSpace) + 1, cur.glyphs.end()}, 0};
                // lastSpace indexes this line's glyphs, and the space itself is dropped. If the t
                // of "the cat" does not fit, the line holds "the ca" with lastSpace 3: "the" is
                // stored, "ca" moves down and the t joins it.
                cur.glyphs.resize(lastSpace);
                cur.width = 0;
                for (unsigned g : cur.glyphs) cur.width += adv(g);
                lines.push_back(cur);
                for (unsigned g : next.glyphs) next.width += adv(g);
                cur = next;
            } else {
                // A word longer than the line is split before this glyph.
                lines.push_back(cur);
                cur = {{}, 0};
            }
            // The old index belongs to the line just stored and would cut the new one in the wrong
            // place.
            lastSpace = std::string::npos;
        }
        if (cp == ' ') lastSpace = cur.glyphs.size();
        cur.glyphs.push_back(cp);
        cur.width += a;
    }
    // Trailing spaces do not count for alignment.
    for (auto& l : lines)
        while (!l.glyphs.empty() && l.glyphs.back() == ' ') {
            l.width -= adv(' ');
            l.glyphs.pop_back();
        }
    return lines;
}

float Text::preferredWidth() const {
    // A scratch text with just the fields that decide widths, so that wrapping can be off without
    // touching this one.
    Text copy;
    copy.text = text;
    copy.fontSize = fontSize;
    copy.fontStyle = fontStyle;
    copy.wrap = false;
    float w = 0;
    for (auto& l : copy.Layout(0, 1.0f)) w = std::max(w, l.width);
    return w;
}

void Text::Populate(UIMesh& out, const Rect& r, float ppu) {
    const Font::Face* face = FaceOf(*this, ppu);
    if (!face || text.empty()) return;
    out.texture = face->atlas.get();
    float s = fontSize / float(face->pixelSize);
    // The descent is negative, so subtracting it adds to the height.
    float lineH = (face->ascent - face->descent + face->lineGap) * s * lineSpacing;
    auto lines = Layout(r.width, ppu);
    // The gap lies between lines, so the one after the last is taken off.
    float total = lineH * float(lines.size()) - face->lineGap * s * lineSpacing;
    int a = int(alignment);
    // Alignment counts along rows of three from the top left: 5 is column 2, row 1, the middle
    // right.
    int col = a % 3, row = a / 3;
    // The upper edge of the text block, with y up. A block of 40 centred in a height of 100 starts
    // at 70, leaving 30 above and below.
    float top = row == 0 ? r.y + r.height : row == 1 ? r.y + (r.height + total) * 0.5f : r.y + total;
    auto emit = [&](Vector2 shift, Color c) {
        float baseline = top - face->ascent * s;
        for (auto& l : lines) {
            float x = col == 0 ? r.x : col == 1 ? r.x + (r.width - l.width) * 0.5f : r.x + r.width - l.width;
            for (unsigned cp : l.glyphs) {
                const auto& g = face->glyph(cp);
                // Glyphs without an area, such as the space, just move the pen.
                if (g.x1 > g.x0)
                    out.Quad({x + g.x0 * s + shift.x, baseline + g.y0 * s + shift.y},
                             {x + g.x1 * s + shift.x, baseline + g.y1 * s + shift.y}, {g.s0, g.t1}, {g.s1, g.t0}, c);
                x += g.advance * s;
            }
            baseline -= lineH;
        }
    };
    // Shadow, then outline, then the text itself: later quads cover earlier ones.
    if (shadow.enabled) emit(shadow.distance, shadow.color);
    if (outline.enabled) {
        Vector2 d = glm::abs(outline.distance);
        // The outline is four more copies, shifted diagonally, so shadow and outline together make
        // six times the quads.
        for (Vector2 k : {Vector2(1, 1), Vector2(-1, 1), Vector2(1, -1), Vector2(-1, -1)}) emit(d * k, outline.color);
    }
    emit({0, 0}, color);
}

}  // namespace engine
