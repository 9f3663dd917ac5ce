/*
 * Creates objects inside a scene, keeps the cached active state of a hierarchy current, and
 * searches the loaded scenes by name, path or tag. The scene's objects_ list owns what Create
 * makes; roots_ and the returned pointers only refer to it. A change of active state runs from
 * SetActive through OnParentChanged and RefreshHierarchy to the engine, and the searches rely on
 * the flags this leaves behind.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"

namespace engine {

GameObject::GameObject(std::string n, Scene* scene) : transform_(*this), scene_(scene) { name = std::move(n); }
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string n, Transform* parent) {
    Engine& e = Engine::Get();
    Scene* scene = parent ? parent->gameObject()->scene() : &e.activeScene();
    auto go = std::unique_ptr<GameObject>(new GameObject(std::move(n), scene));
    GameObject* raw = go.get();
    scene->objects_.push_back(std::move(go));
    scene->roots_.push_back(raw);
    if (parent) raw->transform_.SetParent(parent, false);
    return raw;
}

// Sets the owner before Register, so the engine is never handed a component without its object.
void GameObject::Attach(std::unique_ptr<Component> c) {
    c->gameObject_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    Engine::Get().Register(raw);
}

// Updates flags from this object down and lists only those that flipped, parents before children.
// A child with activeSelf_ false under a parent being shown gives true && false, so it stays
// hidden and is not listed.
void GameObject::RefreshHierarchy(bool parentActive, std::vector<GameObject*>& changed) {
    bool now = parentActive && activeSelf_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        changed.push_back(this);
    }
    for (Transform* c : transform_.children()) c->gameObject()->RefreshHierarchy(now, changed);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    OnParentChanged();
}

// Works in two passes: the flags of the whole subtree are settled before the engine hears of the
// first change. A root counts as having an active parent.
void GameObject::OnParentChanged() {
    Transform* p = transform_.parent();
    std::vector<GameObject*> changed;
    RefreshHierarchy(p ? p->gameObject()->activeInHierarchy() : true, changed);
    Engine& e = Engine::Get();
    for (GameObject* go : changed) {
        if (go->activeInHierarchy_) e.OnActivated(go);
        else e.OnDeactivated(go);
    }
}

namespace {
// For "A/B/C", first is "A" and "B/C" goes to Transform::Find. A root without the rest of the path
// does not end the search, since another root may share its name.
GameObject* FindIn(Scene& s, std::string_view path, bool byPath) {
    if (byPath) {
        size_t slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        for (GameObject* r : s.GetRootGameObjects())
            if (r->name == first && r->activeInHierarchy()) {
                if (slash == std::string_view::npos) return r;
                if (Transform* t = r->transform().Find(path.substr(slash + 1)))
                    if (t->gameObject()->activeInHierarchy()) return t->gameObject();
            }
        return nullptr;
    }
    return nullptr;
}
// Visits a parent before its children; false from f skips that object's children but not its
// siblings.
template <class F> void Walk(GameObject* go, F&& f) {
    if (!f(go)) return;
    for (Transform* c : go->transform().children()) Walk(c->gameObject(), f);
}
}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
    bool byPath = nameOrPath.find('/') != std::string_view::npos;
    GameObject* found = nullptr;
    for (Scene* s : Engine::Get().loadedScenes()) {
        if (byPath) {
            if ((found = FindIn(*s, nameOrPath, true))) return found;
            continue;
        }
        for (GameObject* r : s->GetRootGameObjects()) {
            Walk(r, [&](GameObject* g) {
                if (found || !g->activeInHierarchy()) return false;
                if (g->name == nameOrPath && !g->destroyed_) found = g;
                return !found;
            });
            if (found) return found;
        }
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view t) {
    auto all = FindGameObjectsWithTag(t);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
    std::vector<GameObject*> out;
    for (Scene* s : Engine::Get().loadedScenes())
        for (GameObject* r : s->GetRootGameObjects())
            Walk(r, [&](GameObject* g) {
                // An inactive object has no active descendants, so its whole branch can be
                // skipped.
                if (!g->activeInHierarchy()) return false;
                if (g->tag == t && !g->destroyed_) out.push_back(g);
                return true;
            });
    return out;
}

Scene::~Scene() = default;

}  // namespace engine
