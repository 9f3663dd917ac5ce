#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

// A platform service that takes part in the frame (input, physics, audio, rendering).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void BeginFrame() {}            // poll input
    virtual void FixedStep(float dt) {}     // after the FixedUpdate pass: physics and its callbacks
    virtual void AfterUpdate() {}           // after Update and routines, before LateUpdate
    virtual void Render() {}                // after LateUpdate
    virtual void EndFrame() {}              // after destroys and the scene change
    virtual void SceneChanged(Scene& now) {}
};

// Runs the frame: input; fixed steps of fixedDeltaTime from an accumulator (FixedUpdate, physics,
// triggers); Start and Update; delayed calls and routines; LateUpdate; render; end-of-frame
// routines; deferred destroys, then a requested scene change.
class Engine {
public:
    static Engine& Get();

    // Adds a service; lower order runs first in each phase. The engine does not own it.
    void AddSystem(EngineSystem* s, int order = 0);
    void RemoveSystem(EngineSystem* s);

    void Frame(float unscaledDeltaTime);
    void Advance(float seconds, float frame = 1.0f / 60.0f);  // several frames, for tests and tools
    // Wakes components created since the last pass (Awake, OnEnable).
    void Flush();

    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    void DestroyObject(Object* o, float delay);
    void MoveToPersistent(GameObject* go);
    void SendApplicationFocus(bool focus);
    void SendApplicationPause(bool paused);

    // Builds a fresh empty scene now, dropping everything (persistent objects too). For tests.
    void ResetAll(const std::string& sceneName = "Test");

    // Every live component, in creation order, woken or not.
    template <class T> T* FindObjectOfType(bool includeInactive) {
        for (auto& [c, t] : OfType(typeid(T), &CastTo<T>))
            if (!c->destroyed_ && (includeInactive || c->isActiveAndEnabled())) return static_cast<T*>(t);
        return nullptr;
    }
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive) {
        std::vector<T*> out;
        for (auto& [c, t] : OfType(typeid(T), &CastTo<T>))
            if (!c->destroyed_ && (includeInactive || c->isActiveAndEnabled())) out.push_back(static_cast<T*>(t));
        return out;
    }
    std::vector<Scene*> loadedScenes() { return {active_.get(), persistent_.get()}; }

    // Scene registry (SceneManager forwards here).
    struct SceneEntry {
        SceneManager::Builder builder;
        int steps;
    };
    std::map<std::string, SceneEntry> registry;
    void RequestScene(const std::string& name, std::shared_ptr<AsyncOperation> op);

private:
    Engine();
    friend class GameObject;
    friend class Component;
    void Register(Component* c);
    void Wake(Component* c);
    void Sleep(Component* c);
    void OnActivated(GameObject* go);
    void OnDeactivated(GameObject* go);
    void RunDestroys();
    void DestroyNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void Compact();
    void TickRoutinesAt(size_t slot, Component::Phase phase);
    void ChangeScene(const std::string& name);

    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::vector<Component*> components_;
    // Per slot of components_: the passes that may still have work for it. Most components
    // (meshes, colliders, UI) have none, and the per-frame passes skip them without touching them.
    std::vector<std::uint8_t> hooks_;
    std::vector<Component*> pending_;
    struct Doomed {
        std::shared_ptr<Object*> cell;
        double at;
    };
    std::vector<Doomed> doomed_;
    std::vector<std::pair<int, EngineSystem*>> systems_;

    // Components of each type asked for by FindObjectsOfType, in the order of components_ then
    // pending_, kept as components come and go: a look-up then costs its matches, not a cast of
    // every component of the scene (the autopilot asks several times a frame).
    using Cast = void* (*)(Component*);
    template <class T> static void* CastTo(Component* c) { return dynamic_cast<T*>(c); }
    struct TypeList {
        std::type_index type;
        Cast cast;
        std::vector<std::pair<Component*, void*>> items;
    };
    const std::vector<std::pair<Component*, void*>>& OfType(std::type_index type, Cast cast);
    void AddToTypeLists(Component* c);
    std::vector<TypeList> typeLists_;
    // Per concrete component type: whether it is one of typeLists_[k] (-1 not known yet).
    std::unordered_map<std::type_index, std::vector<signed char>> kinds_;
    double fixedAccumulator_ = 0.0;
    std::string nextScene_;
    std::shared_ptr<AsyncOperation> nextOp_;
    int asyncFrames_ = 0;
    bool anyDestroyed_ = false;
};

// Free functions in the style the game code uses.
void Destroy(Object* o, float delay = 0.0f);
void DontDestroyOnLoad(GameObject* go);
template <class T> T* FindObjectOfType(bool includeInactive = false) { return Engine::Get().FindObjectOfType<T>(includeInactive); }
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) { return Engine::Get().FindObjectsOfType<T>(includeInactive); }

}  // namespace engine
