/*
 * Gathers simple coloured shapes into a single mesh. Box, Cylinder and Sphere each take a cached
 * unit shape, place it with TRS and hand it to Add, which appends it to the builder's mesh.
 */
#include "content/prefabs/bus/MeshBuild.h"

#include <map>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>

namespace busway::content::build {
using namespace engine;

// Scales first, then rotates, then moves, so sizes are measured along the shape's own axes.
Matrix4 TRS(Vector3 pos, Vector3 euler, Vector3 scale) {
    Matrix4 m = glm::translate(Matrix4(1.0f), pos);
    m = m * glm::mat4_cast(Euler(euler));
    return glm::scale(m, scale);
}

void MeshBuild::Add(const Mesh& m, const Matrix4& at, Color col) { mesh_->Append(m, at, col); }

// Hands out the builder's own mesh, not a copy, so shapes added afterwards would appear in it too.
std::shared_ptr<Mesh> MeshBuild::mesh() {
    mesh_->vertices.shrink_to_fit();
    mesh_->normals.shrink_to_fit();
    mesh_->uv.shrink_to_fit();
    mesh_->colors.shrink_to_fit();
    mesh_->indices.shrink_to_fit();
    return mesh_;
}

void MeshBuild::Box(Vector3 c, Vector3 size, Color col, Vector3 euler) {
    static const auto unit = Mesh::Box(Vector3(1.0f));
    Add(*unit, TRS(c, euler, size), col);
}

void MeshBuild::Cylinder(Vector3 c, float radius, float height, Color col, Vector3 euler, int segments) {
    // One unit cylinder per segment count, scaled into place.
    static std::map<int, std::shared_ptr<Mesh>> cache;
    auto& unit = cache[segments];
    if (!unit) unit = Mesh::Cylinder(0.5f, 1.0f, segments);
    // The unit radius is 0.5, hence the doubling.
    Add(*unit, TRS(c, euler, {radius * 2.0f, height, radius * 2.0f}), col);
}

void MeshBuild::Sphere(Vector3 c, float radius, Color col, int segments, Vector3 scale) {
    static std::map<int, std::shared_ptr<Mesh>> cache;
    auto& unit = cache[segments];
    if (!unit) unit = Mesh::Sphere(0.5f, segments);
    Add(*unit, TRS(c, Vector3(0.0f), scale * (radius * 2.0f)), col);
}

}  // namespace busway::content::build
