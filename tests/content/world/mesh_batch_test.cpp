#include <gtest/gtest.h>

#include "../../support/SceneFixture.h"
#include "content/world/MeshBatch.h"
#include "content/world/World.h"
#include "engine/render/MeshRenderer.h"

using namespace busway::content;
using engine::Vector3;

namespace {

class MeshBatchCells : public SceneFixture {};

// Pieces made in world coordinates and placed by the identity (road markings) go to the cell
// they lie in, like pieces placed by a matrix; nothing gathers at the origin.
TEST_F(MeshBatchCells, PiecesLandInTheCellTheyLieIn) {
    world::MeshBatch b(100.0f);
    auto far = engine::Mesh::Ribbon({{1010, 0, 20}, {1040, 0, 20}, {1070, 0, 20}}, 0.2f, 1.0f, 0.02f, 0.0f);
    b.Add(*far, engine::Matrix4(1.0f), engine::Color::white());
    b.Box({-150, 0, 50}, {2, 2, 2}, 0, engine::Color::white());
    auto* root = engine::GameObject::Create("Root");
    b.Flush(&root->transform(), "Props", engine::Material::Create(engine::Color::white()));
    ASSERT_EQ(root->transform().childCount(), 2);
    EXPECT_NE(engine::GameObject::Find("Props_10_0"), nullptr);
    EXPECT_NE(engine::GameObject::Find("Props_-2_0"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("Props_0_0"), nullptr);
}

// Every merged mesh of the career world (3 km across) stays within its neighbourhood, so the cameras and the
// shadow map cull what is far instead of drawing a mesh that spans the map.
void ExpectNoMergedMeshSpansTheMap(const BuiltWorld& built) {
    int merged = 0;
    for (auto* r : built.root->GetComponentsInChildren<engine::MeshRenderer>()) {
        const std::string& n = r->gameObject()->name;
        bool paint = n.rfind("Markings_", 0) == 0;
        if (n.rfind("Props_", 0) != 0 && n.rfind("Road_", 0) != 0 && !paint) continue;
        ++merged;
        if (paint) EXPECT_FALSE(r->castShadows) << n;  // flat paint casts nothing
        Vector3 e = r->mesh->bounds().extents();
        EXPECT_LT(std::max(e.x, e.z), 400.0f) << n;
    }
    EXPECT_GT(merged, 4);
}

TEST_F(MeshBatchCells, NoMergedMeshOfTheCareerWorldSpansTheMap) { ExpectNoMergedMeshSpansTheMap(BuildCareerWorld()); }

}  // namespace
