#include "content/world/World.h"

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

BuiltWorld BuildCareerWorld() { return {engine::GameObject::Create("World"), {}}; }
BuiltWorld BuildCityWorld() { return {engine::GameObject::Create("World"), {}}; }
std::vector<engine::Vector3> CareerRoutePath(int, int) { return {}; }
void RegisterWorldScenes() {}

}  // namespace busway::content
