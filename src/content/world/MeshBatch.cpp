#include "content/world/MeshBatch.h"

#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

namespace busway::content::world {
using namespace engine;

Mesh& MeshBatch::CellFor(Vector3 p) {
    std::pair<int, int> key{int(std::floor(p.x / cell_)), int(std::floor(p.z / cell_))};
    auto& m = cells_[key];
    if (!m) m = std::make_shared<Mesh>();
    return *m;
}

void MeshBatch::Add(const Mesh& o, const Matrix4& at, Color tint) {
    // By where the copy's middle lands: pieces made in world coordinates (road markings, placed
    // by the identity) would otherwise all fall in the cell at the origin, one mesh across the map.
    Mesh& m = CellFor(Vector3(at * Vector4(o.bounds().center(), 1.0f)));
    // Mesh::Append recomputes bounds each time; thousands of props want one pass at the end.
    // No uv: the cells are drawn untextured, and a town's worth of them is megabytes.
    auto base = std::uint32_t(m.vertices.size());
    glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(at)));
    for (size_t i = 0; i < o.vertices.size(); ++i) {
        m.vertices.push_back(Vector3(at * Vector4(o.vertices[i], 1.0f)));
        Vector3 n = nm * (i < o.normals.size() ? o.normals[i] : Vector3(0, 1, 0));
        float l = glm::length(n);
        m.normals.push_back(l > 0 ? n / l : Vector3(0, 1, 0));
        Color c = i < o.colors.size() ? o.colors[i] : Color::white();
        m.colors.push_back({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
    }
    for (auto i : o.indices) m.indices.push_back(base + i);
}

void MeshBatch::Add(const Mesh& m, Vector3 pos, Vector3 scale, float yaw, Color c) {
    Matrix4 at = glm::translate(Matrix4(1.0f), pos) * glm::mat4_cast(Euler(0, yaw, 0)) * glm::scale(Matrix4(1.0f), scale);
    Add(m, at, c);
}

void MeshBatch::Box(Vector3 foot, Vector3 size, float yaw, Color c) {
    static const auto unit = Mesh::Box(Vector3(1.0f));
    Add(*unit, foot + Vector3(0, size.y * 0.5f, 0), size, yaw, c);
}

void MeshBatch::Flush(Transform* parent, const std::string& name, std::shared_ptr<Material> mat, bool collide) {
    for (auto& [key, mesh] : cells_) {
        if (mesh->indices.empty()) continue;
        mesh->MarkChanged();
        mesh->readable = false;  // drawn only: the renderer keeps the one copy
        auto* go = GameObject::Create(name + "_" + std::to_string(key.first) + "_" + std::to_string(key.second), parent);
        go->AddComponent<MeshRenderer>(mesh, mat)->castShadows = castShadows;
        if (collide) {
            std::vector<int> idx(mesh->indices.begin(), mesh->indices.end());
            go->AddComponent<MeshCollider>()->SetTriangles(mesh->vertices, std::move(idx));
        }
        // Handed to the driver as each is done, so a town's cells are never all held twice
        // (here and there) while it is built, nor here until each is first seen.
        if (RenderSystem::Get().Upload(*mesh)) continue;
        // Headless the cell keeps its lists for the whole scene: they grew by doubling.
        mesh->vertices.shrink_to_fit();
        mesh->normals.shrink_to_fit();
        mesh->colors.shrink_to_fit();
        mesh->indices.shrink_to_fit();
    }
}

size_t MeshBatch::vertexCount() const {
    size_t n = 0;
    for (auto& [k, m] : cells_) n += m->vertices.size();
    return n;
}

}  // namespace busway::content::world
