// Paint, wraps and rims: a bus's look from the garage.
#include "content/prefabs/bus/BusModel.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/common/Kit.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/state/SaveData.h"

namespace busway::content {
using namespace engine;

// Returns a copy of the list, but its pointers still lead to the body's own materials, so callers
// repaint the bus by writing through them. A null bus, or one without a "Body" child or a
// MeshRenderer there, gives an empty list and the caller's loop does nothing.
std::vector<std::shared_ptr<Material>> BusMaterials(GameObject* bus) {
    if (!bus) return {};
    Transform* body = bus->transform().Find("Body");
    if (!body) return {};
    auto* mr = body->gameObject()->GetComponent<MeshRenderer>();
    return mr ? mr->materials : std::vector<std::shared_ptr<Material>>{};
}

// Both branches set texture and colour together, so neither an earlier wrap nor an earlier paint
// lingers when the look changes. The rims are switched even if no body material was found.
void ApplyBusLook(GameObject* bus, const BusLook& look) {
    for (auto& m : BusMaterials(bus)) {
        if (look.wrap) {
            m->mainTexture = WrapTexture(look.wrapId);
            m->color = Color::white();
        } else {
            m->mainTexture = Texture2D::White();
            m->color = look.paint;
        }
    }
    ApplyRims(bus, look.rims);
}

// SaveData::Instance must exist before this is called, since it is read ahead of the checks. A
// null bus or an index outside the saved records leaves the bus untouched.
void ApplySavedBusLook(GameObject* bus, int index) {
    const auto& records = busway::SaveData::Instance->busDatas;
    if (!bus || index < 0 || index >= int(records.size())) return;
    const busway::BusDataS& r = records[size_t(index)];
    BusLook look;
    look.wrap = r.wrapsActive;
    look.wrapId = r.wrapsId;
    look.rims = r.RimsId;
    // Only the id in use has to be valid. With the wrap active, wrapsId 0 passes even if PaintId
    // is -1: PaintColor clamps that to entry 0, and ApplyBusLook then ignores the paint.
    if (look.wrap ? (r.wrapsId >= 0 && r.wrapsId < kWrapCount) : (r.PaintId >= 0 && r.PaintId < kPaintCount)) {
        look.paint = PaintColor(r.PaintId);
        ApplyBusLook(bus, look);
    } else {
        ApplyRims(bus, look.rims);  // no paint chosen yet: the body keeps its factory colours
    }
}

// Each wrap is drawn on first request and kept in a static cache, so buses with the same wrap
// share one texture, and drawing on it would alter them all. Ids out of range are clamped to the
// nearest wrap.
std::shared_ptr<Texture2D> WrapTexture(int id) {
    static std::array<std::shared_ptr<Texture2D>, kWrapCount> cache;
    id = std::clamp(id, 0, kWrapCount - 1);
    if (cache[size_t(id)]) return cache[size_t(id)];
    const int w = 512, h = 128;
    auto tex = std::make_shared<Texture2D>(w, h);
    if (id == 0) {
        // City skyline at dusk over three racing stripes.
        tex->name = "WrapSkyline";
        Color top = Color::FromHex(0x1d3557), bottom = Color::FromHex(0x2a9d8f);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) tex->SetPixel(x, y, Color::Lerp(bottom, top, float(y) / float(h - 1)));
        // The fixed seed makes the skyline the same on each run. rnd(n) gives 0 to n - 1 from the
        // upper bits, which vary better than the low ones in this kind of generator; the unsigned
        // overflow is intended.
        unsigned seed = 7;
        auto rnd = [&seed](int n) {
            seed = seed * 1103515245u + 12345u;
            return int((seed >> 16) % unsigned(n));
        };
        for (int x = 0; x < w;) {
            // Buildings are 18 to 47 pixels wide and 34 to 93 high. They stand on row 30, so the
            // tallest ends at row 123 of 128.
            int bw = 18 + rnd(30), bh = 34 + rnd(60);
            Color c = Color::Lerp(Color::FromHex(0x0b132b), Color::FromHex(0x1c2541), float(rnd(100)) / 100.0f);
            for (int yy = 30; yy < std::min(h, 30 + bh); ++yy)
                for (int xx = x; xx < std::min(w, x + bw); ++xx) {
                    // Windows repeat every 6 columns and 8 rows, at columns 2-3 and rows 3-5 of
                    // each cell, with a margin at the sides and four plain rows under the roof.
                    bool window = (xx - x) % 6 >= 2 && (xx - x) % 6 < 4 && (yy - 30) % 8 >= 3 && (yy - 30) % 8 < 6 &&
                                  xx - x > 2 && xx - x < bw - 2 && yy < 30 + bh - 4;
                    // rnd runs only for window pixels, so changing the window pattern also changes
                    // the size and colour of the buildings drawn after it.
                    tex->SetPixel(xx, yy, window && rnd(5) > 0 ? Color::FromHex(0xffd166) : c);
                }
            x += bw + rnd(4);
        }
        // The stripes fill rows 4-7, 12-15 and 20-23, clear of the buildings' feet at row 30.
        for (int s = 0; s < 3; ++s)
            for (int y = 4 + s * 8; y < 8 + s * 8; ++y)
                for (int x = 0; x < w; ++x) tex->SetPixel(x, y, s == 1 ? Color::FromHex(0xf4f1e8) : Color::FromHex(0xf77f00));
    } else {
        // Rolling waves from deep blue to sky.
        tex->name = "WrapWaves";
        Color sky = Color::FromHex(0x8ecae6), deep = Color::FromHex(0x023e8a);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // One full turn across the width, and each wave below has a whole number of crests
                // (3 to 7), so the left and right edges of the texture meet without a step.
                float fx = float(x) / float(w) * 6.2831853f;
                Color c = Color::Lerp(sky, Color::white(), float(y) / float(h) * 0.4f);
                for (int k = 0; k < 5; ++k) {
                    // The mean crest drops from about row 100 for k = 0 to row 23 for k = 4.
                    // Nearer waves are lower and painted later, so the loop must run upwards for
                    // them to cover those behind.
                    float crest = float(h) * (0.78f - 0.15f * float(k)) + 7.0f * std::sin(fx * float(3 + k) + float(k) * 1.7f);
                    if (float(y) < crest) c = Color::Lerp(Color::FromHex(0x48cae4), deep, float(k) / 4.0f);
                    if (std::fabs(float(y) - crest) < 1.2f) c = Color::white();
                }
                tex->SetPixel(x, y, c);
            }
    }
    tex->Apply();
    cache[size_t(id)] = tex;
    return tex;
}

// The position in this table is the PaintId held in the save data, so reordering entries would
// repaint saved buses; ids out of range take the first or last colour.
Color PaintColor(int id) {
    static const std::array<Color, kPaintCount> paints = {
        Color::FromHex(0xf4f1e8), Color::FromHex(0xd62828), palette::busBody,         Color::FromHex(0xf7b801),
        Color::FromHex(0x2d6a4f), Color::FromHex(0x2a9d8f), Color::FromHex(0x1f78d1), Color::FromHex(0x1d3557),
        Color::FromHex(0x6a4c93), Color::FromHex(0xf15bb5), Color::FromHex(0x2b2d42), Color::FromHex(0xadb5bd),
        Color::FromHex(0x90be6d)};
    return paints[size_t(std::clamp(id, 0, kPaintCount - 1))];
}

}  // namespace busway::content
