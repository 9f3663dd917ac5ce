// The bus body: shell panels, windows, bumpers and model extras, and the seats inside.
#include "content/prefabs/bus/BusModel.h"

#include <algorithm>
#include <cmath>

#include "content/common/Kit.h"
#include "engine/render/Mesh.h"

namespace busway::content::bus {
using namespace engine;

// Builds the fixed bodywork of a bus as boxes appended to the paint, trim, glass and screens
// meshes of Built, sized from the measurements in Model. The front is +Z and the doors are on the
// +X side. BuildShell lays each wall strip along Z as a range minus the openings in it, and
// BuildInterior adds floor-standing seats and collects the passenger seat points. ProjectUVs works
// on a mesh that already has its vertices and normals, and lays one wrap picture over it. Door and
// lamp code derives its positions from the same Model, so offsets here have to match theirs.
void ProjectUVs(Mesh& m, const Model& md) {
    // The lower three quarters of a wrap cover the panels under the windows, where it shows.
    float len = md.L, belt = md.bands.front().bottom;
    // Normals and uv are indexed by vertex, so both arrays must already be as long as vertices.
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        const Vector3& p = m.vertices[i];
        const Vector3& n = m.normals[i];
        // Height maps in two pieces that meet at the belt. With clearance 0.3 and belt 1.3, a
        // point at 0.8 gets 0.75 * 0.5 = 0.375, and the belt itself gets 0.75 from either branch.
        float v = p.y < belt ? 0.75f * Mathf::Clamp01((p.y - md.clearance) / (belt - md.clearance))
                             : 0.75f + 0.25f * Mathf::Clamp01((p.y - belt) / (md.H - belt));
        float u = (p.z + len * 0.5f) / len;
        // Front and rear faces have almost no extent in z, so u would be constant there; they take
        // a narrow strip of the wrap, 0.02 to 0.08, across the width instead.
        if (std::fabs(n.z) > 0.7f) u = 0.02f + 0.06f * (p.x + md.W * 0.5f) / md.W;
        // Upward faces take a single row near the top edge of the wrap, so the roof shows the
        // colour found there along its length.
        if (n.y > 0.7f) v = 0.99f;
        if (n.x < -0.5f) u = 1.0f - u;  // the left side reads front to back as well
        m.uv[i] = {u, v};
    }
    m.MarkChanged();
}

