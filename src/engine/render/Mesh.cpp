/*
 * Generates triangle meshes on the CPU and maintains the data derived from them. A shape starts as
 * an empty Mesh, is filled through Builder, which settles the winding of each triangle, and goes
 * through Finish so that its bounds match its vertices. The Shared variants wrap the same
 * generators in a mutex-guarded cache of weak pointers, while both ribbons take their corner
 * directions from Sides. Append, RecalculateNormals and ReleaseArrays work on a mesh that already
 * exists. Of these, Append bumps the version itself; after RecalculateNormals the caller still has
 * to call MarkChanged.
 */
#include "engine/render/Mesh.h"

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>

namespace engine {
namespace {

struct Builder {
    Mesh& m;
    // Sized up front where the count is known: a prop's primitive lives as long as the scene,
    // and the slack of growth by doubling would stay with it.
    Builder(Mesh& mesh, size_t vertices = 0, size_t indices = 0) : m(mesh) {
        m.vertices.reserve(vertices);
        m.normals.reserve(vertices);
        m.uv.reserve(vertices);
        m.indices.reserve(indices);
    }
    // Pushes to all three arrays together so they stay the same length, and returns the new
    // vertex's index for Tri and Quad.
    std::uint32_t Add(Vector3 p, Vector3 n, Vector2 t) {
        m.vertices.push_back(p);
        m.normals.push_back(n);
        m.uv.push_back(t);
        return std::uint32_t(m.vertices.size() - 1);
    }
    // Winds the triangle so that it faces `outward` (clockwise seen from that side).
    void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c, Vector3 outward) {
        // In this left-handed convention the cross product points to the side from which a, b, c
        // run clockwise, so a negative dot means the order must be reversed.
        Vector3 n = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        if (glm::dot(n, outward) < 0) std::swap(b, c);
        m.indices.insert(m.indices.end(), {a, b, c});
    }
    // The corners must go round the perimeter, since the quad is split along the diagonal from a
    // to c.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, Vector3 outward) {
        Tri(a, b, c, outward);
        Tri(a, c, d, outward);
    }
};

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m) {
    m->RecalculateBounds();
    return m;
}

}  // namespace

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    // Starts from a real vertex, so a mesh lying away from the origin does not get the origin into
    // its bounds.
    bounds_.min = bounds_.max = vertices[0];
    for (auto& v : vertices) bounds_.Encapsulate(v);
}

void Mesh::ReleaseArrays() {
    if (readable || released_) return;
    // The count has to be taken before the arrays are emptied, because indexCount() answers from
    // it afterwards. The early return on released_ keeps a second call from overwriting it with 0.
    releasedIndices_ = std::uint32_t(indices.size());
    released_ = true;
    // Swapped with empties so the memory really goes back.
    std::vector<Vector3>().swap(vertices);
    std::vector<Vector3>().swap(normals);
    std::vector<Vector2>().swap(uv);
    std::vector<Color>().swap(colors);
    std::vector<std::uint32_t>().swap(indices);
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3(0.0f));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        auto a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // Left unnormalised: its length is twice the triangle's area, so large faces weigh more in
        // the normal of a shared vertex.
        Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    // Vertices without a usable triangle have a zero sum, which cannot be normalised; they point
    // up instead.
    for (auto& n : normals) n = glm::length(n) > 0 ? glm::normalize(n) : Vector3(0, 1, 0);
}

