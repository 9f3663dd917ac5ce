#pragma once
// What the crossing scenes share: walkers that cross the road in front of the stopped bus, seen
// by a scene camera, between a start zone before the crossing and an end zone beyond it.
#include <type_traits>
#include <vector>

#include "content/props/PropKit.h"
#include "engine/core/Engine.h"

namespace busway::content {

struct LevelParts;

struct CrossingParts {
    engine::GameObject* root = nullptr;
    engine::GameObject* zone = nullptr;  // where the scene starts
    engine::GameObject* end = nullptr;   // "KidsCutSceneEnd", on the far side
    props::SceneCameraParts camera;
    struct Walker {
        engine::GameObject* body = nullptr;
        engine::GameObject* route = nullptr;  // its points, in walking order
    };
    std::vector<Walker> walkers;
};

// The scene camera glides while it plays, handing back to the driving camera after.
void WireSceneCamera(const props::SceneCameraParts& camera, const LevelParts& level);

// Gives every walker its walking component (Ai: AnimalAi or KidsAi) with its animation and route.
template <class Ai> std::vector<engine::Ref<Ai>> AddWalkers(const CrossingParts& crossing, float speed) {
    std::vector<engine::Ref<Ai>> out;
    for (const CrossingParts::Walker& w : crossing.walkers) {
        auto* ai = w.body->AddComponent<Ai>();
        ai->speed = speed;
        ai->anim = w.body->GetComponent<std::remove_pointer_t<decltype(ai->anim.get())>>();
        for (engine::Transform* p : w.route->transform().children()) ai->route.emplace_back(p->gameObject());
        out.emplace_back(ai);
    }
    return out;
}

}  // namespace busway::content
