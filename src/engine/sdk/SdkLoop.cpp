/*
 * Holds posted callbacks with a countdown and runs the expired ones once per frame, from an engine
 * system's AfterUpdate. Whichever SdkLoop call comes first registers that system.
 */
#include "engine/sdk/SdkLoop.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine::sdk {
namespace {
struct Item {
    float left;
    std::function<void()> fn;
};
struct Loop : EngineSystem {
    std::vector<Item> items;
    bool added = false;
    void AfterUpdate() override { SdkLoop::Tick(Time::unscaledDeltaTime); }
};
Loop& L() {
    static Loop l;
    if (!l.added) {
        l.added = true;
        Engine::Get().AddSystem(&l, 50);
    }
    return l;
}
}  // namespace

void SdkLoop::Post(float delaySeconds, std::function<void()> fn) { L().items.push_back({delaySeconds, std::move(fn)}); }

void SdkLoop::Tick(float dt) {
    Loop& l = L();
    // A delay of 0.03 with steps of 0.016 leaves 0.014, then -0.002, so it runs on the second
    // Tick.
    for (auto& it : l.items) it.left -= dt;
    // Callbacks may post more; take the due ones out first.
    std::vector<std::function<void()>> due;
    for (size_t i = 0; i < l.items.size();) {
        if (l.items[i].left <= 0) {
            due.push_back(std::move(l.items[i].fn));
            // The next item slides into slot i, so i stays put; due callbacks keep their posting
            // order.
            l.items.erase(l.items.begin() + i);
        } else {
            ++i;
        }
    }
    for (auto& f : due)
        if (f) f();
}

int SdkLoop::pending() { return int(L().items.size()); }
void SdkLoop::Clear() { L().items.clear(); }

}  // namespace engine::sdk
