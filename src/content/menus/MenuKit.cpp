/*
 * Paints the front-end pictures in code and assembles small UI pieces from them. Each icon is a
 * signed distance formula that ShapeOf picks from an Icon value, and Draw samples it per pixel to
 * turn distance into alpha. IconSprite and AvatarSprite keep what they draw in static caches,
 * while ColoredIconSprite and StationSprite draw afresh on each call. The widget helpers at the
 * end create objects under a given parent, and IconImage takes its picture from the IconSprite
 * cache.
 */
#include "content/menus/MenuKit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "engine/render/Texture.h"

namespace busway::content::menus {
using namespace engine;

namespace {

// Signed distance helpers in a -1..1 square (y up); negative is inside.
float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }
// hx and hy are the outer half extents even with rounded corners: the box is shrunk by round, then
// the distance is lowered by the same amount. With hx 0.95, hy 0.18 and round 0.1 the centre gives
// -0.08 - 0.1 = -0.18, the distance to the long edge.
float Box(float x, float y, float cx, float cy, float hx, float hy, float round = 0.0f) {
    float dx = std::abs(x - cx) - hx + round, dy = std::abs(y - cy) - hy + round;
    float out = std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f));
    return out + std::min(std::max(dx, dy), 0.0f) - round;
}
// w is half the band's width, so radius 0.78 with w 0.12 covers 0.66 to 0.90.
float Ring(float x, float y, float cx, float cy, float r, float w) { return std::abs(Circle(x, y, cx, cy, r)) - w; }
// h is the nearest point along the line, clamped to its ends, which makes the caps round. w is
// half the stroke width. The two ends must differ, because their squared distance is the divisor.
float Segment(float x, float y, float ax, float ay, float bx, float by, float w) {
    float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    float h = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * h, py - dy * h) - w;
}
// A point is inside when it lies on the same side of all three edges. Both sign patterns are
// accepted, so the corners may be given clockwise or counter-clockwise. The size of the result is
// the distance to the nearest edge.
float Triangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy) {
    auto edge = [&](float x0, float y0, float x1, float y1) { return (x - x0) * (y1 - y0) - (y - y0) * (x1 - x0); };
    float e0 = edge(ax, ay, bx, by), e1 = edge(bx, by, cx, cy), e2 = edge(cx, cy, ax, ay);
    bool inside = (e0 <= 0 && e1 <= 0 && e2 <= 0) || (e0 >= 0 && e1 >= 0 && e2 >= 0);
    float d = std::min({Segment(x, y, ax, ay, bx, by, 0), Segment(x, y, bx, by, cx, cy, 0), Segment(x, y, cx, cy, ax, ay, 0)});
    return inside ? -d : d;
}
float Union(float a, float b) { return std::min(a, b); }
// Keeps the part of a that lies outside b. The order of the arguments matters, unlike in Union.
float Cut(float a, float b) { return std::max(a, -b); }

using Shape = std::function<float(float, float)>;

std::shared_ptr<Sprite> Draw(const Shape& shape, int size = 128, Color fill = Color::white()) {
    std::vector<Color> px(size_t(size * size));
    const float aa = 2.0f / size;
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i) {
            float x = (i + 0.5f) / size * 2 - 1, y = (j + 0.5f) / size * 2 - 1;
            // aa is the width of one pixel in shape units, 2/128 = 0.015625 at the default size.
            // Alpha therefore falls from 1 at half a pixel inside the edge to 0 at half a pixel
            // outside, with 0.5 on the edge itself. The fill's RGB is written to clear pixels too,
            // so filtering blends no foreign colour into the rim.
            float a = std::clamp(0.5f - shape(x, y) / aa, 0.0f, 1.0f);
            px[size_t(j * size + i)] = Color{fill.r, fill.g, fill.b, a * fill.a};
        }
    return Sprite::Create(Texture2D::FromPixels(size, size, px));
}

// The outline's radius swings between 0.55 r in the notches and r at the tips, repeating every 72
// degrees. The added 100 * pi/5 is fifty whole sectors and leaves the phase alone. The result is a
// radial difference rather than a true distance, so the soft edge is only approximately one pixel
// wide on the slanted sides.
float StarShape(float x, float y, float r) {
    float a = std::atan2(y, x) + 3.14159265f / 2, d = std::hypot(x, y);
    float k = std::fmod(std::abs(a) + 3.14159265f / 5 * 100, 2 * 3.14159265f / 5) - 3.14159265f / 5;
    float edge = r * (0.55f + 0.45f * std::abs(k) / (3.14159265f / 5));
    return d - edge;
}

