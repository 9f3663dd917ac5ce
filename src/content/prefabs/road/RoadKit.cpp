/*
 * Builds the shared parts of road-side props from code: materials, meshes, painted text, figures
 * and barrier arms. Text goes from font atlas to texture in PaintText, is kept by TextTexture, and
 * is then laid on quads by TextBoard. Materials, text textures and the bus icon live in static
 * caches, so callers share the returned objects and a change to one shows wherever it is used.
 * Figure names its limb pivots so that WalkClip can find and swing them, which means the limbs
 * must exist before the clip is made.
 */
#include "content/prefabs/road/RoadKit.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"

namespace busway::content::road {
using namespace engine;

// Channels are rounded to steps of 1/255 for the key, so nearly equal colours share one material:
// 0.5 and 0.501 both give 128. The first colour asked for is the one the material keeps. Don't
// tint the result for a single prop, as the others holding it would change too.
std::shared_ptr<Material> Mat(Color c, Material::Shader s) {
    static std::map<std::tuple<int, int, int, int, int>, std::shared_ptr<Material>> cache;
    auto q = [](float v) { return int(std::lround(v * 255.0f)); };
    auto key = std::make_tuple(q(c.r), q(c.g), q(c.b), q(c.a), int(s));
    // A missing key inserts a null pointer, and the reference lets the next line fill that same
    // slot.
    auto& m = cache[key];
    if (!m) m = Material::Create(c, s);
    return m;
}

std::shared_ptr<Material> Glow(Color c) { return Mat(c, Material::Shader::Unlit); }

// The box is centred on the object, so localPos is the middle of the zone and not its floor: y = 2
// with a height of 4 reaches from the ground to 4 m.
GameObject* Zone(const std::string& name, Transform* parent, Vector3 localPos, Vector3 size) {
    GameObject* go = Empty(name, parent, localPos);
    go->layer = kZoneLayer;
    auto* box = go->AddComponent<BoxCollider>(Vector3(0.0f), size);
    box->SetTrigger(true);
    return go;
}

// Vertices come in pairs, inner at 2i and outer at 2i + 1. The loop runs one step past the last
// segment, so the closing pair repeats the first position with u = 1 and a texture doesn't run
// backwards across the seam. With 32 segments that is 66 vertices and 192 indices. segments must
// be above zero, as it is a divisor.
std::shared_ptr<Mesh> RingMesh(float inner, float outer, int segments) {
    auto m = std::make_shared<Mesh>();
    for (int i = 0; i <= segments; ++i) {
        float a = float(i) / float(segments) * 2.0f * Mathf::PI;
        float c = std::cos(a), s = std::sin(a);
        m->vertices.push_back({c * inner, 0, s * inner});
        m->vertices.push_back({c * outer, 0, s * outer});
        m->uv.push_back({float(i) / segments, 0});
        m->uv.push_back({float(i) / segments, 1});
        m->normals.push_back({0, 1, 0});
        m->normals.push_back({0, 1, 0});
    }
    for (int i = 0; i < segments; ++i) {
        auto a = std::uint32_t(i * 2);
        // Clockwise seen from above: inner, outer-next, outer.
        m->indices.insert(m->indices.end(), {a, a + 3, a + 1, a, a + 2, a + 3});
    }
    m->MarkChanged();
    return m;
}

std::shared_ptr<Mesh> QuadMesh(float w, float h) {
    auto m = std::make_shared<Mesh>();
    float x = w * 0.5f, y = h * 0.5f;
    // Corners run bottom left, top left, top right, bottom right as seen from -Z, which makes both
    // triangles clockwise from that side. The uv list follows the same order, with v = 0 at the
    // bottom to match a texture's bottom row.
    m->vertices = {{-x, -y, 0}, {-x, y, 0}, {x, y, 0}, {x, -y, 0}};
    m->normals.assign(4, Vector3(0, 0, -1));
    m->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    m->indices = {0, 1, 2, 0, 2, 3};
    m->MarkChanged();
    return m;
}

namespace {
// Measures the text first to size the texture, then samples each glyph from the atlas into a
// coverage array and blends the two colours by it. Without a loaded font the width stays 0 and the
// result is a plain bg panel, 32 x 96 for the default 64 pixels and pad 16, so callers still get a
// usable texture.
std::shared_ptr<Texture2D> PaintText(const std::string& text, Color bg, Color fg, int pixels, int pad) {
    Font* font = Font::Get(Font::Style::Bold);
    const Font::Face* face = font && font->loaded() ? font->FaceFor(float(pixels)) : nullptr;
    auto codes = Font::Decode(text);
    // The face's own pixel size may differ from the one asked for, so its metrics are scaled to
    // match.
    float scale = face ? float(pixels) / float(face->pixelSize) : 1.0f;
    float width = 0;
    if (face)
        for (unsigned cp : codes) width += face->glyph(cp).advance * scale;
    int w = std::max(8, int(std::ceil(width)) + pad * 2);
    int h = pixels + pad * 2;
    // Row 0 is the bottom row of a texture.
    std::vector<float> cover(size_t(w) * size_t(h), 0.0f);
    if (face && face->atlas) {
        const Texture2D& atlas = font->Pixels(*face);
        float ascent = face->ascent * scale, descent = face->descent * scale;
        // Centres the span from descent to ascent within the glyph rows; descent is negative below
        // the baseline. With pad 16, pixels 64, ascent 48 and descent -12 the baseline is 16 + 2 +
        // 12 = 30, so the text spans rows 18 to 78, two rows clear of the padding at either end.
        float baseline = float(pad) + (float(pixels) - (ascent - descent)) * 0.5f - descent;
        float pen = float(pad);
        for (unsigned cp : codes) {
            const Font::Glyph& g = face->glyph(cp);
            float gx0 = pen + g.x0 * scale, gx1 = pen + g.x1 * scale;
            float gy0 = baseline + g.y0 * scale, gy1 = baseline + g.y1 * scale;
            for (int y = std::max(0, int(gy0)); y < std::min(h, int(std::ceil(gy1))); ++y)
                for (int x = std::max(0, int(gx0)); x < std::min(w, int(std::ceil(gx1))); ++x) {
                    // Samples at the pixel's centre. The lower bound on the divisor covers glyphs
                    // with no area, such as a space.
                    float fx = (x + 0.5f - gx0) / std::max(1e-3f, gx1 - gx0);
                    float fy = (y + 0.5f - gy0) / std::max(1e-3f, gy1 - gy0);
                    if (fx < 0 || fx > 1 || fy < 0 || fy > 1) continue;
                    float s = g.s0 + (g.s1 - g.s0) * fx;
                    float t = g.t1 + (g.t0 - g.t1) * fy;  // t1 is the glyph's bottom
                    float a = atlas.GetPixel(int(s * atlas.width), int(t * atlas.height)).a;
                    float& c = cover[size_t(y) * size_t(w) + size_t(x)];
                    // Neighbouring glyph boxes can overlap; taking the larger coverage stops the
                    // empty edge of one from erasing the other.
                    c = std::max(c, a);
                }
            pen += g.advance * scale;
        }
    }
    auto tex = std::make_shared<Texture2D>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) tex->SetPixel(x, y, Color::Lerp(bg, fg, cover[size_t(y) * size_t(w) + size_t(x)]));
    tex->wrapMode = WrapMode::Clamp;
    tex->readable = false;  // drawn only: the driver keeps the one copy
    tex->name = "Text:" + text;
    tex->Apply();
    return tex;
}
}  // namespace

