#include "content/prefabs/Bus.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "content/common/Kit.h"
#include "content/prefabs/BusCabin.h"
#include "content/prefabs/People.h"
#include "content/prefabs/bus/MeshBuild.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleFactory.h"
#include "engine/vehicle/WheelCollider.h"
#include "game/state/SaveData.h"

namespace busway::content {
namespace {
using namespace engine;
using build::MeshBuild;

enum class Kind { City, Articulated, Coach, DoubleDecker, School };

struct Span {
    float a, b;  // along z, a < b
};
struct Band {
    float bottom, top;
};
struct DoorPlace {
    float z, width;
};

struct Model {
    Kind kind;
    BusModelInfo info;
    float L, W, H;
    float clearance;  // underside of the body
    float floorY;     // cabin floor
    float upperFloorY = 0;
    std::vector<Band> bands;       // side window rows
    std::vector<Band> frontGlass;  // windscreen rows
    float frontAxle, rearAxle;
    std::vector<float> extraAxles;  // looks only
    float wheelR = 0.52f, halfTrack = 1.05f;
    float mass = 13000, torqueScale = 1;
    Color paint, stripe, seat;
    DoorPlace front, second;
    std::vector<DoorPlace> moreDoors;  // fixed, closed
    float hood = 0;                   // bonnet length in front of the cabin
    float bellowsZ = 0;
    bool bellows = false;
    float rowSpacing = 0.8f;
};

const std::vector<Model>& Models() {
    static const std::vector<Model> models = [] {
        std::vector<Model> m(5);
        Model& city = m[0];
        city.kind = Kind::City;
        city.info = {"City", 0, 0.1f, 2.0f, false, false, true, false, false, true, false};
        city.L = 12.0f, city.W = 2.55f, city.H = 3.2f, city.clearance = 0.32f, city.floorY = 0.4f;
        city.bands = {{1.25f, 2.6f}};
        city.frontGlass = {{0.95f, 2.75f}};
        city.frontAxle = 3.3f, city.rearAxle = -2.7f;
        city.paint = palette::busBody, city.stripe = palette::busStripe, city.seat = Color::FromHex(0x3a6ea5);
        city.front = {4.85f, 1.2f}, city.second = {-0.4f, 1.3f};

        Model& art = m[1];
        art = city;
        art.kind = Kind::Articulated;
        art.info = {"Articulated", 5000, 0.1f, 2.5f, true, false, true, true, false, true, false};
        art.L = 17.6f, art.mass = 18000, art.torqueScale = 1.35f;
        art.frontAxle = 5.7f, art.rearAxle = 0.1f, art.extraAxles = {-6.2f};
        art.paint = Color::FromHex(0x2a9d8f), art.stripe = Color::FromHex(0xf4f1e8), art.seat = Color::FromHex(0xe76f51);
        art.front = {7.75f, 1.2f}, art.second = {2.6f, 1.3f}, art.moreDoors = {{-3.8f, 1.3f}};
        art.bellows = true, art.bellowsZ = -1.6f;

        Model& coach = m[2];
        coach.kind = Kind::Coach;
        coach.info = {"Coach", 12000, 0.12f, 2.0f, true, true, true, true, true, true, true};
        coach.L = 13.0f, coach.W = 2.55f, coach.H = 3.75f, coach.clearance = 0.35f, coach.floorY = 1.35f;
        coach.bands = {{1.85f, 3.25f}};
        coach.frontGlass = {{1.25f, 3.4f}};
        coach.frontAxle = 3.9f, coach.rearAxle = -2.9f, coach.extraAxles = {-4.25f};
        coach.mass = 14500, coach.torqueScale = 1.2f;
        coach.paint = Color::FromHex(0x1d3557), coach.stripe = palette::gold, coach.seat = Color::FromHex(0x9b2226);
        coach.front = {5.5f, 0.95f}, coach.second = {-0.6f, 0.95f};

        Model& dd = m[3];
        dd.kind = Kind::DoubleDecker;
        dd.info = {"Double Decker", 20000, 0.1f, 2.0f, true, false, true, true, false, true, false};
        dd.L = 11.2f, dd.W = 2.55f, dd.H = 4.35f, dd.clearance = 0.3f, dd.floorY = 0.36f, dd.upperFloorY = 2.45f;
        dd.bands = {{1.2f, 2.15f}, {2.85f, 3.95f}};
        dd.frontGlass = {{0.95f, 2.2f}, {2.85f, 3.95f}};
        dd.frontAxle = 3.0f, dd.rearAxle = -2.6f;
        dd.mass = 12500;
        dd.paint = Color::FromHex(0xd62828), dd.stripe = Color::FromHex(0xf4e9cd), dd.seat = Color::FromHex(0x3d405b);
        dd.front = {4.45f, 1.15f}, dd.second = {-0.25f, 1.2f};

        Model& school = m[4];
        school.kind = Kind::School;
        school.info = {"School Bus", 35000, 0.08f, 2.0f, false, true, true, false, true, false, true};
        school.L = 10.0f, school.W = 2.4f, school.H = 3.0f, school.clearance = 0.4f, school.floorY = 0.75f;
        school.bands = {{1.45f, 2.45f}};
        school.frontGlass = {{1.55f, 2.6f}};
        school.hood = 1.5f;
        school.frontAxle = 4.15f, school.rearAxle = -2.8f;
        school.wheelR = 0.46f, school.halfTrack = 0.98f, school.mass = 8000, school.torqueScale = 0.75f;
        school.paint = Color::FromHex(0xf7b801), school.stripe = Color::FromHex(0x1a1a1a), school.seat = Color::FromHex(0x6a994e);
        school.front = {2.95f, 0.9f}, school.second = {-4.25f, 0.8f};
        school.rowSpacing = 0.7f;
        return m;
    }();
    return models;
}

const Model& ModelAt(int index) {
    const auto& m = Models();
    int n = int(m.size());
    return m[size_t(((index % n) + n) % n)];
}

// The parts of `whole` not covered by any cut.
std::vector<Span> Subtract(Span whole, std::vector<Span> cuts) {
    std::sort(cuts.begin(), cuts.end(), [](Span x, Span y) { return x.a < y.a; });
    std::vector<Span> out;
    float at = whole.a;
    for (Span c : cuts) {
        if (c.b <= at || c.a >= whole.b) continue;
        if (c.a > at) out.push_back({at, c.a});
        at = std::max(at, c.b);
    }
    if (at < whole.b) out.push_back({at, whole.b});
    return out;
}

Span DoorSpan(const DoorPlace& d) { return {d.z - d.width * 0.5f, d.z + d.width * 0.5f}; }

std::shared_ptr<Material> VertexMaterial() {
    static auto m = [] {
        auto mat = Material::Create(Color::white());
        mat->name = "BusTrim";
        return mat;
    }();
    return m;
}

const Color kDark = Color::FromHex(0x2b2b2e);
const Color kGrey = Color::FromHex(0x6b7280);
const Color kLight = Color::FromHex(0xdfe3e8);
const Color kAmberDim = Color::FromHex(0xb7791f);

// ---- wheels ----

std::shared_ptr<Mesh> RimMesh(int set, float R) {
    static std::map<std::pair<int, int>, std::shared_ptr<Mesh>> cache;
    auto& slot = cache[{set, int(R * 1000)}];
    if (slot) return slot;
    MeshBuild b;
    const Vector3 axle(0, 0, 90);  // cylinders along X
    b.Cylinder({0, 0, 0}, R, 0.36f, palette::tyre, axle, 18);
    b.Cylinder({0, 0, 0}, R * 0.8f, 0.37f, Color::FromHex(0x1f1f22), axle, 18);  // sidewall
    auto spokes = [&](int n, float w, float r0, float r1, Color c, float twist = 0) {
        for (int i = 0; i < n; ++i) {
            float a = 360.0f * float(i) / float(n);
            float rad = a * Mathf::Deg2Rad, mid = (r0 + r1) * 0.5f;
            b.Box({0, std::cos(rad) * mid, std::sin(rad) * mid}, {0.40f, r1 - r0, w}, c, {a, 0, twist});
        }
    };
    switch (set) {
    case 0:  // steel wheel: silver disc, dark hub, eight holes
        b.Cylinder({0, 0, 0}, R * 0.62f, 0.38f, Color::FromHex(0xb8bec6), axle, 16);
        b.Cylinder({0, 0, 0}, R * 0.22f, 0.42f, kGrey, axle, 10);
        for (int i = 0; i < 8; ++i) {
            float a = 2 * Mathf::PI * float(i) / 8;
            b.Box({0, std::cos(a) * R * 0.42f, std::sin(a) * R * 0.42f}, {0.39f, R * 0.1f, R * 0.1f}, kGrey);
        }
        break;
    case 1:  // chrome five-spoke
        b.Cylinder({0, 0, 0}, R * 0.64f, 0.37f, Color::FromHex(0x2b2b2e), axle, 16);
        b.Cylinder({0, 0, 0}, R * 0.66f, 0.375f, Color::FromHex(0xe6e9ee), axle, 16);
        b.Cylinder({0, 0, 0}, R * 0.58f, 0.38f, Color::FromHex(0x111111), axle, 16);
        spokes(5, R * 0.16f, R * 0.12f, R * 0.6f, Color::FromHex(0xf2f4f7));
        b.Cylinder({0, 0, 0}, R * 0.16f, 0.42f, Color::FromHex(0xf2f4f7), axle, 10);
        break;
    case 2:  // black disc, red ring
        b.Cylinder({0, 0, 0}, R * 0.68f, 0.38f, Color::FromHex(0xe63946), axle, 18);
        b.Cylinder({0, 0, 0}, R * 0.56f, 0.40f, Color::FromHex(0x141414), axle, 16);
        b.Cylinder({0, 0, 0}, R * 0.14f, 0.42f, Color::FromHex(0xe63946), axle, 10);
        break;
    case 3:  // gold multi-spoke
        b.Cylinder({0, 0, 0}, R * 0.64f, 0.37f, Color::FromHex(0xd4a017), axle, 16);
        b.Cylinder({0, 0, 0}, R * 0.57f, 0.38f, Color::FromHex(0x1a1a1a), axle, 16);
        spokes(10, R * 0.07f, R * 0.14f, R * 0.58f, Color::FromHex(0xf2c230));
        b.Cylinder({0, 0, 0}, R * 0.15f, 0.42f, Color::FromHex(0xf2c230), axle, 10);
        break;
    case 4:  // white dish with round holes
        b.Cylinder({0, 0, 0}, R * 0.66f, 0.38f, Color::FromHex(0xf8f9fa), axle, 18);
        for (int i = 0; i < 6; ++i) {
            float a = 2 * Mathf::PI * float(i) / 6;
            b.Cylinder({0, std::cos(a) * R * 0.42f, std::sin(a) * R * 0.42f}, R * 0.1f, 0.39f, Color::FromHex(0x1a1a1a), axle, 8);
        }
        b.Cylinder({0, 0, 0}, R * 0.18f, 0.42f, Color::FromHex(0xadb5bd), axle, 10);
        break;
    case 5:  // blue turbine
        b.Cylinder({0, 0, 0}, R * 0.64f, 0.38f, Color::FromHex(0x0a2463), axle, 18);
        spokes(12, R * 0.08f, R * 0.2f, R * 0.62f, Color::FromHex(0x3e92cc), 0);
        b.Cylinder({0, 0, 0}, R * 0.2f, 0.42f, Color::FromHex(0xd8e2dc), axle, 10);
        break;
    default:  // bronze eight-spoke star
        b.Cylinder({0, 0, 0}, R * 0.65f, 0.37f, Color::FromHex(0x8d5b2e), axle, 16);
        b.Cylinder({0, 0, 0}, R * 0.56f, 0.38f, Color::FromHex(0x2a1a0e), axle, 16);
        spokes(8, R * 0.14f, R * 0.1f, R * 0.58f, Color::FromHex(0xcd7f32));
        b.Cylinder({0, 0, 0}, R * 0.17f, 0.42f, Color::FromHex(0xcd7f32), axle, 8);
        break;
    }
    slot = b.mesh();
    return slot;
}

GameObject* WheelModel(const std::string& name, Transform* parent, Vector3 at, float R) {
    GameObject* w = Empty(name, parent, at);
    for (int i = 0; i < kRimSetCount; ++i) {
        GameObject* rim = SolidShared("Rim" + std::to_string(i), RimMesh(i, R), VertexMaterial(), {0, 0, 0}, &w->transform());
        if (i != 0) rim->SetActive(false);
    }
    return w;
}

// ---- body ----

// Side projection for the body's uvs: a wrap runs along the whole side.
void ProjectUVs(Mesh& m, const Model& md) {
    // The lower three quarters of a wrap cover the panels under the windows, where it shows.
    float len = md.L, belt = md.bands.front().bottom;
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        const Vector3& p = m.vertices[i];
        const Vector3& n = m.normals[i];
        float v = p.y < belt ? 0.75f * Mathf::Clamp01((p.y - md.clearance) / (belt - md.clearance))
                             : 0.75f + 0.25f * Mathf::Clamp01((p.y - belt) / (md.H - belt));
        float u = (p.z + len * 0.5f) / len;
        if (std::fabs(n.z) > 0.7f) u = 0.02f + 0.06f * (p.x + md.W * 0.5f) / md.W;
        if (n.y > 0.7f) v = 0.99f;
        if (n.x < -0.5f) u = 1.0f - u;  // the left side reads front to back as well
        m.uv[i] = {u, v};
    }
    m.MarkChanged();
}

struct Built {
    MeshBuild paint, trim, glass;
};

void BuildShell(const Model& md, Built& b) {
    const float L = md.L, W = md.W, H = md.H, hw = W * 0.5f;
    const float zFront = L * 0.5f - md.hood, zRear = -L * 0.5f;
    const float t = 0.06f;
    std::vector<Span> arches;
    std::vector<float> axles = {md.frontAxle, md.rearAxle};
    for (float z : md.extraAxles) axles.push_back(z);
    for (float z : axles)
        if (z < zFront) arches.push_back({z - md.wheelR - 0.12f, z + md.wheelR + 0.12f});
    std::vector<Span> doors = {DoorSpan(md.front), DoorSpan(md.second)};
    for (auto& d : md.moreDoors) doors.push_back(DoorSpan(d));
    std::vector<Span> gaps;
    if (md.bellows) gaps.push_back({md.bellowsZ - 0.4f, md.bellowsZ + 0.4f});
    const float archTop = 2 * md.wheelR + 0.12f;
    const Band b0 = md.bands.front();

    for (int s = -1; s <= 1; s += 2) {
        float x = s * (hw - t * 0.5f);
        std::vector<Span> cuts = gaps;
        if (s > 0) cuts.insert(cuts.end(), doors.begin(), doors.end());
        std::vector<Span> cutsArch = cuts;
        cutsArch.insert(cutsArch.end(), arches.begin(), arches.end());
        // Lower panels, full height between the wheels, above the arches over them.
        for (Span p : Subtract({zRear, zFront}, cutsArch)) {
            b.paint.Box({x, (md.clearance + b0.bottom) * 0.5f, (p.a + p.b) * 0.5f}, {t, b0.bottom - md.clearance, p.b - p.a});
            b.trim.Box({x + s * 0.01f, md.clearance + 0.1f, (p.a + p.b) * 0.5f}, {t, 0.2f, p.b - p.a}, kDark);  // rubbing strip
        }
        for (Span a : arches)
            for (Span p : Subtract(a, cuts)) {
                b.paint.Box({x, (archTop + b0.bottom) * 0.5f, (p.a + p.b) * 0.5f}, {t, b0.bottom - archTop, p.b - p.a});
                b.trim.Box({s * (hw - 0.45f), (md.clearance + archTop) * 0.5f + 0.1f, (p.a + p.b) * 0.5f},
                           {0.04f, archTop - md.clearance, p.b - p.a}, kDark);  // wheel well
            }
        // Belt-line stripe just under the windows.
        for (Span p : Subtract({zRear, zFront}, cuts))
            b.trim.Box({x + s * 0.012f, b0.bottom - 0.08f, (p.a + p.b) * 0.5f}, {t, 0.16f, p.b - p.a}, md.stripe);
        // Window rows: glass behind, pillars in front.
        for (size_t k = 0; k < md.bands.size(); ++k) {
            const Band& bd = md.bands[k];
            std::vector<Span> rowCuts = k == 0 ? cuts : gaps;
            for (Span p : Subtract({zRear + 0.25f, zFront - 0.25f}, rowCuts)) {
                b.glass.Box({x - s * 0.01f, (bd.bottom + bd.top) * 0.5f, (p.a + p.b) * 0.5f}, {0.04f, bd.top - bd.bottom, p.b - p.a});
                int n = std::max(1, int(std::round((p.b - p.a) / 1.35f)));
                for (int i = 0; i <= n; ++i) {
                    float z = p.a + (p.b - p.a) * float(i) / float(n);
                    b.paint.Box({x + s * 0.005f, (bd.bottom + bd.top) * 0.5f, z}, {t + 0.01f, bd.top - bd.bottom, 0.14f});
                }
            }
            // The corners round the glass.
            for (float z : {zRear + 0.125f, zFront - 0.125f})
                b.paint.Box({x, (bd.bottom + bd.top) * 0.5f, z}, {t, bd.top - bd.bottom, 0.25f});
            for (Span g : gaps) (void)g;
            float above = k + 1 < md.bands.size() ? md.bands[k + 1].bottom : H - 0.12f;
            for (Span p : Subtract({zRear, zFront}, gaps))
                b.paint.Box({x, (bd.top + above) * 0.5f, (p.a + p.b) * 0.5f}, {t, above - bd.top, p.b - p.a});
            if (k + 1 == md.bands.size())
                for (Span p : Subtract({zRear, zFront}, gaps))
                    b.trim.Box({x + s * 0.012f, bd.top + 0.12f, (p.a + p.b) * 0.5f}, {t, 0.1f, p.b - p.a}, md.stripe);
        }
        // Gaps in the glass at the doors are filled by the doors; a dark frame marks each one.
        if (s > 0)
            for (size_t i = 2; i < doors.size(); ++i) {
                const Span d = doors[i];
                float zc = (d.a + d.b) * 0.5f, dw = d.b - d.a;
                b.glass.Box({hw - 0.02f, (md.clearance + b0.top) * 0.5f + 0.1f, zc}, {0.04f, b0.top - md.clearance - 0.3f, dw});
                b.trim.Box({hw + 0.01f, (md.clearance + b0.top) * 0.5f + 0.1f, zc}, {0.03f, b0.top - md.clearance - 0.2f, 0.06f},
                           kDark);
            }
    }

    // Front face: panels round the windscreen rows.
    auto face = [&](float z, const std::vector<Band>& rows, float inset) {
        float y = md.clearance;
        for (const Band& r : rows) {
            b.paint.Box({0, (y + r.bottom) * 0.5f, z}, {W, r.bottom - y, 0.08f});
            b.glass.Box({0, (r.bottom + r.top) * 0.5f, z + (z > 0 ? 0.01f : -0.01f)}, {W - 2 * inset, r.top - r.bottom, 0.06f});
            for (int s = -1; s <= 1; s += 2) b.paint.Box({s * (hw - inset * 0.5f), (r.bottom + r.top) * 0.5f, z}, {inset, r.top - r.bottom, 0.08f});
            y = r.top;
        }
        b.paint.Box({0, (y + H) * 0.5f, z}, {W, H - y, 0.08f});
    };
    face(zFront - 0.04f, md.frontGlass, 0.12f);
    std::vector<Band> rear;
    for (const Band& r : md.bands) rear.push_back({r.bottom + 0.25f, r.top - 0.05f});
    face(zRear + 0.04f, rear, 0.45f);

    // Roof, floor, bumpers.
    for (Span p : Subtract({zRear, zFront}, gaps)) {
        b.paint.Box({0, H - 0.06f, (p.a + p.b) * 0.5f}, {W, 0.12f, p.b - p.a});
        b.trim.Box({0, md.floorY, (p.a + p.b) * 0.5f}, {W - 0.1f, 0.06f, p.b - p.a}, kGrey);
        if (md.upperFloorY > 0) b.trim.Box({0, md.upperFloorY, (p.a + p.b) * 0.5f}, {W - 0.1f, 0.12f, p.b - p.a}, kGrey);
        b.trim.Box({0, md.clearance + 0.02f, (p.a + p.b) * 0.5f}, {W - 0.05f, 0.04f, p.b - p.a}, kDark);
    }
    b.trim.Box({0, md.clearance + 0.18f, L * 0.5f + 0.06f}, {W + 0.04f, 0.32f, 0.16f}, kDark);
    b.trim.Box({0, md.clearance + 0.18f, zRear - 0.06f}, {W + 0.04f, 0.32f, 0.16f}, kDark);
    // Destination board over the windscreen (its text glows separately).
    float boardY = md.frontGlass.back().top + 0.22f;
    if (boardY < H - 0.12f) b.trim.Box({0, boardY, zFront + 0.01f}, {W * 0.7f, 0.3f, 0.04f}, Color::FromHex(0x111111));
    // Mirrors.
    for (int s = -1; s <= 1; s += 2) {
        b.trim.Box({s * (hw + 0.25f), md.frontGlass.front().top - 0.2f, zFront + 0.25f}, {0.5f, 0.05f, 0.05f}, kDark);
        b.trim.Box({s * (hw + 0.5f), md.frontGlass.front().top - 0.45f, zFront + 0.28f}, {0.08f, 0.45f, 0.22f}, kDark);
    }

    // Bellows of the articulated bus: a black accordion between the halves.
    if (md.bellows) {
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
            std::vector<Span> cuts = arches;
            if (s > 0) cuts.push_back(DoorSpan(md.second));
            for (Span p : Subtract({md.rearAxle + 0.8f, md.frontAxle - 0.8f}, cuts)) {
                int n = std::max(1, int(std::round((p.b - p.a) / 1.5f)));
                for (int i = 0; i < n; ++i) {
                    float a = p.a + (p.b - p.a) * float(i) / float(n), c = p.a + (p.b - p.a) * float(i + 1) / float(n);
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
        for (int s = -1; s <= 1; s += 2)
            b.trim.Box({s * (hw + 0.012f), (md.bands[0].top + md.bands[1].bottom) * 0.5f, 0}, {0.03f, 0.22f, md.L - 0.4f}, md.stripe);
        b.trim.Box({0, (md.bands[0].top + md.bands[1].bottom) * 0.5f, zFront + 0.01f}, {W - 0.1f, 0.22f, 0.03f}, md.stripe);
        break;
    case Kind::School: {
        const float zh = zFront, zEnd = L * 0.5f;
        // Bonnet over the front wheels, grille and fenders.
        b.paint.Box({0, 1.25f, (zh + zEnd) * 0.5f}, {W - 0.25f, 0.5f, md.hood});
        b.paint.Box({0, 1.52f, (zh + zEnd) * 0.5f - 0.1f}, {W - 0.5f, 0.08f, md.hood - 0.2f}, {-3, 0, 0});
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
        for (float x : {-0.9f, -0.6f, 0.6f, 0.9f})
            b.trim.Box({x, H - 0.18f, zFront + 0.02f}, {0.18f, 0.16f, 0.04f}, std::fabs(x) > 0.7f ? palette::bad : kAmberDim);
        break;
    }
    }

    // Indicator housings at the corners (the glow is a lamp of its own).
    for (int s = -1; s <= 1; s += 2) {
        b.trim.Box({s * (hw - 0.12f), md.clearance + 0.5f, L * 0.5f + 0.02f}, {0.2f, 0.14f, 0.04f}, kAmberDim);
        b.trim.Box({s * (hw - 0.12f), md.clearance + 0.75f, zRear - 0.02f}, {0.2f, 0.14f, 0.04f}, kAmberDim);
    }
}

// The driver sits low enough to see out over the dashboard, under a raised passenger floor too.
float DriverFloor(const Model& md) { return std::min(md.floorY, md.frontGlass.front().bottom - 0.55f); }

void BuildInterior(const Model& md, Built& b, std::vector<Vector3>& seats) {
    const float hw = md.W * 0.5f;
    const float zFront = md.L * 0.5f - md.hood, zRear = -md.L * 0.5f;
    std::vector<Span> keepClear = {{md.front.z - md.front.width * 0.5f - 0.5f, zFront}};
    for (const DoorPlace& d : {md.second}) keepClear.push_back({d.z - d.width * 0.5f - 0.25f, d.z + d.width * 0.5f + 0.25f});
    for (const DoorPlace& d : md.moreDoors) keepClear.push_back({d.z - d.width * 0.5f - 0.25f, d.z + d.width * 0.5f + 0.25f});
    if (md.bellows) keepClear.push_back({md.bellowsZ - 0.6f, md.bellowsZ + 0.6f});

    auto row = [&](float z, float floor) {
        for (float x : {-(hw - 0.42f), -(hw - 0.95f), hw - 0.95f, hw - 0.42f}) {
            Vector3 seat(x, floor + 0.47f, z);
            seats.push_back(seat);
            b.trim.Box({x, floor + 0.42f, z}, {0.46f, 0.1f, 0.44f}, md.seat);
            b.trim.Box({x, floor + 0.75f, z - 0.24f}, {0.46f, 0.62f, 0.08f}, md.seat);
            b.trim.Box({x, floor + 0.2f, z}, {0.08f, 0.4f, 0.08f}, kGrey);
        }
    };
    auto deck = [&](float floor, float from, float to, const std::vector<Span>& clear) {
        for (float z = from; z >= to; z -= md.rowSpacing) {
            bool blocked = false;
            for (Span c : clear) blocked |= z + 0.25f > c.a && z - 0.25f < c.b;
            if (!blocked) row(z, floor);
        }
    };
    float firstRow = md.front.z - md.front.width * 0.5f - 0.8f;
    if (md.upperFloorY > 0) {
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

// ---- lamps ----

std::shared_ptr<Material> GlowMaterial(Color c) {
    auto m = Material::Create(c, Material::Shader::Unlit);
    m->emission = c;
    return m;
}

GameObject* Indicator(const std::string& name, Transform* parent, const Model& md, int side) {
    const float hw = md.W * 0.5f;
    Vector3 frontCorner(side * (hw - 0.12f), md.clearance + 0.5f, md.L * 0.5f + 0.05f);
    GameObject* ind = Empty(name, parent, frontCorner);
    auto flare = ind->AddComponent<LensFlare>();
    flare->brightness = 0.0f;
    flare->color = Color::FromHex(0xffb020);
    flare->ghosts = false;
    static auto glow = GlowMaterial(Color::FromHex(0xffa51f));
    MeshBuild lamp;
    lamp.Box({0, 0, 0}, {0.22f, 0.16f, 0.05f});
    lamp.Box({side * 0.14f, 0.15f, -1.0f - md.hood}, {0.04f, 0.1f, 0.2f});  // side repeater
    lamp.Box({0, 0.25f, -md.L - 0.1f}, {0.22f, 0.16f, 0.05f});            // rear
    GameObject* glowGo = SolidShared("Lamp", lamp.mesh(), glow, {0, 0, 0}, &ind->transform());
    glowGo->SetActive(false);
    // The blink drives the lamp and the flare together.
    auto clip = BlinkClip(glowGo, 0.8f);
    LensFlare* f = flare;
    Ref<LensFlare> weak(f);
    clip->AddFloat([weak](float v) {
        if (LensFlare* lf = weak.get()) lf->brightness = v;
    }, {{0, 0.9f}, {0.4f, 0.0f}}, Interpolation::Step);
    auto* anim = ind->AddComponent<Animator>();
    anim->controller = LoopController(clip);
    anim->SetEnabled(false);
    return ind;
}

// ---- doors ----

// Two glass leaves hinged at the outer edges, swinging outwards. The blocking box of the
// opening is switched off once the leaves are out of the way, so walkers pass through.
GameObject* SwingDoor(const std::string& name, Transform* parent, const Model& md, const DoorPlace& d,
                      std::shared_ptr<Material> paint, std::shared_ptr<Material> glass, bool withCollider) {
    const float hw = md.W * 0.5f;
    const float top = md.bands.front().top, bottom = md.clearance + 0.02f, h = top - bottom;
    GameObject* door = Empty(name, parent, {hw + 0.02f, 0, d.z});
    Transform* leaves[2];
    for (int i = 0; i < 2; ++i) {
        float dir = i == 0 ? -1.0f : 1.0f;  // leaf 0 hinges at the front edge and reaches back
        float hingeZ = i == 0 ? d.width * 0.5f : -d.width * 0.5f;
        GameObject* hinge = Empty(i == 0 ? "LeafFront" : "LeafRear", &door->transform(), {0, 0, hingeZ});
        float lw = d.width * 0.5f - 0.02f;
        MeshBuild frame;
        frame.Box({0, bottom + h * 0.5f, dir * 0.04f}, {0.05f, h, 0.08f});
        frame.Box({0, bottom + h * 0.5f, dir * (lw - 0.03f)}, {0.05f, h, 0.06f});
        frame.Box({0, bottom + 0.04f, dir * lw * 0.5f}, {0.05f, 0.08f, lw});
        frame.Box({0, top - 0.04f, dir * lw * 0.5f}, {0.05f, 0.08f, lw});
        frame.Box({0, bottom + h * 0.45f, dir * lw * 0.5f}, {0.05f, 0.06f, lw});
        SolidShared("Frame", frame.mesh(), paint, {0, 0, 0}, &hinge->transform());
        MeshBuild pane;
        pane.Box({0.0f, bottom + h * 0.5f, dir * lw * 0.5f}, {0.025f, h - 0.1f, lw - 0.06f});
        SolidShared("Glass", pane.mesh(), glass, {0, 0, 0}, &hinge->transform());
        leaves[i] = &hinge->transform();
    }
    const float T = 0.9f;
    auto ctl = DoorSwingClip(leaves[0], -85.0f, T);
    Quaternion closedR = leaves[1]->localRotation, openR = closedR * Euler(0, 85.0f, 0);
    ctl->states.at("Open").clip->AddRotation(leaves[1], {{0, closedR}, {T, openR}});
    ctl->states.at("Closed").clip->AddRotation(leaves[1], {{0, openR}, {T, closedR}});
    if (withCollider) {
        const float low = 0.18f;  // clear of the road with the springs fully compressed
        auto* box = door->AddComponent<BoxCollider>(Vector3(0.08f, (low + top) * 0.5f, 0), Vector3(0.3f, top - low, d.width));
        Ref<BoxCollider> weak(box);
        auto set = [weak](bool on) {
            if (BoxCollider* c = weak.get())
                if (c->enabled() != on) c->SetEnabled(on);
        };
        ctl->states.at("Open").clip->AddBool(set, {{0, true}, {T * 0.6f, false}});
        ctl->states.at("Closed").clip->AddBool(set, {{0, true}});
    }
    door->AddComponent<Animator>()->controller = ctl;
    return door;
}

// A fixed door: leaves drawn shut, no animation.
void StaticDoor(Transform* parent, const Model& md, const DoorPlace& d, std::shared_ptr<Material> paint,
                std::shared_ptr<Material> glass, int i) {
    GameObject* door = SwingDoor("Door" + std::to_string(i + 2), parent, md, d, paint, glass, false);
    door->GetComponent<Animator>()->SetEnabled(false);
}

// ---- authored points ----

GameObject* Point(const std::string& name, Transform* parent, Vector3 at, float yaw = 0) {
    return Empty(name, parent, at, {0, yaw, 0});
}

void Chevron(MeshBuild& b, Vector3 at, float yaw) {
    for (int s = -1; s <= 1; s += 2) {
        float a = yaw + s * 40.0f;
        float r = a * Mathf::Deg2Rad;
        Vector3 off(-std::sin(r) * 0.22f, 0, -std::cos(r) * 0.22f);
        b.Box(at + off, {0.12f, 0.02f, 0.5f}, Color::white(), {0, a, 0});
    }
}

float Yaw(Vector3 from, Vector3 to) {
    Vector3 d = to - from;
    return std::atan2(d.x, d.z) * Mathf::Rad2Deg;
}

void BuildPoints(GameObject* root, const Model& md, const std::vector<Vector3>& seats, std::shared_ptr<Material> paint) {
    Transform* t = &root->transform();
    const float hw = md.W * 0.5f, fz = md.front.z, sz = md.second.z;
    const float fl = md.floorY + 0.03f;
    std::vector<Vector3> in = {{hw + 2.0f, 0.02f, fz + 0.4f}, {hw + 0.55f, 0.02f, fz}, {hw - 0.35f, fl, fz},
                               {0, fl, fz - 0.7f}, {0, fl, fz - 2.2f}};
    std::vector<Vector3> out = {{hw + 2.5f, 0.02f, sz - 0.6f}, {hw + 0.55f, 0.02f, sz}, {hw - 0.35f, fl, sz},
                                {0, fl, sz}, {0, fl, sz + 1.4f}};
    GameObject* route = Empty("PassengerRoute", t);
    for (size_t i = 0; i < in.size(); ++i) Point("Point" + std::to_string(i), &route->transform(), in[i]);
    GameObject* exitRoute = Empty("PassengerRouteExit", t);
    for (size_t i = 0; i < out.size(); ++i) Point("Point" + std::to_string(i), &exitRoute->transform(), out[i]);

    GameObject* move = Empty("movePos", t);
    Point("Target0", &move->transform(), in[3]);
    Point("Target1", &move->transform(), in[4]);
    GameObject* sit = Empty("sittingPos", t);
    for (size_t i = 0; i < seats.size(); ++i) Point("Seat" + std::to_string(i), &sit->transform(), seats[i]);

    // Seated figures, shown by the cabin as passengers sit: the first group fills the front half.
    GameObject* seated = Empty("SittingPassengers", t);
    for (int g = 0; g < 2; ++g) {
        GameObject* group = Empty("Seated" + std::to_string(g), &seated->transform());
        for (size_t i = size_t(g); i < seats.size(); i += 2)
            if ((i * 7 + 3) % 5 < 3) MakeSeatedPassenger(int(i), &group->transform(), seats[i], 0);
        group->SetActive(false);
    }

    // Arrows on the ground from the kerb into the door.
    static auto green = GlowMaterial(palette::good);
    MeshBuild arrows;
    for (int i = 0; i < 3; ++i) {
        Vector3 a = in[size_t(i)], b = in[size_t(i + 1)];
        for (float f : {0.3f, 0.7f}) Chevron(arrows, a + (b - a) * f + Vector3(0, 0.03f, 0), Yaw(a, b));
    }
    GameObject* arrowCanvas = Empty("ArrowCanvas", t);
    SolidShared("Arrows", arrows.mesh(), green, {0, 0, 0}, &arrowCanvas->transform());
    arrowCanvas->SetActive(false);

    // Passenger camera: outside, looking back at the front door.
    // Aimed ahead of the door so that it shows left of the option wheel.
    Vector3 camAt(hw + 5.0f, 2.7f, fz + 4.2f), look(hw, 1.1f, fz + 1.6f);
    GameObject* pcam = Empty("PassengerCam", t, camAt);
    pcam->transform().localRotation = LookRotation(look - camAt);
    pcam->AddComponent<Camera>()->fieldOfView = 55;
    pcam->SetActive(false);

    float zFront = md.L * 0.5f - md.hood;
    Vector3 eye(-hw + 0.7f, md.floorY + 1.65f, zFront - 1.0f);
    GameObject* scam = Empty("SteeringWheelCam", t, eye, {8, 0, 0});
    scam->AddComponent<Camera>()->fieldOfView = 65;
    scam->SetActive(false);
    Empty("tracker", t, {0, 0, 0});

    // The opening scene: the driver strolls from the depot to the front door and on to the seat.
    GameObject* cut = Empty("StartingCutScene", t);
    Vector3 start(hw + 9.0f, 0, fz + 7.0f);
    GameObject* driver = MakeDriver(&cut->transform(), start, Yaw(start, in[1]));
    (void)driver;
    GameObject* wps = Empty("waypoints", &cut->transform());
    const float hip = kDriverHipHeight;
    std::vector<Vector3> path = {{hw + 5.0f, hip, fz + 3.0f}, {hw + 1.7f, hip, fz}, {hw - 0.4f, fl + hip, fz},
                                 {-hw + 0.7f, fl + hip, zFront - 0.95f}};
    for (size_t i = 0; i < path.size(); ++i) Point("Waypoint" + std::to_string(i), &wps->transform(), path[i]);
    // Viewpoints for the intro camera round the bus; the first looks at the driver's start.
    GameObject* views = Empty("cameraPositions", &cut->transform());
    std::vector<std::pair<Vector3, Vector3>> vp = {{{hw + 12.0f, 2.2f, fz + 12.0f}, start + Vector3(0, 1.2f, 0)},
                                                  {{hw + 7.0f, 2.0f, fz + 1.5f}, {hw, 1.4f, fz}},
                                                  {{-hw - 9.0f, 4.0f, md.L * 0.5f + 8.0f}, {0, 1.5f, 0}},
                                                  {{0, 3.2f, -md.L * 0.5f - 11.0f}, {0, 1.5f, 0}}};
    for (size_t i = 0; i < vp.size(); ++i) {
        Point("Position" + std::to_string(i), &views->transform(), vp[i].first);
        Point("Target" + std::to_string(i), &views->transform(), vp[i].second);
    }
    cut->SetActive(false);
    (void)paint;
}

GameObject* Lamps(Transform* t, const Model& md) {
    const float hw = md.W * 0.5f, zRear = -md.L * 0.5f;
    static auto head = GlowMaterial(Color::FromHex(0xfff3c4));
    MeshBuild hl;
    float hy = md.kind == Kind::School ? 1.05f : md.clearance + 0.5f;
    for (int s = -1; s <= 1; s += 2) hl.Box({s * (hw - 0.45f), hy, md.L * 0.5f + 0.03f}, {0.42f, 0.2f, 0.04f});
    SolidShared("Headlights", hl.mesh(), head, {0, 0, 0}, t);

    auto red = Material::Create(palette::lampRed);
    red->emission = Color(0.45f, 0.05f, 0.03f, 1);
    red->name = "BrakeLight";
    GameObject* brake = Empty("BrakeLights", t);
    for (int s = -1; s <= 1; s += 2) {
        MeshBuild m;
        m.Box({0, 0, 0}, {0.3f, 0.22f, 0.04f});
        SolidShared(s < 0 ? "BrakeLightL" : "BrakeLightR", m.mesh(), red, {s * (hw - 0.4f), md.clearance + 0.75f, zRear - 0.03f},
                    &brake->transform());
    }
    // Destination display.
    float boardY = md.frontGlass.back().top + 0.22f;
    if (boardY < md.H - 0.12f) {
        static auto amber = GlowMaterial(Color::FromHex(0xffb000));
        MeshBuild d;
        for (int i = 0; i < 9; ++i) d.Box({-0.7f + 0.175f * float(i), 0, 0}, {0.12f, 0.12f, 0.02f});
        SolidShared("Destination", d.mesh(), amber, {0, boardY, md.L * 0.5f - md.hood + 0.04f}, t);
    }
    return brake;
}

}  // namespace

// ---- public ----

int BusModelCount() { return int(Models().size()); }
BusModelInfo BusInfo(int index) { return ModelAt(index).info; }
std::string BusModelName(int index) { return ModelAt(index).info.name; }
int BusPrice(int index) { return ModelAt(index).info.price; }

GameObject* MakeBus(int index, Transform* parent, Vector3 pos, float yaw, bool forGarage) {
    const Model& md = ModelAt(index);
    static const std::array<const char*, 5> names = {"CityBus", "ArticulatedBus", "Coach", "DoubleDecker", "SchoolBus"};
    const std::string name = names[size_t(md.kind)];
    GameObject* root = nullptr;
    const float R = md.wheelR;
    if (forGarage) {
        root = Empty(name, parent);
        root->transform().SetPosition(pos);
        root->transform().SetRotation(Euler(0, yaw, 0));
    } else {
        VehicleBlueprint bp = VehicleBlueprint::Bus();
        bp.name = name;
        bp.mass = md.mass;
        bp.bodySize = {md.W, md.H - md.clearance, md.L};
        bp.bodyCenter = {0, md.clearance + (md.H - md.clearance) * 0.5f, 0};
        bp.centerOfMass = {0, 0.9f, (md.frontAxle + md.rearAxle) * 0.5f};
        bp.wheelRadius = R;
        bp.frontAxleZ = md.frontAxle;
        bp.rearAxleZ = md.rearAxle;
        bp.halfTrack = md.halfTrack;
        bp.wheelAttachY = R + 0.2f - 9.81f / (4.0f * bp.suspensionStiffness);
        auto base = bp.tune;
        float k = md.torqueScale;
        bp.tune = [base, k](VehicleController& v) {
            if (base) base(v);
            v.maxEngineTorque *= k;
            v.brakeForce *= k;
        };
        root = CreateVehicle(bp, pos, Euler(0, yaw, 0), parent);
        root->tag = "Player";
        root->GetComponent<VehicleController>()->isPlayer = true;
    }
    Transform* t = &root->transform();

    auto paint = Material::Create(md.paint);
    paint->mainTexture = Texture2D::White();
    paint->name = "BusPaint";
    auto glass = Material::Create(Color(0.16f, 0.25f, 0.32f, md.kind == Kind::Coach ? 0.85f : 0.62f), Material::Shader::Transparent);
    glass->name = "BusGlass";

    Built b;
    BuildShell(md, b);
    std::vector<Vector3> seats;
    BuildInterior(md, b, seats);
    GameObject* body = SolidShared("Body", b.paint.mesh(), paint, {0, 0, 0}, t);
    ProjectUVs(*body->GetComponent<MeshRenderer>()->mesh, md);
    SolidShared("Trim", b.trim.mesh(), VertexMaterial(), {0, 0, 0}, t);
    SolidShared("Windows", b.glass.mesh(), glass, {0, 0, 0}, t);

    GameObject* front = SwingDoor("FrontDoorAnim", t, md, md.front, paint, glass, !forGarage);
    front->tag = "Door";
    SwingDoor("DoorAnim", t, md, md.second, paint, glass, false);
    for (size_t i = 0; i < md.moreDoors.size(); ++i) StaticDoor(t, md, md.moreDoors[i], paint, glass, int(i));

    Indicator("LeftIndicator", t, md, -1);
    Indicator("RightIndicator", t, md, 1);
    Lamps(t, md);
    BuildPoints(root, md, seats, paint);
    CabinShape cs;
    cs.W = md.W, cs.H = md.H, cs.zFront = md.L * 0.5f - md.hood, cs.driverFloor = DriverFloor(md);
    cs.glassBottom = md.frontGlass.front().bottom, cs.glassTop = md.frontGlass.front().top;
    cs.dash = Color::Lerp(kDark, md.seat, 0.35f), cs.accent = md.stripe;
    MakeBusCabin(t, cs, paint, VertexMaterial());

    // Wheels: the simulated ones pose their models; the extra axles only look the part.
    GameObject* models = Empty("WheelModels", t);
    struct Spot {
        const char* collider;
        const char* model;
        float x, z;
    } spots[] = {{"FL", "WheelFL", -md.halfTrack, md.frontAxle},
                 {"FR", "WheelFR", md.halfTrack, md.frontAxle},
                 {"RL", "WheelRL", -md.halfTrack, md.rearAxle},
                 {"RR", "WheelRR", md.halfTrack, md.rearAxle}};
    for (const Spot& s : spots) {
        GameObject* w = WheelModel(s.model, &models->transform(), {s.x, R, s.z}, R);
        if (!forGarage)
            if (Transform* wc = t->Find(std::string("Wheels/") + s.collider))
                wc->gameObject()->GetComponent<WheelCollider>()->wheelModel = w;
    }
    for (size_t i = 0; i < md.extraAxles.size(); ++i)
        for (int side = -1; side <= 1; side += 2)
            WheelModel(std::string("WheelExtra") + (side < 0 ? "L" : "R") + std::to_string(i), &models->transform(),
                       {side * md.halfTrack, R, md.extraAxles[i]}, R);
    // The level's bus is the one dressed in the garage: same paint or wrap, same rims.
    if (!forGarage) ApplySavedBusLook(root, index);
    return root;
}

std::vector<std::shared_ptr<Material>> BusMaterials(GameObject* bus) {
    if (!bus) return {};
    Transform* body = bus->transform().Find("Body");
    if (!body) return {};
    auto* mr = body->gameObject()->GetComponent<MeshRenderer>();
    return mr ? mr->materials : std::vector<std::shared_ptr<Material>>{};
}

std::vector<BusRimSet> BusRims(GameObject* bus) {
    std::vector<BusRimSet> sets;
    if (!bus) return sets;
    Transform* models = bus->transform().Find("WheelModels");
    if (!models) return sets;
    for (int i = 0; i < kRimSetCount; ++i) {
        const std::string rim = "/Rim" + std::to_string(i);
        auto at = [&](const char* wheel) -> GameObject* {
            Transform* x = models->Find(std::string(wheel) + rim);
            return x ? x->gameObject() : nullptr;
        };
        BusRimSet s{at("WheelFL"), at("WheelFR"), at("WheelRR"), at("WheelRL"), {}};
        for (Transform* w : models->children())
            if (w->gameObject()->name.rfind("WheelExtra", 0) == 0)
                if (Transform* x = w->Find(rim.substr(1))) s.extraWheel.push_back(x->gameObject());
        sets.push_back(std::move(s));
    }
    return sets;
}

void ApplyRims(GameObject* bus, int i) {
    if (i < 0 || i >= kRimSetCount) return;
    auto sets = BusRims(bus);
    if (sets.empty()) return;
    auto each = [](const BusRimSet& s, auto fn) {
        for (GameObject* g : {s.FL, s.FR, s.RR, s.RL})
            if (g) fn(g);
        for (GameObject* g : s.extraWheel)
            if (g) fn(g);
    };
    // The stock wheels stay active; only their drawing is switched.
    each(sets[0], [&](GameObject* g) {
        for (auto* mr : g->GetComponentsInChildren<MeshRenderer>(true)) mr->SetEnabled(i == 0);
    });
    for (size_t k = 1; k < sets.size(); ++k) each(sets[k], [](GameObject* g) { g->SetActive(false); });
    if (i != 0) each(sets[size_t(i)], [](GameObject* g) { g->SetActive(true); });
}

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

void ApplySavedBusLook(GameObject* bus, int index) {
    const auto& records = busway::SaveData::Instance->busDatas;
    if (!bus || index < 0 || index >= int(records.size())) return;
    const busway::BusDataS& r = records[size_t(index)];
    BusLook look;
    look.wrap = r.wrapsActive;
    look.wrapId = r.wrapsId;
    look.rims = r.RimsId;
    if (look.wrap ? (r.wrapsId >= 0 && r.wrapsId < kWrapCount) : (r.PaintId >= 0 && r.PaintId < kPaintCount)) {
        look.paint = PaintColor(r.PaintId);
        ApplyBusLook(bus, look);
    } else {
        ApplyRims(bus, look.rims);  // no paint chosen yet: the body keeps its factory colours
    }
}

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
        unsigned seed = 7;
        auto rnd = [&seed](int n) {
            seed = seed * 1103515245u + 12345u;
            return int((seed >> 16) % unsigned(n));
        };
        for (int x = 0; x < w;) {
            int bw = 18 + rnd(30), bh = 34 + rnd(60);
            Color c = Color::Lerp(Color::FromHex(0x0b132b), Color::FromHex(0x1c2541), float(rnd(100)) / 100.0f);
            for (int yy = 30; yy < std::min(h, 30 + bh); ++yy)
                for (int xx = x; xx < std::min(w, x + bw); ++xx) {
                    bool window = (xx - x) % 6 >= 2 && (xx - x) % 6 < 4 && (yy - 30) % 8 >= 3 && (yy - 30) % 8 < 6 &&
                                  xx - x > 2 && xx - x < bw - 2 && yy < 30 + bh - 4;
                    tex->SetPixel(xx, yy, window && rnd(5) > 0 ? Color::FromHex(0xffd166) : c);
                }
            x += bw + rnd(4);
        }
        for (int s = 0; s < 3; ++s)
            for (int y = 4 + s * 8; y < 8 + s * 8; ++y)
                for (int x = 0; x < w; ++x) tex->SetPixel(x, y, s == 1 ? Color::FromHex(0xf4f1e8) : Color::FromHex(0xf77f00));
    } else {
        // Rolling waves from deep blue to sky.
        tex->name = "WrapWaves";
        Color sky = Color::FromHex(0x8ecae6), deep = Color::FromHex(0x023e8a);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float fx = float(x) / float(w) * 6.2831853f;
                Color c = Color::Lerp(sky, Color::white(), float(y) / float(h) * 0.4f);
                for (int k = 0; k < 5; ++k) {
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

Color PaintColor(int id) {
    static const std::array<Color, kPaintCount> paints = {
        Color::FromHex(0xf4f1e8), Color::FromHex(0xd62828), palette::busBody,         Color::FromHex(0xf7b801),
        Color::FromHex(0x2d6a4f), Color::FromHex(0x2a9d8f), Color::FromHex(0x1f78d1), Color::FromHex(0x1d3557),
        Color::FromHex(0x6a4c93), Color::FromHex(0xf15bb5), Color::FromHex(0x2b2d42), Color::FromHex(0xadb5bd),
        Color::FromHex(0x90be6d)};
    return paints[size_t(std::clamp(id, 0, kPaintCount - 1))];
}

}  // namespace busway::content
