#pragma once
// Merges many coloured primitives into one mesh, so a model is a handful of renderers.
#include <memory>

#include "engine/render/Mesh.h"

namespace busway::content::build {

class MeshBuild {
public:
    MeshBuild() : mesh_(std::make_shared<engine::Mesh>()) {}

    // Box of `size` centred at c, turned by euler degrees, tinted col.
    void Box(engine::Vector3 c, engine::Vector3 size, engine::Color col = engine::Color::white(),
             engine::Vector3 euler = engine::Vector3(0.0f));
    // Cylinder along local Y, turned by euler.
    void Cylinder(engine::Vector3 c, float radius, float height, engine::Color col, engine::Vector3 euler = engine::Vector3(0.0f),
                  int segments = 14);
    void Sphere(engine::Vector3 c, float radius, engine::Color col, int segments = 10, engine::Vector3 scale = engine::Vector3(1.0f));
    void Add(const engine::Mesh& m, const engine::Matrix4& at, engine::Color col);

    bool empty() const { return mesh_->vertices.empty(); }
    // The finished mesh, its arrays cut to size (they grew by doubling; the model keeps them).
    std::shared_ptr<engine::Mesh> mesh();

private:
    std::shared_ptr<engine::Mesh> mesh_;
};

engine::Matrix4 TRS(engine::Vector3 pos, engine::Vector3 eulerDegrees, engine::Vector3 scale = engine::Vector3(1.0f));

}  // namespace busway::content::build
