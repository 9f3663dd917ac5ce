#include "content/wiring/Wiring.h"

#include "engine/ui/Button.h"

namespace busway::content {
using namespace engine;

GameObject* FindDeep(GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->name == name) return root;
    for (Transform* c : root->transform().children())
        if (GameObject* g = FindDeep(c->gameObject(), name)) return g;
    return nullptr;
}

int Bind(GameObject* root, const std::string& op, std::function<void()> fn) {
    if (!root) return 0;
    int bound = 0;
    for (Button* b : root->GetComponentsInChildren<Button>(true))
        for (auto& l : b->onClick.listeners)
            if (l.name == op) {
                l.fn = fn;
                ++bound;
            }
    return bound;
}

}  // namespace busway::content
