#pragma once
// Navigation over the drivable and walkable surfaces of a scene: nearest point on the mesh and
// path corners. The mesh is built from plain triangles (the road surfaces), in world units.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

namespace nav {
class Backend;
}

// How walkable cells are grouped before they become polygons.
enum class NavMeshPartition { Watershed, Monotone, Layers };

struct NavMeshBuildSettings {
    float cellSize = 0.5f;        // horizontal voxel size
    float cellHeight = 0.2f;      // vertical voxel size
    float agentHeight = 2.0f;
    float agentRadius = 0.5f;     // the mesh keeps this far from open edges
    float agentMaxClimb = 0.9f;   // kerbs and seams this high are stepped over
    float agentMaxSlope = 45.0f;  // degrees
    int minRegionArea = 64;       // in cells; smaller islands are dropped
    int mergeRegionArea = 400;    // regions smaller than this merge into a neighbour
    float maxEdgeLength = 0.0f;   // 0: a straight road edge stays one polygon edge
    float maxSimplificationError = 1.3f;
    float detailSampleDistance = 6.0f;
    float detailSampleMaxError = 1.0f;
    int tileSize = 1024;          // cells per tile side; a small map is one tile
    // Monotone suits strips of road: fewer polygons, so faster searches, than watershed.
    NavMeshPartition partition = NavMeshPartition::Monotone;
    // Half extents of the box searched around the ends of a path query.
    Vector3 queryExtents{2.0f, 4.0f, 2.0f};
    // Above 1 the path search heads for the goal more greedily: across a grid of roads it visits
    // a small fraction of the polygons, and its corridor is at most this factor longer than the
    // shortest. 1 is the plain shortest-corridor search.
    float pathSearchWeight = 1.4f;
};

struct NavMeshHit {
    Vector3 position{0.0f};
    float distance = 0.0f;
    bool hit = false;
};

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

class NavMeshPath {
public:
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
};

// One built mesh with its query state. Not thread-safe: queries reuse one search buffer.
class NavMeshData {
public:
    NavMeshData();
    ~NavMeshData();
    NavMeshData(NavMeshData&&) noexcept;
    NavMeshData& operator=(NavMeshData&&) noexcept;

    // Replaces the mesh. Triangles may face either way; steep ones are treated as walls.
    // Returns false (and the reason in error) when nothing walkable came out of it.
    bool Build(std::span<const Vector3> vertices, std::span<const int> indices,
               const NavMeshBuildSettings& settings = {}, std::string* error = nullptr);
    bool Build(std::span<const Vector3> vertices, std::span<const std::uint32_t> indices,
               const NavMeshBuildSettings& settings = {}, std::string* error = nullptr);
    void Clear();
    bool empty() const;

    // Nearest point on the mesh within maxDistance (a sphere) of point.
    bool SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit) const;
    // Corners from the point on the mesh nearest to `from` to the one nearest to `to`. A goal
    // that cannot be reached gives a partial path towards it (status PathPartial, still true).
    bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) const;

    int tileCount() const;
    int polygonCount() const;

private:
    std::unique_ptr<nav::Backend> impl_;
};

// The mesh of the running scene. A scene builder calls Build; loading another scene drops it.
class NavMesh {
public:
    static bool Build(std::span<const Vector3> vertices, std::span<const int> indices,
                      const NavMeshBuildSettings& settings = {});
    static bool Build(std::span<const Vector3> vertices, std::span<const std::uint32_t> indices,
                      const NavMeshBuildSettings& settings = {});
    static void Clear();
    static bool isBuilt();
    static bool SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit);
    static bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path);
    static NavMeshData& current();
};

// Gathers source triangles from several meshes in world space before a build.
struct NavMeshSources {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    void Add(std::span<const Vector3> verts, std::span<const int> idx, const Matrix4& localToWorld = Matrix4(1.0f));
    // A flat-ish quad a, b, c, d in order round its edge.
    void AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d);
};

}  // namespace engine
