/*
 * Keeps a component's delayed calls and coroutines and passes its enabled state on to the engine.
 * Adding a call or routine raises a hook bit for the component's slot; Engine::Frame sees the bit,
 * calls TickInvokes and TickRoutines, and lowers it once the list is empty. Both ticks run game
 * code that may change the list being walked, so cancelled calls are flagged and erased
 * afterwards, and a routine is looked up again by id after each step.
 */
#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {
namespace {
// Shared by all components and starting at 1, because StartCoroutine returns 0 when nothing was
// started.
std::uint64_t g_nextRoutine = 1;
}

Component::Component() = default;
Component::~Component() = default;

Transform* Component::transform() const { return &gameObject_->transform(); }
const std::string& Component::tag() const { return gameObject_->tag; }
bool Component::CompareTag(std::string_view t) const { return gameObject_->tag == t; }
bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

void Component::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    // Without a slot or while hidden the flag is enough: Engine::Wake reads enabled_ when the
    // component is flushed or its object shown.
    if (!registered_ || destroyed_ || !gameObject_->activeInHierarchy()) return;
    if (e) Engine::Get().Wake(this);
    else Engine::Get().Sleep(this);
}

void Component::NeedHook(std::uint8_t hook) {
    // Before registration slot_ is still 0 and would mark another component; Flush raises the call
    // and routine bits for a new slot anyway.
    if (registered_) Engine::Get().hooks_[slot_] |= hook;
}

void Component::AddInvoke(std::string key, std::function<void()> fn, float first, float interval) {
    invokes_.push_back({std::move(key), std::move(fn), Time::time + double(std::max(0.0f, first)), interval});
    NeedHook(kInvokesHook);
}

void Component::CancelInvokeKey(const std::string& key) {
    for (auto& i : invokes_)
        if (i.key == key) i.cancelled = true;
    // TickInvokes indexes the vector while it fires, so erasing has to wait until it is done.
    if (!ticking_) std::erase_if(invokes_, [](const Invocation& i) { return i.cancelled; });
}

bool Component::IsInvokingKey(const std::string& key) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const Invocation& i) { return i.key == key && !i.cancelled; });
}

void Component::CancelInvoke() {
    for (auto& i : invokes_) i.cancelled = true;
    if (!ticking_) invokes_.clear();
}

void Component::TickInvokes() {
    if (invokes_.empty()) return;
    ticking_ = true;
    // Calls added while firing wait for the next frame.
    size_t n = invokes_.size();
    for (size_t k = 0; k < n && !destroyed_; ++k) {
        if (invokes_[k].cancelled || Time::time < invokes_[k].at) continue;
        auto fn = invokes_[k].fn;  // the call may add invokes and move the vector
        // Rescheduled before the call, so a cancel from inside it sticks. A period counts from the
        // due time, not from now: due at 1.0 with interval 0.5, a frame at 1.7 fires once and
        // leaves 1.5, which fires next frame. Zero means once a frame while time advances,
        // negative means once.
        if (invokes_[k].interval > 0.0f) invokes_[k].at += invokes_[k].interval;
        else if (invokes_[k].interval == 0.0f) invokes_[k].at = Time::time + 1e-9;
        else invokes_[k].cancelled = true;
        fn();
    }
    ticking_ = false;
    std::erase_if(invokes_, [](const Invocation& i) { return i.cancelled; });
}

Coroutine Component::StartCoroutine(Routine routine) {
    if (routine.done()) return 0;
    if (!gameObject_ || !gameObject_->activeInHierarchy()) return 0;  // a hidden object runs no routines
    Coroutine id = g_nextRoutine++;
    // An empty entry goes in first, so that StopAllCoroutines called from the first step has
    // something to remove; the frame itself stays in the local until the step returns.
    routines_.push_back({id, Routine()});
    NeedHook(kRoutinesHook);
    routine.Resume();
    auto it = std::find_if(routines_.begin(), routines_.end(), [&](const Running& r) { return r.id == id; });
    if (it == routines_.end()) return id;  // stopped during its first step
    if (routine.done()) routines_.erase(it);
    else it->routine = std::move(routine);
    return id;
}

void Component::StopCoroutine(Coroutine id) {
    for (auto it = routines_.begin(); it != routines_.end(); ++it)
        if (it->id == id) {
            // Destroying a frame that is running would be fatal; mark it done by moving it out.
            Routine dead = std::move(it->routine);
            routines_.erase(it);
            return;
        }
}

void Component::StopAllCoroutines() {
    std::list<Running> dead;
    dead.swap(routines_);
}

void Component::TickRoutines(Phase phase) {
    if (routines_.empty()) return;
    // Snapshot ids: routines started during this pass run their first step at once and wait.
    std::vector<Coroutine> ids;
    ids.reserve(routines_.size());
    for (auto& r : routines_) ids.push_back(r.id);
    for (Coroutine id : ids) {
        if (destroyed_ || !gameObject_->activeInHierarchy()) return;
        auto it = std::find_if(routines_.begin(), routines_.end(), [&](const Running& r) { return r.id == id; });
        if (it == routines_.end()) continue;
        auto* p = it->routine.promise();
        bool ready = false;
        // With p->frame at 12 the wait cannot end before frame 13, even if its time is up. Fixed
        // and EndFrame skip this test and may resume in the same frame.
        bool laterFrame = Time::frameCount > p->frame;
        switch (p->wait) {
            case Routine::Wait::None: ready = true; break;
            case Routine::Wait::Time: ready = phase == Phase::Frame && laterFrame && Time::time >= p->until - 1e-9; break;
            case Routine::Wait::Realtime: ready = phase == Phase::Frame && laterFrame && Time::unscaledTime >= p->until - 1e-9; break;
            case Routine::Wait::Frame: ready = phase == Phase::Frame && laterFrame; break;
            case Routine::Wait::EndFrame: ready = phase == Phase::EndOfFrame; break;
            case Routine::Wait::Fixed: ready = phase == Phase::Fixed; break;
            case Routine::Wait::Until: ready = phase == Phase::Frame && laterFrame && p->predicate && p->predicate(); break;
            case Routine::Wait::While: ready = phase == Phase::Frame && laterFrame && !(p->predicate && p->predicate()); break;
        }
        if (!ready) continue;
        // Keep the frame alive while it runs even if the routine stops itself.
        Routine running = std::move(it->routine);
        running.Resume();
        it = std::find_if(routines_.begin(), routines_.end(), [&](const Running& r) { return r.id == id; });
        if (it == routines_.end()) continue;  // stopped while running: drop it
        if (running.done()) routines_.erase(it);
        else it->routine = std::move(running);
    }
}

}  // namespace engine
