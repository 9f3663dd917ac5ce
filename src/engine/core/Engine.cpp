/*
 * Drives the game loop over registered components, scenes and added systems. Register parks a
 * component in pending_; Flush gives it a slot in components_ and the parallel hooks_ and wakes
 * it, so new components join between passes and not inside one. Frame runs fixed steps, Start,
 * Update, timed calls, LateUpdate, Render and end-of-frame routines, then due destroys and a
 * requested scene switch. Each hooks_ byte holds the passes a component may still need, which lets
 * Next skip the rest. Destroyed components keep their slot and memory until Compact, which Frame
 * reaches after its passes.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Debug.h"

namespace engine {

// Component befriends this struct, which is how the constants below get at its private hook bits
// from an unnamed namespace.
struct Component::Internal {
    static void Tick(Component* c, Component::Phase p) { c->TickRoutines(p); }
    static constexpr std::uint8_t kFixed = kFixedHook, kUpdate = kUpdateHook, kLate = kLateHook, kStart = kStartHook,
                                  kInvokes = kInvokesHook, kRoutines = kRoutinesHook, kLive = kLiveHook;
};

namespace {
using H = std::uint8_t;
constexpr H kFixed = Component::Internal::kFixed, kUpdate = Component::Internal::kUpdate,
            kLate = Component::Internal::kLate, kStart = Component::Internal::kStart,
            kInvokes = Component::Internal::kInvokes, kRoutines = Component::Internal::kRoutines,
            kLive = Component::Internal::kLive;

// The first slot from i on whose hooks share a bit with mask, or n. Eight slots at a time: most
// components need no pass at all.
size_t Next(const std::vector<H>& hooks, size_t i, size_t n, H mask) {
    // Copies the mask into all eight bytes: mask 2 becomes 0x0202020202020202, so one AND tests
    // eight slots. The bytes are equal, so byte order does not matter.
    const std::uint64_t wide = 0x0101010101010101ull * mask;
    while (i < n) {
        if (i + 8 <= n) {
            std::uint64_t eight;
            std::memcpy(&eight, hooks.data() + i, 8);
            if (!(eight & wide)) {
                i += 8;
                continue;
            }
        }
        if (hooks[i] & mask) return i;
        ++i;
    }
    return n;
}
}  // namespace

Engine& Engine::Get() {
    // Never destroyed: at exit the scenes' components would otherwise be torn down after the
    // services they stand on (physics, audio, the render device) and after the engine's own
    // lists, in whatever order the statics go. A program that wants a teardown calls ResetAll
    // while everything is still there; at exit the process's memory goes back as a whole.
    static Engine* e = new Engine;
    return *e;
}

// The placeholder scene means there is an active scene before the first load.
Engine::Engine() : active_(std::make_unique<Scene>("Empty")), persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {}

void Engine::AddSystem(EngineSystem* s, int order) {
    // Adding a system again only changes its order. Systems of equal order run in the order they
    // were added, hence the stable sort.
    RemoveSystem(s);
    systems_.push_back({order, s});
    std::stable_sort(systems_.begin(), systems_.end(), [](auto& a, auto& b) { return a.first < b.first; });
}

void Engine::RemoveSystem(EngineSystem* s) {
    std::erase_if(systems_, [s](auto& p) { return p.second == s; });
}

void Engine::Register(Component* c) {
    pending_.push_back(c);
    if (!typeLists_.empty()) AddToTypeLists(c);
}

void Engine::AddToTypeLists(Component* c) {
    // One entry per list for this concrete class: -1 untested, 0 not of that type, 1 of that type.
    // A single failed cast spares later instances the attempt. The component must be fully
    // constructed here, as typeid inside a base constructor would name the base.
    auto& known = kinds_[std::type_index(typeid(*c))];
    known.resize(typeLists_.size(), -1);
    for (size_t k = 0; k < typeLists_.size(); ++k) {
        if (known[k] == 0) continue;
        void* t = typeLists_[k].cast(c);
        known[k] = t ? 1 : 0;
        if (t) typeLists_[k].items.emplace_back(c, t);
    }
}

const std::vector<std::pair<Component*, void*>>& Engine::OfType(std::type_index type, Cast cast) {
    for (auto& l : typeLists_)
        if (l.type == type) return l.items;
    // The first query for a type scans everything, pending components included; from then on
    // AddToTypeLists and Compact keep the list up to date. Destroyed components stay in it until
    // Compact.
    TypeList l{type, cast, {}};
    for (auto* list : {&components_, &pending_})
        for (Component* c : *list)
            if (void* t = cast(c)) l.items.emplace_back(c, t);
    typeLists_.push_back(std::move(l));
    return typeLists_.back().items;
}

void Engine::Wake(Component* c) {
    if (c->destroyed_ || !c->gameObject_->activeInHierarchy()) return;
    // Awake runs once, when the object is first shown, even if the component is disabled. It may
    // itself hide or disable things, so the conditions are tested again before OnEnable.
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    if (c->enabled_ && !c->live_ && !c->destroyed_ && c->gameObject_->activeInHierarchy()) {
        c->live_ = true;
        c->NeedHook(kLive);
        c->OnEnable();
    }
}

void Engine::Sleep(Component* c) {
    if (!c->live_) return;
    // Cleared before the callback, so a nested Sleep returns at once and OnDisable runs once per
    // OnEnable.
    c->live_ = false;
    if (c->registered_) hooks_[c->slot_] &= H(~kLive);
    c->OnDisable();
}

void Engine::Flush() {
    while (!pending_.empty()) {
        std::vector<Component*> batch;
        // Awake and OnEnable may register more components; those land in the emptied pending_ and
        // take the next round.
        batch.swap(pending_);
        for (Component* c : batch) {
            if (c->destroyed_) continue;
            c->registered_ = true;
            c->slot_ = std::uint32_t(components_.size());
            components_.push_back(c);
            // All passes are assumed needed until one proves otherwise. kAllHooks leaves out the
            // live bit, which Wake raises.
            hooks_.push_back(Component::kAllHooks);
        }
        // Waking starts after the whole batch has slots, so hooks raised from Awake reach the
        // right entry even between siblings.
        for (Component* c : batch)
            if (!c->destroyed_) Wake(c);
    }
}

void Engine::OnActivated(GameObject* go) {
    // Copy: a hook may add components to this object.
    std::vector<Component*> list;
    for (auto& c : go->components_) list.push_back(c.get());
    // Components still pending are left out, since Flush will wake them.
    for (Component* c : list)
        if (c->registered_) Wake(c);
}

void Engine::OnDeactivated(GameObject* go) {
    std::vector<Component*> list;
    for (auto& c : go->components_) list.push_back(c.get());
    for (Component* c : list) {
        if (!c->registered_) continue;
        Sleep(c);
        // Delayed calls are not cancelled here: they still fire while the object is hidden.
        c->StopAllCoroutines();
    }
}

void Engine::Frame(float dtIn) {
    // A long hitch is cut to maximumDeltaTime for game and unscaled time; realtimeSinceStartup
    // takes the full dtIn.
    float dt = std::clamp(dtIn, 0.0f, Time::maximumDeltaTime);
    Time::frameCount++;
    Time::unscaledDeltaTime = dt;
    Time::realtimeSinceStartup += dtIn;
    Time::unscaledTime += dt;
    float scaled = dt * std::max(0.0f, Time::timeScale);
    Time::time += scaled;

    for (auto& [_, s] : systems_) s->BeginFrame();
    Flush();

    // Fixed steps catch the fixed clock up with the game clock.
    Time::inFixedTimeStep = true;
    Time::deltaTime = Time::fixedDeltaTime;
    int steps = 0;
    // With a step of 0.02, fixedTime 1.00 and time 1.05, this runs steps at 1.02 and 1.04 and
    // leaves 0.01 for a later frame. The 1e-9 keeps rounding from delaying a step that is just
    // due.
    while (Time::fixedTime + Time::fixedDeltaTime <= Time::time + 1e-9) {
        if (++steps > 20) {  // never spiral; drop the backlog
            Time::fixedTime = Time::time;
            break;
        }
        double frameTime = Time::time;
        Time::fixedTime += Time::fixedDeltaTime;
        // During a step game code reads the fixed clock as Time::time; the frame's value is put
        // back below, where the loop condition needs it.
        Time::time = Time::fixedTime;
        size_t n = components_.size();
        // Start is included because a component's Start must come before its first FixedUpdate,
        // and fixed steps run ahead of the normal Start pass.
        constexpr H kFixedPass = kFixed | kStart;
        for (size_t i = Next(hooks_, 0, n, kFixedPass); i < n; i = Next(hooks_, i + 1, n, kFixedPass)) {
            if ((hooks_[i] & kLive) == 0 || (hooks_[i] & (kFixed | kStart)) == 0) continue;
            Component* c = components_[i];
            if (c->destroyed_ || !c->live_) continue;
            if (!c->started_) {
                c->started_ = true;
                c->Start();
                if (c->destroyed_ || !c->live_) continue;
            }
            hooks_[i] &= H(~kStart);
            if (!(hooks_[i] & kFixed)) continue;
            c->FixedUpdate();
            // The base FixedUpdate has just reported that there is no override, so this slot drops
            // out of the pass for good.
            if (c->unusedHooks_ & kFixed) hooks_[i] &= H(~kFixed);
        }
        // Flushed on both sides of the systems' step: components made in FixedUpdate are awake for
        // it, and those made during it can join the routine pass.
        Flush();
        for (auto& [_, s] : systems_) s->FixedStep(Time::fixedDeltaTime);
        Flush();
        n = components_.size();
        for (size_t i = Next(hooks_, 0, n, kRoutines); i < n; i = Next(hooks_, i + 1, n, kRoutines))
            TickRoutinesAt(i, Component::Phase::Fixed);
        Time::time = frameTime;
    }
    Time::inFixedTimeStep = false;
    Time::deltaTime = scaled;

    size_t n = components_.size();
    // A pass of its own, so these Starts are done before the first Update. Components that are not
    // live keep their bit for a later frame.
    for (size_t i = Next(hooks_, 0, n, kStart); i < n; i = Next(hooks_, i + 1, n, kStart)) {
        if ((hooks_[i] & (kLive | kStart)) != (kLive | kStart)) continue;
        Component* c = components_[i];
        if (c->destroyed_ || !c->live_) continue;
        hooks_[i] &= H(~kStart);
        if (c->started_) continue;
        c->started_ = true;
        c->Start();
    }
    for (size_t i = Next(hooks_, 0, n, kUpdate); i < n; i = Next(hooks_, i + 1, n, kUpdate)) {
        if ((hooks_[i] & (kLive | kUpdate)) != (kLive | kUpdate)) continue;
        Component* c = components_[i];
        // A component first woken during the Update pass has missed the Start pass, so it waits
        // until the next frame for Update and LateUpdate too.
        if (c->destroyed_ || !c->live_ || !c->started_) continue;
        c->Update();
        if (c->unusedHooks_ & kUpdate) hooks_[i] &= H(~kUpdate);
    }
    Flush();

    n = components_.size();
    constexpr H kTimed = kInvokes | kRoutines;
    // The live bit is not asked for: delayed calls and routines go on while a component is
    // disabled.
    for (size_t i = Next(hooks_, 0, n, kTimed); i < n; i = Next(hooks_, i + 1, n, kTimed)) {
        if (!(hooks_[i] & (kInvokes | kRoutines))) continue;
        Component* c = components_[i];
        if (c->destroyed_) continue;
        c->TickInvokes();
        if (c->invokes_.empty()) hooks_[i] &= H(~kInvokes);
        TickRoutinesAt(i, Component::Phase::Frame);
    }
    Flush();
    for (auto& [_, s] : systems_) s->AfterUpdate();

    n = components_.size();
    for (size_t i = Next(hooks_, 0, n, kLate); i < n; i = Next(hooks_, i + 1, n, kLate)) {
        if ((hooks_[i] & (kLive | kLate)) != (kLive | kLate)) continue;
        Component* c = components_[i];
        if (c->destroyed_ || !c->live_ || !c->started_) continue;
        c->LateUpdate();
        if (c->unusedHooks_ & kLate) hooks_[i] &= H(~kLate);
    }
    Flush();

    for (auto& [_, s] : systems_) s->Render();

    n = components_.size();
    for (size_t i = Next(hooks_, 0, n, kRoutines); i < n; i = Next(hooks_, i + 1, n, kRoutines))
        TickRoutinesAt(i, Component::Phase::EndOfFrame);
    Flush();

    // Kept until the passes are over because Compact moves slots, which would upset a loop running
    // over them.
    RunDestroys();

    if (nextOp_ && !nextOp_->isDone) {
        auto it = registry.find(nextScene_);
        int stepsNeeded = it == registry.end() ? 1 : std::max(1, it->second.steps);
        ++asyncFrames_;
        // For a scene of 3 steps progress reads 0.3, 0.6, 0.9, and the fourth frame may switch.
        // With allowSceneActivation false it stays at 0.9.
        nextOp_->progress = std::min(0.9f, 0.9f * float(asyncFrames_) / float(stepsNeeded));
        // The switch comes a frame after 0.9, so a loading bar can show itself full.
        if (asyncFrames_ > stepsNeeded && nextOp_->allowSceneActivation) {
            // The request is taken out before the switch, because the new scene's builder may
            // request another one, and clearing afterwards would lose it.
            auto op = nextOp_;
            std::string name = nextScene_;
            nextOp_.reset();
            nextScene_.clear();
            ChangeScene(name);
            op->progress = 1.0f;
            op->isDone = true;
        }
    } else if (!nextScene_.empty()) {
        std::string name = nextScene_;
        nextScene_.clear();
        ChangeScene(name);
    }

    for (auto& [_, s] : systems_) s->EndFrame();
}

void Engine::TickRoutinesAt(size_t i, Component::Phase phase) {
    if (!(hooks_[i] & kRoutines)) return;
    Component* c = components_[i];
    if (c->destroyed_) return;
    Component::Internal::Tick(c, phase);
    if (c->routines_.empty()) hooks_[i] &= H(~kRoutines);
}

void Engine::Advance(float seconds, float frame) {
    // Rounds to the nearest whole number of frames: 0.1 s at 0.03 gives 3. The frame length must
    // be above zero.
    int frames = int(seconds / frame + 0.5f);
    for (int i = 0; i < frames; ++i) Frame(frame);
}

void Engine::DestroyObject(Object* o, float delay) {
    if (!o) return;
    // Stores the handle, not the pointer, so an object freed before its time is recognised by its
    // empty cell. The delay runs on scaled time and stands still while the game is paused.
    doomed_.push_back({o->handle(), Time::time + double(std::max(0.0f, delay))});
}

void Engine::RunDestroys() {
    // Destroy callbacks may destroy more; keep going until nothing is due.
    for (int guard = 0; guard < 64; ++guard) {
        std::vector<Object*> due;
        for (auto& d : doomed_)
            if (*d.cell && Time::time >= d.at - 1e-9) due.push_back(*d.cell);
        // Removed before any callback runs, since callbacks may push to doomed_. An object queued
        // twice may be in due twice; the destroyed_ tests below let it through once.
        std::erase_if(doomed_, [](const Doomed& d) { return !*d.cell || Time::time >= d.at - 1e-9; });
        if (due.empty()) break;
        for (Object* o : due) {
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                if (!go->destroyed_) DestroyNow(go);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                if (!c->destroyed_) DestroyComponentNow(c);
            }
        }
    }
    if (anyDestroyed_) Compact();
}

void Engine::DestroyComponentNow(Component* c) {
    // A component that was never registered gets neither OnDisable nor OnDestroy, and one that
    // never awoke gets no OnDestroy.
    if (c->registered_) {
        Sleep(c);
        if (c->awoken_) c->OnDestroy();
    }
    c->destroyed_ = true;
    c->StopAllCoroutines();
    c->invokes_.clear();
    anyDestroyed_ = true;
}

void Engine::DestroyNow(GameObject* go) {
    // Marked first, then children go before the object's own components. Lists are copied because
    // the callbacks may change them; nothing is freed until Compact.
    go->destroyed_ = true;
    std::vector<Transform*> kids = go->transform_.children();
    for (Transform* k : kids)
        if (!k->gameObject()->destroyed_) DestroyNow(k->gameObject());
    std::vector<Component*> list;
    for (auto& c : go->components_) list.push_back(c.get());
    for (Component* c : list)
        if (!c->destroyed_) DestroyComponentNow(c);
    anyDestroyed_ = true;
}

void Engine::Compact() {
    anyDestroyed_ = false;
    // The lists hold raw pointers, so they are cleaned while the destroyed components can still be
    // read.
    for (auto& l : typeLists_) std::erase_if(l.items, [](auto& e) { return e.first->destroyed_; });
    size_t kept = 0;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->destroyed_) continue;
        // Closes gaps in place and keeps the order: with B dead in A, B, C, slot 2 moves to 1.
        // slot_ and hooks_ must move along, or NeedHook would mark another component.
        c->slot_ = std::uint32_t(kept);
        components_[kept] = c;
        hooks_[kept] = hooks_[i];
        ++kept;
    }
    components_.resize(kept);
    hooks_.resize(kept);
    std::erase_if(pending_, [](Component* c) { return c->destroyed_; });
    for (Scene* s : loadedScenes()) {
        // Detach doomed objects from living parents, then free them.
        for (auto& o : s->objects_) {
            if (!o->destroyed_) {
                auto& comps = o->components_;
                std::erase_if(comps, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
                continue;
            }
            Transform* p = o->transform_.parent();
            if (p && !p->gameObject()->destroyed_) {
                auto& c = p->children_;
                c.erase(std::remove(c.begin(), c.end(), &o->transform_), c.end());
            }
        }
        // Roots are raw pointers into objects_, so they go before the objects are freed.
        std::erase_if(s->roots_, [](GameObject* g) { return g->destroyed_; });
        std::erase_if(s->objects_, [](const std::unique_ptr<GameObject>& g) { return g->destroyed_; });
    }
}

void Engine::MoveToPersistent(GameObject* go) {
    if (!go) return;
    // The whole tree moves, even when go is a child. Ownership passes by unique_ptr, so addresses
    // and engine slots stay as they are.
    GameObject* root = go->transform_.root()->gameObject();
    Scene* from = root->scene_;
    if (from == persistent_.get()) return;
    std::vector<GameObject*> tree;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        tree.push_back(g);
        for (Transform* c : g->transform_.children()) stack.push_back(c->gameObject());
    }
    for (GameObject* g : tree) {
        auto it = std::find_if(from->objects_.begin(), from->objects_.end(), [g](auto& u) { return u.get() == g; });
        if (it == from->objects_.end()) continue;
        persistent_->objects_.push_back(std::move(*it));
        from->objects_.erase(it);
        g->scene_ = persistent_.get();
    }
    std::erase(from->roots_, root);
    persistent_->roots_.push_back(root);
}

void Engine::RequestScene(const std::string& name, std::shared_ptr<AsyncOperation> op) {
    // A newer request replaces one still waiting and restarts its step count.
    nextScene_ = name;
    nextOp_ = std::move(op);
    asyncFrames_ = 0;
}

void Engine::ChangeScene(const std::string& name) {
    auto it = registry.find(name);
    if (it == registry.end()) {
        Debug::LogError("Scene '" + name + "' is not registered");
        return;
    }
    // Only roots are named, as DestroyNow goes down to the children. An unknown name has returned
    // above, leaving the current scene intact.
    for (auto& o : active_->objects_)
        if (!o->destroyed_ && !o->transform_.parent()) DestroyNow(o.get());
    Compact();
    active_ = std::make_unique<Scene>(name);
    fixedAccumulator_ = 0.0;
    // Builds with the new scene already active; Flush then wakes what was built before the systems
    // hear of the change.
    it->second.builder();
    Flush();
    for (auto& [_, s] : systems_) s->SceneChanged(*active_);
}

void Engine::ResetAll(const std::string& sceneName) {
    // Takes the persistent scene too. Registered scenes, systems and the clocks are kept.
    for (Scene* s : loadedScenes())
        for (auto& o : s->objects_)
            if (!o->destroyed_ && !o->transform_.parent()) DestroyNow(o.get());
    Compact();
    // Emptied after the callbacks above, which may have queued destroys or a scene.
    doomed_.clear();
    nextScene_.clear();
    nextOp_.reset();
    active_ = std::make_unique<Scene>(sceneName);
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
    for (auto& [_, s] : systems_) s->SceneChanged(*active_);
}

void Engine::SendApplicationFocus(bool focus) {
    // Iterates over a copy, so handlers may change the engine's list.
    auto list = components_;
    for (Component* c : list)
        if (!c->destroyed_ && c->live_) c->OnApplicationFocus(focus);
}

void Engine::SendApplicationPause(bool paused) {
    auto list = components_;
    for (Component* c : list)
        if (!c->destroyed_ && c->live_) c->OnApplicationPause(paused);
}

void Destroy(Object* o, float delay) { Engine::Get().DestroyObject(o, delay); }
void DontDestroyOnLoad(GameObject* go) { Engine::Get().MoveToPersistent(go); }

void SceneManager::Register(const std::string& name, Builder builder, int buildSteps) {
    Engine::Get().registry[name] = {std::move(builder), buildSteps};
}
bool SceneManager::Exists(const std::string& name) { return Engine::Get().registry.count(name) != 0; }
std::vector<std::string> SceneManager::Names() {
    std::vector<std::string> out;
    for (auto& [n, _] : Engine::Get().registry) out.push_back(n);
    return out;
}
// Takes effect at the end of the current or next Frame, not during this call.
void SceneManager::LoadScene(const std::string& name) { Engine::Get().RequestScene(name, nullptr); }
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    Engine::Get().RequestScene(name, op);
    return op;
}
Scene& SceneManager::GetActiveScene() { return Engine::Get().activeScene(); }

}  // namespace engine
