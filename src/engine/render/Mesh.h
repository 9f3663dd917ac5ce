#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Rect.h"

namespace engine {

// Renderer-side data (a GPU buffer); the backend fills it in on first draw.
struct GpuResource {
    virtual ~GpuResource() = default;
};

// Triangles with per-vertex normals, uvs and colours. Front faces wind clockwise seen from
// outside, as left-handed engines author them. Call MarkChanged() after editing the arrays.
class Mesh {
public:
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;            // empty: white
    std::vector<std::uint32_t> indices;
    // Index ranges drawn with the renderer's materials in turn; empty: one range for all.
    struct SubMesh { std::uint32_t first, count; };
    std::vector<SubMesh> subMeshes;

    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();
    void RecalculateNormals();
    void MarkChanged() {
        released_ = false;
        RecalculateBounds();
        ++version;
    }
    int subMeshCount() const { return subMeshes.empty() ? 1 : int(subMeshes.size()); }
    SubMesh subMesh(int i) const {
        if (subMeshes.empty()) return {0, indexCount()};
        return subMeshes.at(size_t(i));
    }
    // Indices drawn: the arrays' own count, or what was uploaded once they were released.
    std::uint32_t indexCount() const { return released_ ? releasedIndices_ : std::uint32_t(indices.size()); }

    // A big static mesh nothing reads back (merged world cells) is made not readable: once the
    // renderer has its copy, the arrays here are freed and only the bounds and index count stay.
    bool readable = true;
    bool released() const { return released_; }
    // Frees the arrays (called by the renderer after uploading a mesh that is not readable).
    void ReleaseArrays();
    // Appends another mesh moved by a matrix; its vertices get the colour given.
    void Append(const Mesh& m, const Matrix4& at, Color tint = Color::white());

    std::uint32_t version = 1;
    mutable std::unique_ptr<GpuResource> gpu;
    mutable std::uint32_t gpuVersion = 0;

    // Procedural builders. All centred on the origin unless noted.
    static std::shared_ptr<Mesh> Box(Vector3 size = Vector3(1.0f));
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 16);
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 16);
    // In the XZ plane facing +Y; uv tiles `tiling` times over it.
    static std::shared_ptr<Mesh> Plane(Vector2 size = Vector2(10.0f), int subdivisions = 1, Vector2 tiling = Vector2(1.0f));
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 12);
    // The same shapes, one copy per size shared by every caller while any holds it: for props
    // that never edit their mesh (a town of equal boxes would otherwise make thousands of them).
    static std::shared_ptr<Mesh> SharedBox(Vector3 size);
    static std::shared_ptr<Mesh> SharedCylinder(float radius, float height, int segments);
    static std::shared_ptr<Mesh> SharedSphere(float radius, int segments);
    // A flat strip along a polyline, lifted by `lift`, facing up. uv.x across (0..1), uv.y the
    // distance along the line divided by uvLength. Offset shifts the strip sideways (+ is right).
    static std::shared_ptr<Mesh> Ribbon(const std::vector<Vector3>& points, float width, float uvLength = 1.0f,
                                        float lift = 0.0f, float offset = 0.0f, bool closed = false);
    // A dashed strip (road markings): dash and gap lengths along the line.
    static std::shared_ptr<Mesh> DashedRibbon(const std::vector<Vector3>& points, float width, float dash, float gap,
                                              float lift = 0.0f, float offset = 0.0f);

private:
    Bounds bounds_;
    bool released_ = false;
    std::uint32_t releasedIndices_ = 0;
};

}  // namespace engine