// Draw samples only -1..1 on both axes, so whatever a formula places beyond that square is
// cropped. A new Icon value needs its own case here, or it falls through to the blank shape at the
// end.
Shape ShapeOf(Icon icon) {
    switch (icon) {
    case Icon::Steering:
        return [](float x, float y) {
            float d = Ring(x, y, 0, 0, 0.78f, 0.12f);
            d = Union(d, Circle(x, y, 0, 0, 0.2f));
            d = Union(d, Segment(x, y, -0.75f, 0.05f, 0.75f, 0.05f, 0.1f));
            d = Union(d, Segment(x, y, 0, 0, 0, -0.75f, 0.1f));
            return d;
        };
    case Icon::Buttons:
        return [](float x, float y) {
            float l = Triangle(x, y, -0.95f, 0, -0.25f, 0.5f, -0.25f, -0.5f);
            float r = Triangle(x, y, 0.95f, 0, 0.25f, 0.5f, 0.25f, -0.5f);
            return Union(l, r);
        };
    case Icon::Gyro:
        return [](float x, float y) {
            // A phone tilted, with a curved arrow over it.
            float c = std::cos(0.4f), s = std::sin(0.4f);
            // Turning the sample point counter-clockwise by 0.4 radians makes the phone appear
            // turned clockwise by about 23 degrees. The two corner strokes use the unturned x and
            // y and stay put.
            float rx = x * c - y * s, ry = x * s + y * c;
            float phone = Cut(Box(rx, ry + 0.1f, 0, 0, 0.32f, 0.6f, 0.1f), Box(rx, ry + 0.1f, 0, 0.05f, 0.22f, 0.42f));
            float arc = Union(Segment(x, y, -0.85f, 0.55f, -0.5f, 0.85f, 0.07f), Segment(x, y, 0.85f, 0.55f, 0.5f, 0.85f, 0.07f));
            return Union(phone, arc);
        };
    case Icon::Lock:
        return [](float x, float y) {
            float body = Box(x, y, 0, -0.25f, 0.62f, 0.5f, 0.1f);
            // The cut box reaches up to y = 0.2, leaving the ring's upper arch. The body's top is
            // at 0.25, so the arch's legs sink 0.05 into it and no gap shows.
            float shackle = Cut(Ring(x, y, 0, 0.3f, 0.38f, 0.1f), Box(x, y, 0, -0.3f, 1, 0.5f));
            return Cut(Union(body, shackle), Circle(x, y, 0, -0.2f, 0.12f));
        };
    case Icon::Hand:
        return [](float x, float y) {
            // A pointing finger, tip up.
            float finger = Segment(x, y, -0.12f, 0.0f, -0.12f, 0.78f, 0.15f);
            float palm = Box(x, y, 0.08f, -0.38f, 0.42f, 0.42f, 0.22f);
            float knuckles = Union(Circle(x, y, 0.14f, -0.02f, 0.14f), Circle(x, y, 0.38f, -0.06f, 0.13f));
            float thumb = Segment(x, y, -0.3f, -0.35f, -0.55f, -0.05f, 0.12f);
            return Union(Union(finger, palm), Union(knuckles, thumb));
        };
    case Icon::Coin:
        return [](float x, float y) {
            return Cut(Circle(x, y, 0, 0, 0.9f), Union(Ring(x, y, 0, 0, 0.68f, 0.05f), Box(x, y, 0, 0, 0.08f, 0.36f)));
        };
    case Icon::Check:
        return [](float x, float y) {
            return Union(Segment(x, y, -0.6f, 0, -0.15f, -0.45f, 0.13f), Segment(x, y, -0.15f, -0.45f, 0.65f, 0.5f, 0.13f));
        };
    case Icon::Strip:
        return [](float x, float y) { return Box(x, y, 0, 0, 0.95f, 0.18f, 0.1f); };
    case Icon::ArrowLeft:
        return [](float x, float y) {
            return Union(Segment(x, y, -0.45f, 0, 0.2f, 0.6f, 0.15f), Segment(x, y, -0.45f, 0, 0.2f, -0.6f, 0.15f));
        };
    case Icon::ArrowRight:
        return [](float x, float y) {
            return Union(Segment(x, y, 0.45f, 0, -0.2f, 0.6f, 0.15f), Segment(x, y, 0.45f, 0, -0.2f, -0.6f, 0.15f));
        };
    case Icon::Back:
        return [](float x, float y) {
            float d = Union(Segment(x, y, -0.55f, 0, -0.05f, 0.5f, 0.12f), Segment(x, y, -0.55f, 0, -0.05f, -0.5f, 0.12f));
            return Union(d, Segment(x, y, -0.5f, 0, 0.6f, 0, 0.12f));
        };
    case Icon::Gear:
        return [](float x, float y) {
            float a = std::atan2(y, x), r = std::hypot(x, y);
            // cos(a * 8) peaks eight times per turn, giving eight teeth of radius 0.88 over a base
            // of 0.72. The radius jumps at a tooth's sides, so those sides are hard while the
            // round edges are smoothed.
            float teeth = 0.72f + 0.16f * (std::cos(a * 8) > 0.2f ? 1.0f : 0.0f);
            return Cut(r - teeth, Circle(x, y, 0, 0, 0.3f));
        };
    case Icon::Star:
        return [](float x, float y) { return StarShape(x, y, 0.95f); };
    case Icon::Marker:
        return [](float x, float y) {
            float pin = Union(Circle(x, y, 0, 0.25f, 0.6f), Triangle(x, y, -0.48f, -0.05f, 0.48f, -0.05f, 0, -0.95f));
            return Cut(pin, Circle(x, y, 0, 0.25f, 0.25f));
        };
    case Icon::Rim:
        return [](float x, float y) {
            float a = std::atan2(y, x), r = std::hypot(x, y);
            // |sin(2.5 a)| repeats every 72 degrees, which makes five spokes. They stop at 0.66,
            // just past the ring's inner edge at 0.64, so the two join. The sign becomes a
            // distance of -0.02 or 0.02, more than half a pixel at 128, so spoke pixels are either
            // full or clear.
            float spokes = std::abs(std::sin(a * 2.5f)) < 0.28f && r < 0.66f ? -1.0f : 1.0f;
            float d = Union(Ring(x, y, 0, 0, 0.78f, 0.14f), Circle(x, y, 0, 0, 0.2f));
            return Union(d, spokes * 0.02f);
        };
    }
    // A distance of 1 everywhere counts as outside, so an unhandled value draws a fully clear
    // picture.
    return [](float, float) { return 1.0f; };
}

}  // namespace