std::shared_ptr<Texture2D> TextTexture(const std::string& text, Color bg, Color fg, int pixels, int pad) {
    // Signs repeat along a route (the same limit, the same town), so each text is painted once.
    static std::map<std::string, std::shared_ptr<Texture2D>> cache;
    auto hex = [](Color c) {
        auto b = [](float v) { return unsigned(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
        return std::to_string((b(c.r) << 24) | (b(c.g) << 16) | (b(c.b) << 8) | b(c.a));
    };
    // The key holds each argument that affects the pixels, so a new painting parameter must be
    // added here too. The separator after the text keeps its last characters from running into the
    // colour numbers.
    std::string key = text + '\x1f' + hex(bg) + '/' + hex(fg) + '/' + std::to_string(pixels) + '/' + std::to_string(pad);
    auto& tex = cache[key];
    if (!tex) tex = PaintText(text, bg, fg, pixels, pad);
    return tex;
}

GameObject* TextBoard(const std::string& name, Transform* parent, const std::string& text, float height, Color bg,
                      Color fg, Vector3 localPos, Vector3 euler, float maxWidth, bool backing, int pixels) {
    return TextBoard(name, parent, std::vector<std::string>{text}, height, bg, fg, localPos, euler, maxWidth, backing, pixels);
}

// A piece's width follows from its texture's shape: 480 x 96 at height 0.6 is 3.0 wide, and a
// maxWidth of 2.4 then gives a squeeze of 0.8. Padding is a quarter of the glyph height above and
// below, so the letters' line takes about two thirds of the board.
GameObject* TextBoard(const std::string& name, Transform* parent, const std::vector<std::string>& pieces, float height,
                      Color bg, Color fg, Vector3 localPos, Vector3 euler, float maxWidth, bool backing, int pixels) {
    std::vector<std::shared_ptr<Texture2D>> texs;
    float width = 0;
    for (const auto& piece : pieces) {
        texs.push_back(TextTexture(piece, bg, fg, pixels, pixels / 4));
        width += height * float(texs.back()->width) / float(texs.back()->height);
    }
    // Pieces squeezed alike, so a long text keeps its proportions.
    float squeeze = maxWidth > 0 && width > maxWidth ? maxWidth / width : 1.0f;
    width *= squeeze;
    GameObject* board = Empty(name, parent, localPos, euler);
    // The backing shows 0.06 beyond the text on each side, and its front lies at z = 0.01, just
    // behind the faces at z = 0, so the two don't flicker.
    if (backing) Solid("Backing", Mesh::Box({width + 0.12f, height + 0.12f, 0.08f}), bg, {0, 0, 0.05f}, &board->transform());
    // Side by side from the texture's left edge; each piece's padding makes the gap between them.
    float x = -width * 0.5f;
    for (size_t i = 0; i < texs.size(); ++i) {
        float w = height * float(texs[i]->width) / float(texs[i]->height) * squeeze;
        // Each face needs a material of its own because it carries its own texture; setting
        // mainTexture on one from Mat would put the text on other props of that colour.
        auto m = Material::Create(Color::white(), Material::Shader::Unlit);
        m->mainTexture = texs[i];
        SolidShared(i == 0 ? std::string("Face") : "Face" + std::to_string(i), QuadMesh(w, height), m,
                    {x + w * 0.5f, 0, -0.0f}, &board->transform());
        x += w;
    }
    return board;
}

// Painted on the first call and shared afterwards. Rectangles exclude their upper bounds and count
// rows from the bottom, and later ones paint over earlier ones, so the body must come before the
// windscreen and lamps cut out of it.
std::shared_ptr<Texture2D> BusIconTexture() {
    static std::shared_ptr<Texture2D> tex = [] {
        const int n = 64;
        auto t = std::make_shared<Texture2D>(n, n);
        Color blue = Color::FromHex(0x1e5fb4), white = Color::white();
        t->Fill(blue);
        auto rect = [&](int x0, int y0, int x1, int y1, Color c) {
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) t->SetPixel(x, y, c);
        };
        rect(12, 16, 52, 50, white);          // body
        rect(16, 34, 48, 46, blue);           // windscreen
        rect(16, 22, 22, 27, blue);           // lamps
        rect(42, 22, 48, 27, blue);
        rect(14, 10, 22, 16, white);          // wheels
        rect(42, 10, 50, 16, white);
        t->wrapMode = WrapMode::Clamp;
        t->name = "BusIcon";
        t->Apply();
        return t;
    }();
    return tex;
}

// Each size is a fraction of the height: at 2 m the hips are at 0.96 and the shoulders at 1.6.
GameObject* Figure(const std::string& name, Transform* parent, Vector3 pos, float yaw, float height, Color shirt,
                   Color trousers, Color skin) {
    GameObject* root = Empty(name, parent, pos, {0, yaw, 0});
    Transform* t = &root->transform();
    float H = height;
    float hip = 0.48f * H, legLen = 0.48f * H, torso = 0.32f * H, head = 0.15f * H;
    float shoulder = hip + torso;
    for (auto [n, x] : {std::pair{"LegL", -0.07f * H}, std::pair{"LegR", 0.07f * H}}) {
        // The pivot sits at the hip and the leg hangs half its length below, so turning the pivot
        // swings the leg from the hip instead of about its middle. The arms work the same way.
        GameObject* pivot = Empty(n, t, {x, hip, 0});
        SolidShared("Leg", Mesh::SharedBox({0.11f * H, legLen, 0.12f * H}), Mat(trousers), {0, -legLen * 0.5f, 0},
                    &pivot->transform());
    }
    SolidShared("Torso", Mesh::SharedBox({0.28f * H, torso, 0.16f * H}), Mat(shirt), {0, hip + torso * 0.5f, 0}, t);
    SolidShared("Head", Mesh::SharedSphere(head * 0.5f, 10), Mat(skin), {0, shoulder + head * 0.6f, 0}, t);
    for (auto [n, x] : {std::pair{"ArmL", -0.18f * H}, std::pair{"ArmR", 0.18f * H}}) {
        GameObject* pivot = Empty(n, t, {x, shoulder - 0.02f * H, 0});
        SolidShared("Arm", Mesh::SharedBox({0.08f * H, torso * 0.95f, 0.09f * H}), Mat(shirt), {0, -torso * 0.47f, 0},
                    &pivot->transform());
    }
    return root;
}

// The tracks hold this root's own transforms, so another figure needs its own clip. A limb name
// that isn't found is skipped.
AnimationClipRef WalkClip(GameObject* root, std::initializer_list<Limb> limbs, float degrees, float period) {
    auto clip = std::make_shared<AnimationClip>("walk", period, true);
    for (const Limb& l : limbs) {
        GameObject* g = FindDeep(root, l.name);
        if (!g) continue;
        float a = degrees * l.phase;
        // The first and last keys are equal, so the loop has no jump. At 22 degrees a limb with
        // phase 1 goes 22, -22, 22 while one with phase -1 goes -22, 22, -22.
        clip->AddEulerRotation(&g->transform(), {{0, {a, 0, 0}}, {period * 0.5f, {-a, 0, 0}}, {period, {a, 0, 0}}});
    }
    clip->length = period;
    return clip;
}

// The post hangs from parent and not from the pivot, so it stays put while the arm lifts. It
// stands on the parent's ground and rises 0.2 above the pivot, set 0.35 towards +X to clear the
// arm.
GameObject* BarrierArm(const std::string& name, Transform* parent, Vector3 pivotPos, float length) {
    SolidShared("BarrierPost", Mesh::SharedBox({0.5f, pivotPos.y + 0.2f, 0.5f}), Mat(palette::markingYellow),
                {pivotPos.x + 0.35f, (pivotPos.y + 0.2f) * 0.5f, pivotPos.z}, parent);
    GameObject* pivot = Empty(name, parent, pivotPos);
    Transform* p = &pivot->transform();
    // Alternating red and white bands, about a metre each.
    int bands = std::max(2, int(std::round(length)));
    // The bands are stretched to fill the length exactly: 4.4 m gives 4 bands of 1.1, and a 1 m
    // arm still gets 2 of 0.5.
    float band = length / float(bands);
    for (int i = 0; i < bands; ++i)
        SolidShared("Band", Mesh::SharedBox({band, 0.16f, 0.12f}), Mat(i % 2 ? palette::marking : palette::bad),
                    {-(i + 0.5f) * band, 0, 0}, p);
    SolidShared("Tip", Mesh::SharedBox({0.1f, 0.22f, 0.16f}), Glow(palette::lampRed), {-length, 0, 0}, p);
    auto* anim = pivot->AddComponent<Animator>();
    // The arm reaches along -X, so lifting it turns about -Z.
    anim->controller = BarrierController(p, 80.0f, 1.2f, {0, 0, -1});
    return pivot;
}

}  // namespace busway::content::road
