/*
 * A scene object that owns its transform and its components, and finds components by type on
 * itself, below it or above it. Look-ups test components_ with dynamic_cast and pass over those
 * marked destroyed_; the child and parent searches repeat that test along the transform tree.
 * AddComponent builds a component and hands it to Attach, which stores it and registers it with
 * the engine.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
public:
    // Creates an object in the parent's scene, or in the active scene when there is no parent.
    // Components added now wake (Awake, OnEnable) at the end of the current pass.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

    ~GameObject() override;

    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    bool CompareTag(std::string_view t) const { return tag == t; }

    // The object's own switch; activeInHierarchy also needs the switch of every ancestor to be on.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // T's constructor runs before Attach sets gameObject_, so it cannot use that pointer to reach
    // its object or sibling components. The object keeps ownership of what is returned.
    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // A base class given as T matches too; the first match in components_ order wins, and null
    // means none.
    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Searches depth first, starting with this object. Unless includeInactive is set, an inactive
    // object closes off its whole branch.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* ch : transform_.children())
            if (auto* t = ch->gameObject()->template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // Starts with this object and, unlike the child search, ignores whether objects are active.
    template <class T> T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (auto* c = t->gameObject()->template GetComponent<T>()) return c;
        return nullptr;
    }
    // Unfiltered, so it can still hold components already marked destroyed_.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // The first shown object with this name, or with this path of names from a scene root.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class Engine;
    friend class Scene;
    friend class Transform;
    GameObject(std::string name, Scene* scene);
    void Attach(std::unique_ptr<Component> c);
    // Appends to one vector shared by the whole recursion, each object's components ahead of its
    // children's.
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (Transform* ch : transform_.children()) ch->gameObject()->template CollectInChildren<T>(out, includeInactive);
    }
    void RefreshHierarchy(bool parentActive, std::vector<GameObject*>& changed);
    void OnParentChanged();

    Transform transform_;
    Scene* scene_;
    bool activeSelf_ = true;
    // Cached result of activeSelf_ combined with that of all ancestors. It is refreshed through
    // OnParentChanged, so writing activeSelf_ directly would leave it stale.
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    // Declared last and therefore destroyed first, while transform_ still exists.
    std::vector<std::unique_ptr<Component>> components_;
};

// These are defined here because they need the complete GameObject. Each dereferences gameObject_,
// so the component must already be attached.
template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const { return gameObject_->GetComponentInChildren<T>(inc); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const { return gameObject_->GetComponentsInChildren<T>(inc); }
template <class T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }

}  // namespace engine
