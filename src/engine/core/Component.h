#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

// Handle of a started routine, for StopCoroutine.
using Coroutine = std::uint64_t;

// A behaviour attached to a GameObject. The engine calls the hooks in the documented frame order;
// a hidden object gets no per-frame calls and its routines stop.
class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    // Enabled and on an object that is shown.
    bool isActiveAndEnabled() const;

    // The base per-frame hooks only note that the subclass left them out, so the engine stops
    // calling them: an override has nothing to gain from calling them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { unusedHooks_ |= kUpdateHook; }
    virtual void FixedUpdate() { unusedHooks_ |= kFixedHook; }
    virtual void LateUpdate() { unusedHooks_ |= kLateHook; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnApplicationFocus(bool hasFocus) {}
    virtual void OnApplicationPause(bool paused) {}

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Delayed calls on scaled time, owned by this component.
    template <class C> void Invoke(void (C::*method)(), float seconds) {
        AddInvoke(Key(method), [this, method] { (static_cast<C*>(this)->*method)(); }, seconds, -1.0f);
    }
    template <class C> void InvokeRepeating(void (C::*method)(), float first, float interval) {
        AddInvoke(Key(method), [this, method] { (static_cast<C*>(this)->*method)(); }, first, interval);
    }
    template <class C> void CancelInvoke(void (C::*method)()) { CancelInvokeKey(Key(method)); }
    template <class C> bool IsInvoking(void (C::*method)()) const { return IsInvokingKey(Key(method)); }
    void CancelInvoke();
    bool IsInvoking() const { return !invokes_.empty(); }

    // Runs the routine at once until its first wait; later steps run after Update each frame.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(Coroutine id);
    void StopAllCoroutines();
    int runningCoroutines() const { return int(routines_.size()); }

    // Engine-side bookkeeping; not for game code.
    struct Internal;

private:
    friend class GameObject;
    friend class Engine;
    friend struct Internal;

    template <class M> static std::string Key(M m) {
        std::string k(sizeof(M), '\0');
        std::memcpy(k.data(), &m, sizeof(M));
        return k;
    }
    struct Invocation {
        std::string key;
        std::function<void()> fn;
        double at;
        float interval;
        bool cancelled = false;
    };
    struct Running {
        Coroutine id;
        Routine routine;
    };
    void AddInvoke(std::string key, std::function<void()> fn, float first, float interval);
    void CancelInvokeKey(const std::string& key);
    bool IsInvokingKey(const std::string& key) const;
    void TickInvokes();
    enum class Phase { Frame, EndOfFrame, Fixed };
    void TickRoutines(Phase phase);

    // Which engine passes this component may need; the engine keeps a copy per slot.
    enum : std::uint8_t {
        kFixedHook = 1,
        kUpdateHook = 2,
        kLateHook = 4,
        kStartHook = 8,
        kInvokesHook = 16,
        kRoutinesHook = 32,
        kAllHooks = 63,
        kLiveHook = 64,  // mirrors live_, so hidden components cost the passes nothing
    };
    void NeedHook(std::uint8_t hook);

    GameObject* gameObject_ = nullptr;
    std::uint32_t slot_ = 0;  // index in the engine's component list while registered
    std::uint8_t unusedHooks_ = 0;
    bool enabled_ = true;
    bool registered_ = false;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable called and no OnDisable since
    bool started_ = false;
    bool destroyed_ = false;
    std::vector<Invocation> invokes_;
    std::list<Running> routines_;
    bool ticking_ = false;
};

}  // namespace engine

#include "engine/core/GameObject.h"
