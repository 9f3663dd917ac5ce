#pragma once
// Merges many small static props into a few big meshes, one per square cell of the map, so a
// whole town draws in a handful of calls and far cells are culled as a piece.
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace busway::content::world {

class MeshBatch {
public:
    explicit MeshBatch(float cellSize = 250.0f) : cell_(cellSize) {}

    // Adds a copy of `m` placed by `at`, coloured (vertex colours) with `c`. The cell is chosen
    // by where the middle of the copy's bounds lands.
    void Add(const engine::Mesh& m, const engine::Matrix4& at, engine::Color c);
    void Add(const engine::Mesh& m, engine::Vector3 pos, engine::Vector3 scale, float yaw, engine::Color c);
    // A box resting on y = base (its bottom face), size x/y/z, turned by yaw.
    void Box(engine::Vector3 footCentre, engine::Vector3 size, float yaw, engine::Color c);

    // One object per non-empty cell under `parent`, named name_x_z. With `collide`, each also gets
    // a static MeshCollider of its triangles.
    void Flush(engine::Transform* parent, const std::string& name, std::shared_ptr<engine::Material> mat,
               bool collide = false);
    // Visits every triangle vertex list (for navigation input).
    template <class F>
    void ForEach(F f) const {
        for (auto& [k, m] : cells_) f(*m);
    }
    size_t vertexCount() const;
    bool castShadows = true;

private:
    engine::Mesh& CellFor(engine::Vector3 p);
    float cell_;
    std::map<std::pair<int, int>, std::shared_ptr<engine::Mesh>> cells_;
};

// Shared unit shapes for props.
struct Protos {
    std::shared_ptr<engine::Mesh> box = engine::Mesh::Box(engine::Vector3(1.0f));
    std::shared_ptr<engine::Mesh> cylinder = engine::Mesh::Cylinder(0.5f, 1.0f, 8);
    std::shared_ptr<engine::Mesh> sphere = engine::Mesh::Sphere(0.5f, 7);
};

}  // namespace busway::content::world
