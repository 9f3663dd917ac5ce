// The running scene's mesh and the gathering of source triangles: the same over either backend
// (Recast/Detour on the desktop, the road grid in the browser).
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMesh.h"

namespace engine {

// ---- the running scene's mesh ----

namespace {

// Drops the mesh when a scene other than the one that built it becomes active.
struct SceneMeshOwner final : EngineSystem {
    NavMeshData data;
    const Scene* builtFor = nullptr;
    bool registered = false;
    void SceneChanged(Scene& now) override {
        if (&now != builtFor) {
            data.Clear();
            builtFor = nullptr;
        }
    }
    void Built() {
        if (!registered) {
            Engine::Get().AddSystem(this, 0);
            registered = true;
        }
        builtFor = &Engine::Get().activeScene();
    }
};

SceneMeshOwner& Owner() {
    static SceneMeshOwner* owner = new SceneMeshOwner();  // lives as long as the engine may call it
    return *owner;
}

template <class Index>
bool BuildCurrent(std::span<const Vector3> vertices, std::span<const Index> indices, const NavMeshBuildSettings& s) {
    std::string error;
    SceneMeshOwner& o = Owner();
    const bool ok = o.data.Build(vertices, indices, s, &error);
    if (ok) {
        o.Built();
        Debug::Log("NavMesh: built " + std::to_string(o.data.polygonCount()) + " polygons in " +
                   std::to_string(o.data.tileCount()) + " tiles");
    } else {
        Debug::LogError("NavMesh: build failed: " + error);
    }
    return ok;
}

}  // namespace

bool NavMesh::Build(std::span<const Vector3> vertices, std::span<const int> indices, const NavMeshBuildSettings& s) {
    return BuildCurrent(vertices, indices, s);
}
bool NavMesh::Build(std::span<const Vector3> vertices, std::span<const std::uint32_t> indices,
                    const NavMeshBuildSettings& s) {
    return BuildCurrent(vertices, indices, s);
}
void NavMesh::Clear() { Owner().data.Clear(); }
bool NavMesh::isBuilt() { return !Owner().data.empty(); }
NavMeshData& NavMesh::current() { return Owner().data; }
bool NavMesh::SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit) {
    return Owner().data.SamplePosition(point, maxDistance, hit);
}
bool NavMesh::CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) {
    return Owner().data.CalculatePath(from, to, path);
}

// ---- sources ----

void NavMeshSources::Add(std::span<const Vector3> verts, std::span<const int> idx, const Matrix4& localToWorld) {
    const int base = static_cast<int>(vertices.size());
    for (const Vector3& v : verts) vertices.push_back(Vector3(localToWorld * Vector4(v, 1.0f)));
    for (int i : idx) indices.push_back(base + i);
}

void NavMeshSources::AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c, d});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace engine