void BuildShell(const Model& md, Built& b) {
    const float L = md.L, W = md.W, H = md.H, hw = W * 0.5f;
    // The windscreen plane lies behind the nose by the length of the bonnet; without a bonnet the
    // two coincide.
    const float zFront = L * 0.5f - md.hood, zRear = -L * 0.5f;
    const float t = 0.06f;
    std::vector<Span> arches;
    std::vector<float> axles = {md.frontAxle, md.rearAxle};
    for (float z : md.extraAxles) axles.push_back(z);
    // An axle ahead of the windscreen plane sits under the bonnet, where there is no side wall to
    // cut.
    for (float z : axles)
        if (z < zFront) arches.push_back({z - md.wheelR - 0.12f, z + md.wheelR + 0.12f});
    // The order matters further down: the front and second doors are entries 0 and 1, and
    // moreDoors starts at 2.
    std::vector<Span> doors = {DoorSpan(md.front), DoorSpan(md.second)};
    for (auto& d : md.moreDoors) doors.push_back(DoorSpan(d));
    std::vector<Span> gaps;
    if (md.bellows) gaps.push_back({md.bellowsZ - 0.4f, md.bellowsZ + 0.4f});
    // A wheel standing on the ground reaches 2 * wheelR, so the arch leaves 12 cm above it, like
    // the 12 cm before and behind it in the arch spans.
    const float archTop = 2 * md.wheelR + 0.12f;
    const Band b0 = md.bands.front();

    for (int s = -1; s <= 1; s += 2) {
        float x = s * (hw - t * 0.5f);
        std::vector<Span> cuts = gaps;
        // Doors cut the right wall only, while the bellows gap cuts both. The spans are joined
        // without sorting or merging, so Subtract receives them in mixed order.
        if (s > 0) cuts.insert(cuts.end(), doors.begin(), doors.end());
        std::vector<Span> cutsArch = cuts;
        cutsArch.insert(cutsArch.end(), arches.begin(), arches.end());
        // Lower panels, full height between the wheels, above the arches over them.
        for (Span p : Subtract({zRear, zFront}, cutsArch)) {
            b.paint.Box({x, (md.clearance + b0.bottom) * 0.5f, (p.a + p.b) * 0.5f}, {t, b0.bottom - md.clearance, p.b - p.a});
            // Set 1 cm further out than the wall, so the two outer faces do not coincide and
            // flicker.
            b.trim.Box({x + s * 0.01f, md.clearance + 0.1f, (p.a + p.b) * 0.5f}, {t, 0.2f, p.b - p.a}, kDark);  // rubbing strip
        }
        for (Span a : arches)
            for (Span p : Subtract(a, cuts)) {
                // Door and bellows cuts are taken out of the arch span too, so no panel is left
                // hanging across an opening that overlaps a wheel.
                b.paint.Box({x, (archTop + b0.bottom) * 0.5f, (p.a + p.b) * 0.5f}, {t, b0.bottom - archTop, p.b - p.a});
                // The dark plate stands 45 cm in from the side and closes the view through the
                // arch into the bus. Its top goes 10 cm above the arch, behind the panel, so no
                // slit shows.
                b.trim.Box({s * (hw - 0.45f), (md.clearance + archTop) * 0.5f + 0.1f, (p.a + p.b) * 0.5f},
                           {0.04f, archTop - md.clearance, p.b - p.a}, kDark);  // wheel well
            }
        // Belt-line stripe just under the windows.
        for (Span p : Subtract({zRear, zFront}, cuts))
            b.trim.Box({x + s * 0.012f, b0.bottom - 0.08f, (p.a + p.b) * 0.5f}, {t, 0.16f, p.b - p.a}, md.stripe);
        // Window rows: glass behind, pillars in front.
        for (size_t k = 0; k < md.bands.size(); ++k) {
            const Band& bd = md.bands[k];
            // Doors interrupt the lowest window row only; rows above run on over them and break
            // just at the bellows.
            std::vector<Span> rowCuts = k == 0 ? cuts : gaps;
            for (Span p : Subtract({zRear + 0.25f, zFront - 0.25f}, rowCuts)) {
                // Thinner than the wall, so no face of the glass lies in a pillar's face and flickers.
                b.glass.Box({x - s * 0.01f, (bd.bottom + bd.top) * 0.5f, (p.a + p.b) * 0.5f}, {0.03f, bd.top - bd.bottom, p.b - p.a});
                // Picks the pane count whose width comes closest to 1.35 m, at least one. A 4 m
                // span gives round(2.96) = 3 panes of 1.33 m and four pillars, one on each end.
                int n = std::max(1, int(std::round((p.b - p.a) / 1.35f)));
                for (int i = 0; i <= n; ++i) {
                    float z = p.a + (p.b - p.a) * float(i) / float(n);
                    // The pillar is 1 cm thicker than the wall and shifted out by half of that, so
                    // its inner face stays level with the wall and its outer face stands 1 cm
                    // proud.
                    b.paint.Box({x + s * 0.005f, (bd.bottom + bd.top) * 0.5f, z}, {t + 0.01f, bd.top - bd.bottom, 0.14f});
                }
            }
            // The corners round the glass.
            for (float z : {zRear + 0.125f, zFront - 0.125f})
                b.paint.Box({x, (bd.bottom + bd.top) * 0.5f, z}, {t, bd.top - bd.bottom, 0.25f});
            for (Span g : gaps) (void)g;
            // The wall above a row reaches the next row's sill, or for the last row the underside
            // of the roof slab, which is 12 cm thick. Bands must therefore be listed from bottom
            // to top, or heights turn negative.
            float above = k + 1 < md.bands.size() ? md.bands[k + 1].bottom : H - 0.12f;
            // Door spans are not cut here, because a door ends at the top of the first window row.
            for (Span p : Subtract({zRear, zFront}, gaps))
                b.paint.Box({x, (bd.top + above) * 0.5f, (p.a + p.b) * 0.5f}, {t, above - bd.top, p.b - p.a});
            if (k + 1 == md.bands.size())
                for (Span p : Subtract({zRear, zFront}, gaps))
                    b.trim.Box({x + s * 0.012f, bd.top + 0.12f, (p.a + p.b) * 0.5f}, {t, 0.1f, p.b - p.a}, md.stripe);
        }
        // Gaps in the glass at the doors are filled by the doors; a dark frame marks each one.
        if (s > 0)
            for (size_t i = 2; i < doors.size(); ++i) {
                // Only entries from moreDoors get this pane and centre bar. The pane runs from 25
                // cm above the clearance height to 5 cm below the top of the window row.
                const Span d = doors[i];
                float zc = (d.a + d.b) * 0.5f, dw = d.b - d.a;
                b.glass.Box({hw - 0.02f, (md.clearance + b0.top) * 0.5f + 0.1f, zc}, {0.04f, b0.top - md.clearance - 0.3f, dw});
                b.trim.Box({hw + 0.01f, (md.clearance + b0.top) * 0.5f + 0.1f, zc}, {0.03f, b0.top - md.clearance - 0.2f, 0.06f},
                           kDark);
            }
    }

    // Front face: panels round the windscreen rows.
    auto face = [&](float z, const std::vector<Band>& rows, float inset) {
        // y is the height built so far: each row adds the panel below it, the screen and two side
        // posts, then moves y to its top, and the last panel closes up to the roof. Rows must rise
        // without overlapping.
        float y = md.clearance;
        for (const Band& r : rows) {
            b.paint.Box({0, (y + r.bottom) * 0.5f, z}, {W, r.bottom - y, 0.08f});
            // The screen is 2 cm thinner than the panels, and the 1 cm shift towards the outside
            // brings its outer face level with theirs: 0.01 + 0.03 = 0.04.
            b.screens.Box({0, (r.bottom + r.top) * 0.5f, z + (z > 0 ? 0.01f : -0.01f)}, {W - 2 * inset, r.top - r.bottom, 0.06f});
            for (int s = -1; s <= 1; s += 2) b.paint.Box({s * (hw - inset * 0.5f), (r.bottom + r.top) * 0.5f, z}, {inset, r.top - r.bottom, 0.08f});
            y = r.top;
        }
        b.paint.Box({0, (y + H) * 0.5f, z}, {W, H - y, 0.08f});
    };
    // The 8 cm thick face is centred 4 cm inside, so its outer side lies exactly on the end plane.
    face(zFront - 0.04f, md.frontGlass, 0.12f);
    std::vector<Band> rear;
    // Rear windows follow the side rows with a higher sill: a band from 1.3 to 2.2 becomes 1.55 to
    // 2.15.
    for (const Band& r : md.bands) rear.push_back({r.bottom + 0.25f, r.top - 0.05f});
    face(zRear + 0.04f, rear, 0.45f);

    // Roof, floor, bumpers.
    for (Span p : Subtract({zRear, zFront}, gaps)) {
        b.paint.Box({0, H - 0.06f, (p.a + p.b) * 0.5f}, {W, 0.12f, p.b - p.a});
        b.trim.Box({0, md.floorY, (p.a + p.b) * 0.5f}, {W - 0.1f, 0.06f, p.b - p.a}, kGrey);
        // An upperFloorY of zero means a single deck; BuildInterior uses the same test.
        if (md.upperFloorY > 0) b.trim.Box({0, md.upperFloorY, (p.a + p.b) * 0.5f}, {W - 0.1f, 0.12f, p.b - p.a}, kGrey);
        b.trim.Box({0, md.clearance + 0.02f, (p.a + p.b) * 0.5f}, {W - 0.05f, 0.04f, p.b - p.a}, kDark);
    }
    // Measured from the nose, not from the windscreen plane, so with a bonnet the bumper sits at
    // its tip.
    b.trim.Box({0, md.clearance + 0.18f, L * 0.5f + 0.06f}, {W + 0.04f, 0.32f, 0.16f}, kDark);
    b.trim.Box({0, md.clearance + 0.18f, zRear - 0.06f}, {W + 0.04f, 0.32f, 0.16f}, kDark);
    // Destination board over the windscreen (its text glows separately).
    float boardY = md.frontGlass.back().top + 0.22f;
    // Left out when its centre would reach the roof slab. Lamps repeats this height and this test
    // for the glowing text, so change both together.
    if (boardY < H - 0.12f) b.trim.Box({0, boardY, zFront + 0.01f}, {W * 0.7f, 0.3f, 0.04f}, Color::FromHex(0x111111));
    // The mirrors come with the cabin: hung on arms in front of the glass, with a picture in them.

    // Bellows of the articulated bus: a black accordion between the halves.
    if (md.bellows) {
        // Seven ribs 12 cm apart and 10 cm thick cover 0.82 m, just over the 0.8 m gap cut in the
        // walls. Odd ribs are 6 cm smaller on each side and darker, which makes the folds.
        for (int i = 0; i < 7; ++i) {
            float z = md.bellowsZ - 0.36f + 0.12f * float(i);
            float inset = (i % 2) ? 0.06f : 0.0f;
            b.trim.Box({0, (md.clearance + H) * 0.5f, z}, {W - 0.06f - inset * 2, H - md.clearance - 0.1f - inset * 2, 0.1f},
                       i % 2 ? Color::FromHex(0x111111) : Color::FromHex(0x2b2b2e));
        }
    }

    // Model extras.
    switch (md.kind) {
    case Kind::City:
    case Kind::Articulated:
        b.trim.Box({0, H + 0.15f, zFront - 2.5f}, {1.8f, 0.3f, 2.6f}, kLight);  // air conditioning pod
        if (md.bellows) b.trim.Box({0, H + 0.15f, -4.8f}, {1.6f, 0.28f, 1.8f}, kLight);
        break;
    case Kind::Coach: {
        // Luggage hatches between the axles, both sides.
        for (int s = -1; s <= 1; s += 2) {
            // The arches include those of extra axles, so hatches keep clear of them as well; the
            // second door matters on the right side only.
            std::vector<Span> cuts = arches;
            if (s > 0) cuts.push_back(DoorSpan(md.second));
            for (Span p : Subtract({md.rearAxle + 0.8f, md.frontAxle - 0.8f}, cuts)) {
                // Hatches come out near 1.5 m: a 4 m span gives 3, each 1.33 m long less a 6 cm
                // joint.
                int n = std::max(1, int(std::round((p.b - p.a) / 1.5f)));
                for (int i = 0; i < n; ++i) {
                    float a = p.a + (p.b - p.a) * float(i) / float(n), c = p.a + (p.b - p.a) * float(i + 1) / float(n);
                    // These heights are fixed, 0.53 to 1.31 m, and do not follow the clearance or
                    // the window sill of the model.
                    b.trim.Box({s * (hw + 0.012f), 0.92f, (a + c) * 0.5f}, {0.03f, 0.78f, c - a - 0.06f}, Color::FromHex(0xc0c6cf));
                    b.trim.Box({s * (hw + 0.03f), 0.62f, (a + c) * 0.5f}, {0.03f, 0.05f, 0.3f}, kDark);  // handle
                }
            }
            b.trim.Box({s * (hw + 0.012f), 1.55f, 0}, {0.03f, 0.08f, md.L - 1.0f}, palette::gold);
        }
        b.trim.Box({0, H + 0.04f, 1.5f}, {0.9f, 0.08f, 0.9f}, kGrey);  // roof hatches
        b.trim.Box({0, H + 0.04f, -2.5f}, {0.9f, 0.08f, 0.9f}, kGrey);
        break;
    }
    case Kind::DoubleDecker:
        // The band between the decks needs two window rows; with fewer, bands[1] would be read out
        // of range.
        for (int s = -1; s <= 1; s += 2)
            b.trim.Box({s * (hw + 0.012f), (md.bands[0].top + md.bands[1].bottom) * 0.5f, 0}, {0.03f, 0.22f, md.L - 0.4f}, md.stripe);
        b.trim.Box({0, (md.bands[0].top + md.bands[1].bottom) * 0.5f, zFront + 0.01f}, {W - 0.1f, 0.22f, 0.03f}, md.stripe);
        break;
    case Kind::School: {
        const float zh = zFront, zEnd = L * 0.5f;
        // Bonnet over the front wheels, grille and fenders.
        b.paint.Box({0, 1.25f, (zh + zEnd) * 0.5f}, {W - 0.25f, 0.5f, md.hood});
        b.paint.Box({0, 1.52f, (zh + zEnd) * 0.5f - 0.1f}, {W - 0.5f, 0.08f, md.hood - 0.2f}, {-3, 0, 0});
        // The nose block starts 10 cm ahead of the tyre, so the front wheel stays visible. It ends
        // at 1.0 m, where the bonnet box begins.
        float frontOfWheel = md.frontAxle + md.wheelR + 0.1f;
        b.paint.Box({0, (md.clearance + 1.0f) * 0.5f, (frontOfWheel + zEnd) * 0.5f}, {W - 0.25f, 1.0f - md.clearance, zEnd - frontOfWheel});
        b.trim.Box({0, 0.95f, zEnd + 0.01f}, {1.2f, 0.55f, 0.04f}, Color::FromHex(0x222222));
        for (int i = 0; i < 4; ++i) b.trim.Box({0, 0.75f + 0.12f * float(i), zEnd + 0.03f}, {1.15f, 0.03f, 0.02f}, kGrey);
        for (int s = -1; s <= 1; s += 2) {
            b.trim.Box({s * (hw - 0.05f), 1.06f, md.frontAxle}, {0.4f, 0.1f, 2 * md.wheelR + 0.4f}, Color::FromHex(0x1a1a1a));
            for (float y : {md.bands[0].bottom - 0.35f, md.clearance + 0.45f})
                b.trim.Box({s * (hw + 0.012f), y, (zRear + zFront) * 0.5f}, {0.03f, 0.07f, zFront - zRear}, md.stripe);
        }
        b.trim.Box({-hw - 0.1f, 1.3f, zFront - 1.0f}, {0.04f, 0.45f, 0.45f}, palette::bad);  // stop arm
        // The outer pair at 0.9 is red and the inner pair at 0.6 amber, split by the 0.7 limit.
        for (float x : {-0.9f, -0.6f, 0.6f, 0.9f})
            b.trim.Box({x, H - 0.18f, zFront + 0.02f}, {0.18f, 0.16f, 0.04f}, std::fabs(x) > 0.7f ? palette::bad : kAmberDim);
        break;
    }
    }

    // Indicator housings at the corners (the glow is a lamp of its own).
    for (int s = -1; s <= 1; s += 2) {
        // Indicator puts its lamps at these same corner heights, a little further out, so moving a
        // housing means moving the lamp there too.
        b.trim.Box({s * (hw - 0.12f), md.clearance + 0.5f, L * 0.5f + 0.02f}, {0.2f, 0.14f, 0.04f}, kAmberDim);
        b.trim.Box({s * (hw - 0.12f), md.clearance + 0.75f, zRear - 0.02f}, {0.2f, 0.14f, 0.04f}, kAmberDim);
    }
}

