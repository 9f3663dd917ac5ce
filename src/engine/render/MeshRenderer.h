#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// Draws a shared mesh with its materials (one per sub-mesh).
class MeshRenderer : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;
    bool castShadows = true;

    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat) : mesh(std::move(m)) {
        if (mat) materials.push_back(std::move(mat));
    }
    // The first material; the renderer's own copy, created when there is none.
    Material* material();
    std::shared_ptr<Material> sharedMaterial() const { return materials.empty() ? nullptr : materials[0]; }
    void SetMaterial(std::shared_ptr<Material> m) {
        if (materials.empty()) materials.push_back(std::move(m));
        else materials[0] = std::move(m);
    }
    // World bounds of the mesh this frame.
    Bounds worldBounds() const;
};

}  // namespace engine
