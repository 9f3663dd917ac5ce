#pragma once
#include <memory>

#include "engine/core/Engine.h"

namespace engine {

// The physics world as an engine service. It joins the engine by itself when the first body or
// collider wakes, and each fixed step it steps the world once, moves the transforms and then
// delivers trigger and collision callbacks.
class PhysicsSystem : public EngineSystem {
public:
    static PhysicsSystem& Get();
    // Makes sure the service takes part in the frame (done on first use; cheap to repeat).
    static void Install();

    void FixedStep(float dt) override;
    void SceneChanged(Scene& now) override;

    int bodyCount() const;
    int colliderCount() const;
    int triggerCount() const;

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    PhysicsSystem();
    ~PhysicsSystem() override;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