// Drawn on first request and then shared by every caller, so changing the returned sprite would
// change it wherever that icon is used.
std::shared_ptr<Sprite> IconSprite(Icon icon) {
    static std::map<Icon, std::shared_ptr<Sprite>> cache;
    auto& s = cache[icon];
    if (!s) s = Draw(ShapeOf(icon));
    return s;
}

// Nothing is cached here: every call paints a new 128 by 128 texture, so keep the result if it is
// needed repeatedly.
std::shared_ptr<Sprite> ColoredIconSprite(Icon icon, Color fill) { return Draw(ShapeOf(icon), 128, fill); }

std::shared_ptr<Sprite> StationSprite(Color disc) {
    const int n = 128;
    std::vector<Color> px(size_t(n * n));
    auto pin = ShapeOf(Icon::Marker);
    const float aa = 2.0f / n;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            float x = (i + 0.5f) / n * 2 - 1, y = (j + 0.5f) / n * 2 - 1;
            float outer = std::clamp(0.5f - Circle(x, y, 0, 0, 0.97f) / aa, 0.0f, 1.0f);
            float inner = std::clamp(0.5f - Circle(x, y, 0, 0, 0.84f) / aa, 0.0f, 1.0f);
            // Dividing the coordinates by 0.62 shrinks the pin to 62 percent. The distance then
            // comes back in the pin's own scale and is multiplied by 0.62, which keeps the soft
            // edge one pixel wide.
            float mark = std::clamp(0.5f - pin(x / 0.62f, y / 0.62f) * 0.62f / aa, 0.0f, 1.0f);
            Color c = Color::Lerp(Color::white(), disc, inner);
            c = Color::Lerp(c, Color::white(), mark);
            c.a = outer;
            px[size_t(j * n + i)] = c;
        }
    return Sprite::Create(Texture2D::FromPixels(n, n, px));
}

Color AvatarColor(int id) {
    // Raising kAvatarCount without adding colours still compiles, but the extra entries are then
    // default Colors. Out-of-range ids are clamped: -1 gives the first colour and 9 the last.
    static const std::array<Color, kAvatarCount> colors{palette::accent, palette::busStripe, palette::good,
                                                        palette::gold,   palette::roof,      palette::glass};
    return colors[size_t(std::clamp(id, 0, kAvatarCount - 1))];
}

