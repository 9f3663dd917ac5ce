/*
 * Records what a routine waits for at each co_await and resumes it at that point. The wait is
 * written to the root promise even from a nested routine, so a scheduler needs to look only at the
 * outermost one, while leaf remembers which frame to continue.
 */
#include "engine/core/Routine.h"

#include "engine/core/Time.h"

namespace engine {
namespace {
template <class P> void Park(P& p, Routine::Wait w) {
    p.root->wait = w;
    p.root->frame = Time::frameCount;
    p.root->leaf = std::coroutine_handle<P>::from_promise(p);
}
}  // namespace

std::suspend_always Routine::promise_type::await_transform(Seconds s) {
    Park(*this, Wait::Time);
    // The deadline is absolute: Seconds{1.5f} awaited at time 10 gives 11.5.
    root->until = Time::time + double(s.seconds);
    return {};
}
std::suspend_always Routine::promise_type::await_transform(SecondsRealtime s) {
    Park(*this, Wait::Realtime);
    root->until = Time::unscaledTime + double(s.seconds);
    return {};
}
std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    Park(*this, Wait::Frame);
    return {};
}
std::suspend_always Routine::promise_type::await_transform(EndOfFrame) {
    Park(*this, Wait::EndFrame);
    return {};
}
std::suspend_always Routine::promise_type::await_transform(FixedStep) {
    Park(*this, Wait::Fixed);
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    Park(*this, Wait::Until);
    root->predicate = std::move(w.predicate);
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitWhile w) {
    Park(*this, Wait::While);
    root->predicate = std::move(w.predicate);
    return {};
}

void Routine::Resume() {
    if (done()) return;
    auto& p = handle_.promise();
    // leaf is empty until the first wait or nested call, so the first Resume starts the outer
    // frame itself.
    std::coroutine_handle<> h = p.leaf ? p.leaf : std::coroutine_handle<>(handle_);
    // The old wait is cleared before resuming because the routine may park again inside
    // h.resume(); clearing afterwards would erase the new wait.
    p.wait = Wait::None;
    p.predicate = nullptr;
    h.resume();
}

}  // namespace engine
