#pragma once
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

// Builds objects into a fresh scene and advances the clock frame by frame.
class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Get().ResetAll("Test");
        engine::Time::Reset();
    }
    void TearDown() override { engine::Engine::Get().ResetAll("Test"); }
    void Advance(float seconds, float frame = 1.0f / 60.0f) { engine::Engine::Get().Advance(seconds, frame); }
    void Frame(float dt = 1.0f / 60.0f) { engine::Engine::Get().Frame(dt); }
    engine::GameObject* Make(const std::string& name, engine::Transform* parent = nullptr) {
        return engine::GameObject::Create(name, parent);
    }
};