// The driver sits at passenger floor level unless the windscreen starts too low for that: with a
// floor at 1.2 and glass from 1.3, the result is 1.3 - 0.55 = 0.75.
float DriverFloor(const Model& md) { return std::min(md.floorY, md.frontGlass.front().bottom - 0.55f); }

// Seat points are appended to seats without clearing it, upper deck first, then front to back and
// left to right within a row. The driver's seat is built but not listed.
void BuildInterior(const Model& md, Built& b, std::vector<Vector3>& seats) {
    const float hw = md.W * 0.5f;
    const float zFront = md.L * 0.5f - md.hood, zRear = -md.L * 0.5f;
    // Clears everything from half a metre behind the front door up to the windscreen, for the
    // entrance and the driver.
    std::vector<Span> keepClear = {{md.front.z - md.front.width * 0.5f - 0.5f, zFront}};
    for (const DoorPlace& d : {md.second}) keepClear.push_back({d.z - d.width * 0.5f - 0.25f, d.z + d.width * 0.5f + 0.25f});
    for (const DoorPlace& d : md.moreDoors) keepClear.push_back({d.z - d.width * 0.5f - 0.25f, d.z + d.width * 0.5f + 0.25f});
    if (md.bellows) keepClear.push_back({md.bellowsZ - 0.6f, md.bellowsZ + 0.6f});

    auto row = [&](float z, float floor) {
        for (float x : {-(hw - 0.42f), -(hw - 0.95f), hw - 0.95f, hw - 0.42f}) {
            // The point lies on top of the cushion: its centre at 0.42 plus half its 0.1
            // thickness.
            Vector3 seat(x, floor + 0.47f, z);
            seats.push_back(seat);
            b.trim.Box({x, floor + 0.42f, z}, {0.46f, 0.1f, 0.44f}, md.seat);
            b.trim.Box({x, floor + 0.75f, z - 0.24f}, {0.46f, 0.62f, 0.08f}, md.seat);
            b.trim.Box({x, floor + 0.2f, z}, {0.08f, 0.4f, 0.08f}, kGrey);
        }
    };
    auto deck = [&](float floor, float from, float to, const std::vector<Span>& clear) {
        // Steps towards the rear, so rowSpacing must be positive or the loop would not end.
        for (float z = from; z >= to; z -= md.rowSpacing) {
            bool blocked = false;
            // A row takes up 25 cm either way and may touch a clear span but not enter it. A
            // blocked row is dropped without shifting those behind it, so the spacing grid stays
            // the same.
            for (Span c : clear) blocked |= z + 0.25f > c.a && z - 0.25f < c.b;
            if (!blocked) row(z, floor);
        }
    };
    // The row's front edge is 0.8 - 0.25 = 0.55 m behind the door, just outside the 0.5 m kept
    // clear, so the first row is not dropped by the door's own span.
    float firstRow = md.front.z - md.front.width * 0.5f - 0.8f;
    if (md.upperFloorY > 0) {
        // The upper deck has no doors to keep free, so its rows start right behind the front
        // glass.
        deck(md.upperFloorY, zFront - 0.5f, zRear + 0.5f, {});
        deck(md.floorY, firstRow, zRear + 0.5f, keepClear);
    } else {
        deck(md.floorY, firstRow, zRear + 0.5f, keepClear);
    }

    // Driver's seat; the dashboard and wheel come with the cabin.
    float dz = zFront - 1.2f, df = DriverFloor(md);
    b.trim.Box({-hw + 0.8f, df + 0.45f, dz}, {0.5f, 0.12f, 0.5f}, kDark);
    b.trim.Box({-hw + 0.8f, df + 0.8f, dz - 0.25f}, {0.5f, 0.7f, 0.1f}, kDark);
}

}  // namespace busway::content::bus
