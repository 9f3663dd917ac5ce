#include "content/prefabs/Bus.h"

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace busway::content {

int BusModelCount() { return 5; }
std::string BusModelName(int) { return "City"; }
int BusPrice(int index) { return index * 5000; }
engine::GameObject* MakeBus(int, engine::Transform* parent, engine::Vector3 pos, float, bool) {
    auto* go = engine::GameObject::Create("Bus", parent);
    go->transform().SetPosition(pos);
    return go;
}
void ApplyBusLook(engine::GameObject*, const BusLook&) {}
std::vector<std::shared_ptr<engine::Material>> BusMaterials(engine::GameObject*) { return {}; }
std::vector<BusRimSet> BusRims(engine::GameObject*) { return {}; }
void ApplyRims(engine::GameObject*, int) {}
std::shared_ptr<engine::Texture2D> WrapTexture(int) { return engine::Texture2D::White(); }
engine::Color PaintColor(int) { return engine::Color::white(); }

}  // namespace busway::content