// Copies the other mesh's vertices through the matrix and shifts its indices past those already
// here. Colours are padded, but this mesh's normals and uv must already be as long as its
// vertices, or the new entries would line up with the wrong ones.
void Mesh::Append(const Mesh& o, const Matrix4& at, Color tint) {
    auto base = std::uint32_t(vertices.size());
    if (colors.size() < vertices.size()) colors.resize(vertices.size(), Color::white());
    // The inverse transpose keeps normals perpendicular to their surface under uneven scale: with
    // scale (2, 1, 1), a normal along (1, 1, 0) becomes (0.5, 1, 0) before normalising. The matrix
    // must be invertible.
    glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(at)));
    for (size_t i = 0; i < o.vertices.size(); ++i) {
        vertices.push_back(Vector3(at * Vector4(o.vertices[i], 1.0f)));
        normals.push_back(glm::normalize(nm * (i < o.normals.size() ? o.normals[i] : Vector3(0, 1, 0))));
        uv.push_back(i < o.uv.size() ? o.uv[i] : Vector2(0.0f));
        Color c = i < o.colors.size() ? o.colors[i] : Color::white();
        colors.push_back({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
    }
    for (auto i : o.indices) indices.push_back(base + i);
    MarkChanged();
}

std::shared_ptr<Mesh> Mesh::Box(Vector3 size) {
    auto m = std::make_shared<Mesh>();
    Builder b(*m, 24, 36);
    Vector3 h = size * 0.5f;
    const Vector3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3& n : axes) {
        // Any axis not parallel to n will do as the first edge direction; Y serves the four side
        // faces and X the top and bottom.
        Vector3 u = std::fabs(n.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
        Vector3 v = glm::cross(n, u);
        std::uint32_t i[4];
        const Vector2 c[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int k = 0; k < 4; ++k) {
            // Picks a corner of the cube from -1 to 1, then scales it by the half size. For size
            // (2, 4, 6) and the +X face, the first corner is (1, -1, -1) * (1, 2, 3) = (1, -2,
            // -3).
            Vector3 p = (n + u * c[k].x + v * c[k].y) * h;
            i[k] = b.Add(p, n, (c[k] + 1.0f) * 0.5f);
        }
        b.Quad(i[0], i[1], i[2], i[3], n);
    }
    return Finish(m);
}

std::shared_ptr<Mesh> Mesh::Cylinder(float r, float height, int seg) {
    auto m = std::make_shared<Mesh>();
    // Each segment has 4 side vertices and 3 for each of two caps, giving 10 vertices and 12
    // indices; 16 segments make 160 and 192. With no segments the mesh stays empty.
    Builder b(*m, size_t(std::max(0, seg)) * 10, size_t(std::max(0, seg)) * 12);
    float hy = height * 0.5f;
    for (int i = 0; i < seg; ++i) {
        float a0 = 2 * Mathf::PI * i / seg, a1 = 2 * Mathf::PI * (i + 1) / seg;
        Vector3 d0(std::cos(a0), 0, std::sin(a0)), d1(std::cos(a1), 0, std::sin(a1));
        // Flat-ish shading per side keeps the low-poly look.
        Vector3 n = glm::normalize(d0 + d1);
        float u0 = float(i) / seg, u1 = float(i + 1) / seg;
        auto p0 = b.Add(d0 * r + Vector3(0, -hy, 0), n, {u0, 0});
        auto p1 = b.Add(d1 * r + Vector3(0, -hy, 0), n, {u1, 0});
        auto p2 = b.Add(d1 * r + Vector3(0, hy, 0), n, {u1, 1});
        auto p3 = b.Add(d0 * r + Vector3(0, hy, 0), n, {u0, 1});
        b.Quad(p0, p1, p2, p3, n);
        for (int cap = -1; cap <= 1; cap += 2) {
            Vector3 cn(0, float(cap), 0);
            auto c = b.Add(Vector3(0, hy * cap, 0), cn, {0.5f, 0.5f});
            auto q0 = b.Add(d0 * r + Vector3(0, hy * cap, 0), cn, Vector2(d0.x, d0.z) * 0.5f + 0.5f);
            auto q1 = b.Add(d1 * r + Vector3(0, hy * cap, 0), cn, Vector2(d1.x, d1.z) * 0.5f + 0.5f);
            b.Tri(c, q0, q1, cn);
        }
    }
    return Finish(m);
}

namespace {
// A sphere stretched by `stretch` along Y between its hemispheres (0 gives a sphere).
std::shared_ptr<Mesh> Pill(float r, float stretch, int seg) {
    auto m = std::make_shared<Mesh>();
    int rings = std::max(4, seg / 2);
    // An even count puts a ring exactly on the equator, where the hemispheres are pulled apart.
    if (rings % 2) ++rings;
    int rows = rings + (stretch > 0 ? 1 : 0);
    auto ring = size_t(std::max(0, seg) + 1);
    Builder b(*m, ring * size_t(rows + 1), size_t(rows) * size_t(std::max(0, seg)) * 6);
    int base = 0;
    for (int j = 0; j <= rings; ++j) {
        float phi = Mathf::PI * j / rings;  // 0 at the top
        float y = std::cos(phi) * r + (j <= rings / 2 ? stretch : -stretch) * 0.5f;
        // Runs to seg inclusive: the last column repeats the first position with u = 1, so the
        // texture does not run backwards across the seam.
        for (int i = 0; i <= seg; ++i) {
            float th = 2 * Mathf::PI * i / seg;
            Vector3 n(std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th));
            b.Add(Vector3(n.x * r, y, n.z * r), n, {float(i) / seg, 1.0f - float(j) / rings});
        }
        if (j == rings / 2 && stretch > 0) {
            // Repeat the equator ring for the straight middle.
            for (int i = 0; i <= seg; ++i) {
                float th = 2 * Mathf::PI * i / seg;
                Vector3 n(std::cos(th), 0, std::sin(th));
                b.Add(Vector3(n.x * r, -stretch * 0.5f, n.z * r), n, {float(i) / seg, 0.5f});
            }
        }
    }
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < seg; ++i) {
            auto a = std::uint32_t(base + j * (seg + 1) + i);
            auto c = a + std::uint32_t(seg + 1);
            // The sum of two opposite corner normals points away from the axis or pole, which is
            // enough for Quad to choose the outer side.
            Vector3 out = m->normals[a] + m->normals[c + 1];
            b.Quad(a, a + 1, c + 1, c, out);
        }
    return m;
}
}  // namespace

