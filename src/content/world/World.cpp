#include "content/world/World.h"

#include "content/world/WorldKit.h"
#include "engine/physics/Collider.h"

namespace busway::content {

std::vector<const Socket*> BuiltWorld::OfKind(const std::string& kind) const {
    std::vector<const Socket*> out;
    for (const auto& s : sockets)
        if (s.kind == kind) out.push_back(&s);
    return out;
}

const Socket* BuiltWorld::Find(const std::string& name) const {
    for (const auto& s : sockets)
        if (s.name == name) return &s;
    return nullptr;
}

namespace worldkit {

void Ground(Build& w, Transform* root, float half, int cells, const std::function<Color(Vector3)>& colour) {
    auto m = Mesh::Plane({half * 2, half * 2}, cells);
    m->colors.resize(m->vertices.size());
    for (size_t i = 0; i < m->vertices.size(); ++i) m->colors[i] = colour(m->vertices[i]);
    m->MarkChanged();
    auto* go = GameObject::Create("Ground", root);
    go->AddComponent<MeshRenderer>(m, Material::Create(Color::white()))->castShadows = false;
    go->AddComponent<BoxCollider>(Vector3(0, -0.5f, 0), Vector3(half * 2, 1.0f, half * 2));
    // Unseen walls round the edge, so nothing drives off the end of the world.
    for (int side = 0; side < 4; ++side) {
        bool alongX = side < 2;
        float sign = side % 2 ? 1.0f : -1.0f;
        auto* wall = GameObject::Create("EdgeWall", &go->transform());
        Vector3 centre = alongX ? Vector3(0, 5, sign * half) : Vector3(sign * half, 5, 0);
        Vector3 size = alongX ? Vector3(half * 2, 10, 2) : Vector3(2, 10, half * 2);
        wall->AddComponent<BoxCollider>(centre, size);
    }
    (void)w;
}

GameObject* Finish(Build& w, BuiltWorld& out, GameObject* root, bool navigation) {
    auto mat = Material::Create(Color::white());
    mat->name = "WorldProps";
    auto roadMat = Material::Create(Color::white());
    roadMat->name = "WorldRoads";
    auto* statics = Empty("Statics", &root->transform());
    w.roads.castShadows = false;  // flat: nothing to cast
    // Buildings, trees and street furniture cast; only the cells near the bus reach the shadow map.
    w.props.castShadows = true;
    w.roads.Flush(&statics->transform(), "Road", roadMat, true);
    w.props.Flush(&statics->transform(), "Props", mat, false);
    w.markings.castShadows = false;
    w.markings.Flush(&statics->transform(), "Markings", mat, false);
    out.traffic->SetLanes(w.lanes);
    // Half a scene's build work: only for a scene whose mini-map asks it for routes.
    if (navigation) {
        NavMeshBuildSettings ns;
        ns.cellSize = 0.6f;
        NavMesh::Build(w.nav.vertices, w.nav.indices, ns);
    }
    root->AddComponent<WorldLook>();
    out.root = root;
    return root;
}

}  // namespace worldkit

}  // namespace busway::content
