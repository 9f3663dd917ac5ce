/*
 * Finds scene objects by name and gives buttons their functions by matching the operation name
 * stored in their listeners. Bind is BindIfPresent plus an error when nothing matched.
 */
#include "content/wiring/Wiring.h"

#include "engine/core/Debug.h"
#include "engine/ui/Button.h"

namespace busway::content {
using namespace engine;

void CollectNamed(GameObject* root, const std::string& name, std::vector<GameObject*>& out) {
    if (!root) return;
    // A match does not stop the descent, so a namesake nested inside another is returned as well.
    if (root->name == name) out.push_back(root);
    for (Transform* c : root->transform().children()) CollectNamed(c->gameObject(), name, out);
}

std::vector<GameObject*> AllNamed(const std::string& name) {
    std::vector<GameObject*> out;
    for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects()) CollectNamed(root, name, out);
    return out;
}

void LogWiringMiss(const std::string& component, const std::string& member, const std::string& what) {
    Debug::LogError("wiring: " + component + "." + member + ": " + what);
}

int Bind(GameObject* root, const std::string& op, std::function<void()> fn) {
    const int bound = BindIfPresent(root, op, std::move(fn));
    // A null root also counts as zero bound and is logged here.
    if (bound == 0) Debug::LogError("wiring: no button carries the operation " + op);
    return bound;
}

int BindIfPresent(GameObject* root, const std::string& op, std::function<void()> fn) {
    if (!root) return 0;
    int bound = 0;
    for (Button* b : root->GetComponentsInChildren<Button>(true))
        for (auto& l : b->onClick.listeners)
            if (l.name == op) {
                // Copied, not moved, since several listeners may carry the same op. A function
                // bound earlier is replaced.
                l.fn = fn;
                ++bound;
            }
    return bound;
}

}  // namespace busway::content