std::shared_ptr<Mesh> Mesh::Capsule(float r, float height, int seg) {
    // The height includes both round ends: radius 0.5 and height 2 leave a straight part of 1. A
    // height below twice the radius gives a plain sphere.
    return Finish(Pill(r, std::max(0.0f, height - 2 * r), seg));
}

std::shared_ptr<Mesh> Mesh::Sphere(float r, int seg) { return Finish(Pill(r, 0.0f, seg)); }

namespace {
// Held weakly: a shape goes with the last prop using it, so a scene change frees its meshes.
std::shared_ptr<Mesh> Shared(int kind, Vector3 a, int seg, const std::function<std::shared_ptr<Mesh>()>& make) {
    using Key = std::pair<std::array<float, 4>, int>;
    static std::mutex lock;
    static std::map<Key, std::weak_ptr<Mesh>> made;
    static size_t pruneAt = 64;
    // Held while make() runs, so two threads asking for one shape get one mesh. make must not call
    // Shared again, as this mutex is not recursive.
    std::lock_guard<std::mutex> hold(lock);
    // Sizes are matched exactly, and the kind keeps a box apart from a cylinder or sphere with the
    // same numbers.
    Key key{{float(kind), a.x, a.y, a.z}, seg};
    auto& slot = made[key];
    if (auto m = slot.lock()) return m;
    auto m = make();
    slot = m;
    if (made.size() >= pruneAt) {
        std::erase_if(made, [](const auto& e) { return e.second.expired(); });
        // The threshold follows the surviving entries, so the whole map is not scanned at each new
        // shape: 50 survivors put the next sweep at 100 entries.
        pruneAt = std::max<size_t>(64, made.size() * 2);
    }
    return m;
}
}  // namespace

std::shared_ptr<Mesh> Mesh::SharedBox(Vector3 size) {
    return Shared(0, size, 0, [&] { return Box(size); });
}
std::shared_ptr<Mesh> Mesh::SharedCylinder(float r, float height, int seg) {
    return Shared(1, {r, height, 0}, seg, [&] { return Cylinder(r, height, seg); });
}
std::shared_ptr<Mesh> Mesh::SharedSphere(float r, int seg) {
    return Shared(2, {r, 0, 0}, seg, [&] { return Sphere(r, seg); });
}

std::shared_ptr<Mesh> Mesh::Plane(Vector2 size, int sub, Vector2 tiling) {
    auto m = std::make_shared<Mesh>();
    sub = std::max(1, sub);
    Builder b(*m, size_t(sub + 1) * size_t(sub + 1), size_t(sub) * size_t(sub) * 6);
    for (int j = 0; j <= sub; ++j)
        for (int i = 0; i <= sub; ++i) {
            float u = float(i) / sub, v = float(j) / sub;
            // Subtracting 0.5 centres the grid: size 10 with 2 subdivisions has columns at -5, 0
            // and 5.
            b.Add(Vector3((u - 0.5f) * size.x, 0, (v - 0.5f) * size.y), {0, 1, 0}, Vector2(u, v) * tiling);
        }
    for (int j = 0; j < sub; ++j)
        for (int i = 0; i < sub; ++i) {
            auto a = std::uint32_t(j * (sub + 1) + i);
            auto c = a + std::uint32_t(sub + 1);
            b.Quad(a, a + 1, c + 1, c, {0, 1, 0});
        }
    return Finish(m);
}