// The id is clamped before the cache is touched, so it is a valid index throughout. Each portrait
// is painted once and then shared.
std::shared_ptr<Sprite> AvatarSprite(int id) {
    static std::array<std::shared_ptr<Sprite>, kAvatarCount> cache;
    id = std::clamp(id, 0, kAvatarCount - 1);
    if (cache[size_t(id)]) return cache[size_t(id)];
    // A driver bust in a coloured disc; every avatar wears a different cap.
    const int n = 128;
    // Skin repeats every three ids and the cap colour every two, so the six ids each get a
    // different pairing. Id 3, for example, has the skin of id 0 with the other cap colour.
    const Color bg = AvatarColor(id), skin = std::array<Color, 3>{Color::FromHex(0xf1c27d), Color::FromHex(0xc68642),
                                                                  Color::FromHex(0x8d5524)}[size_t(id % 3)];
    const Color cap = id % 2 ? palette::textDark : palette::wall;
    std::vector<Color> px(size_t(n * n));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            float x = (i + 0.5f) / n * 2 - 1, y = (j + 0.5f) / n * 2 - 1;
            float disc = Circle(x, y, 0, 0, 0.96f);
            Color c = bg;
            // From here on later tests paint over earlier ones: shoulders, head, cap, then the
            // brim, which is shifted to one side. Moving a line changes what covers what. These
            // tests are hard-edged; only the disc's rim is smoothed, through alpha.
            if (Cut(Circle(x, y, 0, -1.15f, 0.8f), Circle(x, y, 0, 100, 1)) < 0) c = Color::Lerp(palette::wall, bg, 0.35f);
            if (Circle(x, y, 0, 0.05f, 0.42f) < 0) c = skin;
            if (Box(x, y, 0, 0.42f, 0.44f, 0.12f, 0.08f) < 0 && y > 0.3f) c = cap;
            if (Box(x, y, 0.22f, 0.3f, 0.32f, 0.04f) < 0) c = cap;
            float a = std::clamp(0.5f - disc * n / 2, 0.0f, 1.0f);
            c.a = a;
            px[size_t(j * n + i)] = c;
        }
    cache[size_t(id)] = Sprite::Create(Texture2D::FromPixels(n, n, px));
    return cache[size_t(id)];
}

Image* IconImage(const std::string& name, Transform* parent, Icon icon, Vector2 anchor, Vector2 size, Vector2 offset, Color c) {
    Image* img = MakeImage(name, parent, anchor, size, offset, c);
    img->sprite = IconSprite(icon);
    img->preserveAspect = true;
    // Icons sit on top of buttons, so they must not take the pointer from them.
    img->raycastTarget = false;
    return img;
}

// The area is anchored to the parent's top edge, so y is negative to move the title down. Two
// objects are created: the area, named with an "Area" suffix, and the label inside it.
Text* Heading(const std::string& name, Transform* parent, const std::string& s, float y, float size) {
    GameObject* go = UIRect(name + "Area", parent, {0.5f, 1.0f}, {1400, 110}, {0, y});
    Text* t = Label(name, &go->transform(), s, size, TextAnchor::MiddleCenter, Color::white(), true);
    t->shadow.enabled = true;
    t->shadow.distance = {3, -3};
    return t;
}

Button* BackButton(Transform* parent, const std::string& op, const std::string& name) {
    Button* b = MakeButton(name, parent, "", {0, 1}, {130, 130}, {40, -210}, op, {}, palette::panel);
    IconImage("Icon", b->transform(), Icon::Back, {0.5f, 0.5f}, {84, 84}, {0, 0});
    return b;
}

// Returns the fill and not the track, so the caller moves the bar by setting fillAmount on the
// result; 0.25 shows the left quarter. The fill is inset by 4 on each side, which leaves a rim of
// the track visible.
Image* Bar(const std::string& trackName, const std::string& fillName, Transform* parent, Vector2 anchor, Vector2 size,
           Vector2 offset, float fill, Color c) {
    GameObject* track = Panel(trackName, parent, anchor, size, offset, Color{0, 0, 0, 0.35f});
    GameObject* f = UIObject(fillName, &track->transform());
    f->GetComponent<RectTransform>()->Stretch(Vector4(4.0f));
    auto* img = f->AddComponent<Image>(c);
    img->type = Image::Type::Filled;
    img->fillMethod = Image::FillMethod::Horizontal;
    img->fillOrigin = Image::Left;
    img->fillAmount = fill;
    img->raycastTarget = false;
    return img;
}

}  // namespace busway::content::menus
