#pragma once
// Routines: timed behaviour written top to bottom as a C++20 coroutine.
//   Routine Moving() { co_await Seconds{1.5f}; ...; co_await NextFrame{}; }
// Started with Component::StartCoroutine; stopped when the object is hidden or the component goes.
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

struct Seconds { float seconds; };          // scaled time: a paused game holds it
struct SecondsRealtime { float seconds; };  // unscaled time
struct NextFrame {};
struct EndOfFrame {};
struct FixedStep {};                        // resumes after the next fixed step
struct WaitUntil { std::function<bool()> predicate; };
struct WaitWhile { std::function<bool()> predicate; };

class Routine {
public:
    enum class Wait { None, Time, Realtime, Frame, EndFrame, Fixed, Until, While };

    struct promise_type {
        // Set on the outermost routine only: what the innermost running frame waits for.
        Wait wait = Wait::None;
        double until = 0;
        int frame = 0;
        std::function<bool()> predicate;
        promise_type* root = this;
        std::coroutine_handle<> leaf;           // innermost suspended frame (root only)
        std::coroutine_handle<> continuation;   // parent frame of a nested routine

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.continuation) {
                    p.root->leaf = p.continuation;
                    return p.continuation;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        std::suspend_always await_transform(Seconds s);
        std::suspend_always await_transform(SecondsRealtime s);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(EndOfFrame);
        std::suspend_always await_transform(FixedStep);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(WaitWhile w);

        // co_await SubRoutine(): runs the child at once; the parent goes on when it ends.
        struct ChildAwaiter;
        ChildAwaiter await_transform(Routine&& child);
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { Destroy(); }

    bool done() const { return !handle_ || handle_.done(); }
    // Runs the routine until it next waits. Used by the scheduler.
    void Resume();
    promise_type* promise() const { return handle_ ? &handle_.promise() : nullptr; }

private:
    friend struct promise_type::ChildAwaiter;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    std::coroutine_handle<promise_type> handle_;
};

struct Routine::promise_type::ChildAwaiter {
    Routine child;
    bool await_ready() noexcept { return child.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
        auto& cp = child.handle_.promise();
        cp.root = parent.promise().root;
        cp.continuation = parent;
        cp.root->leaf = child.handle_;
        cp.root->wait = Wait::None;
        return child.handle_;
    }
    void await_resume() noexcept {}
};

inline Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
    return ChildAwaiter{std::move(child)};
}

}  // namespace engine