namespace {
// Right-hand direction on the ground plane, ignoring slope: +Z gives +X. A vertical or zero
// direction has no such side, so +X stands in.
Vector3 RightOf(Vector3 dir) {
    dir.y = 0;
    if (glm::length(dir) < 1e-6f) return {1, 0, 0};
    return glm::normalize(glm::cross(Vector3(0, 1, 0), dir));
}

// Sideways direction at each point, mitred at the corners.
std::vector<Vector3> Sides(const std::vector<Vector3>& p, bool closed) {
    size_t n = p.size();
    std::vector<Vector3> s(n);
    for (size_t i = 0; i < n; ++i) {
        // An open line's ends reuse their only segment, while a closed one wraps round. The
        // callers make sure there are at least two points, which p[1] relies on.
        Vector3 in = i > 0 ? p[i] - p[i - 1] : (closed ? p[0] - p[n - 1] : p[1] - p[0]);
        Vector3 out = i + 1 < n ? p[i + 1] - p[i] : (closed ? p[0] - p[i] : p[i] - p[i - 1]);
        Vector3 a = RightOf(in), b = RightOf(out);
        Vector3 mid = a + b;
        // On a full U-turn the two sides cancel out, so the outgoing one is used.
        if (glm::length(mid) < 1e-4f) mid = b;
        mid = glm::normalize(mid);
        // Dividing by the cosine of half the turn keeps the band's width through a corner: a 90
        // degree turn gives 0.707 and a vector 1.41 long. The floor of 0.3 limits the spike at
        // sharp turns to about 3.33.
        float c = std::max(0.3f, glm::dot(mid, b));
        s[i] = mid / c;
    }
    return s;
}
}  // namespace

std::shared_ptr<Mesh> Mesh::Ribbon(const std::vector<Vector3>& pts, float width, float uvLength, float lift,
                                   float offset, bool closed) {
    auto m = std::make_shared<Mesh>();
    if (pts.size() < 2) return Finish(m);
    // A closed strip repeats its first point as a last row, so uv.y runs on to the full length
    // instead of dropping back to 0 in the final quad.
    size_t n = pts.size() + (closed ? 1 : 0);
    Builder b(*m, n * 2, (n - 1) * 6);
    auto sides = Sides(pts, closed);
    float along = 0;
    for (size_t k = 0; k < n; ++k) {
        size_t i = k % pts.size();
        if (k > 0) along += glm::length(pts[i] - pts[(k - 1) % pts.size()]);
        Vector3 c = pts[i] + sides[i] * offset + Vector3(0, lift, 0);
        Vector3 s = sides[i] * (width * 0.5f);
        b.Add(c - s, {0, 1, 0}, {0, along / uvLength});
        b.Add(c + s, {0, 1, 0}, {1, along / uvLength});
    }
    for (size_t k = 0; k + 1 < n; ++k) {
        auto a = std::uint32_t(k * 2);
        b.Quad(a, a + 1, a + 3, a + 2, {0, 1, 0});
    }
    return Finish(m);
}

std::shared_ptr<Mesh> Mesh::DashedRibbon(const std::vector<Vector3>& pts, float width, float dash, float gap,
                                         float lift, float offset) {
    auto m = std::make_shared<Mesh>();
    if (pts.size() < 2 || dash <= 0) return Finish(m);
    Builder b{*m};
    auto sides = Sides(pts, false);
    // Carried from one segment to the next, so the pattern does not restart at each point. With
    // dash 3, gap 2 and two segments of 4, the first ends 1 into its gap and the second starts its
    // dash at 1.
    float phase = 0;  // distance into the current dash+gap period
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        Vector3 a = pts[i], d = pts[i + 1] - pts[i];
        float len = glm::length(d);
        // Avoids dividing by zero on repeated points; the phase is left as it was.
        if (len < 1e-6f) continue;
        Vector3 dir = d / len, side = RightOf(d) * (width * 0.5f);
        // Taken from the segment's start point for its whole length, which keeps the dashes
        // parallel to the segment.
        Vector3 shift = sides[i] * offset + Vector3(0, lift, 0);
        float t = 0;
        while (t < len) {
            float period = dash + gap;
            if (phase < dash) {
                // A dash stops at the segment's end and its rest is drawn as a separate quad on
                // the next one, with uv starting over.
                float e = std::min(len, t + (dash - phase));
                Vector3 p0 = a + dir * t + shift, p1 = a + dir * e + shift;
                auto v0 = b.Add(p0 - side, {0, 1, 0}, {0, 0});
                auto v1 = b.Add(p0 + side, {0, 1, 0}, {1, 0});
                auto v2 = b.Add(p1 + side, {0, 1, 0}, {1, 1});
                auto v3 = b.Add(p1 - side, {0, 1, 0}, {0, 1});
                b.Quad(v0, v1, v2, v3, {0, 1, 0});
                phase += e - t;
                t = e;
            } else {
                float e = std::min(len, t + (period - phase));
                phase += e - t;
                t = e;
            }
            // The tolerance absorbs rounding that would otherwise leave a tiny remnant of gap to
            // step through.
            if (phase >= period - 1e-6f) phase = 0;
        }
    }
    return Finish(m);
}

}  // namespace engine
