#include "content/prefabs/People.h"

namespace busway::content {

int PassengerVariantCount() { return 8; }
engine::GameObject* MakePassenger(int, engine::Transform* parent, engine::Vector3 pos, float) {
    auto* go = engine::GameObject::Create("Passenger", parent);
    go->transform().SetPosition(pos);
    return go;
}
engine::GameObject* MakeDriver(engine::Transform* parent, engine::Vector3 pos, float) {
    auto* go = engine::GameObject::Create("Driver", parent);
    go->transform().SetPosition(pos);
    return go;
}

}  // namespace busway::content
