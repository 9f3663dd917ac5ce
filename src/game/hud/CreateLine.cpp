/*
 * Gathers child objects into a chain, can draw it as a line, and two seconds after Start adds it
 * to the level's BusResetSystem, if there is one.
 */
#include "game/hud/CreateLine.h"

#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "game/level/BusResetSystem.h"
#include "game/level/GameHandler.h"

namespace busway {

void CreateLine::Start() { StartCoroutine(HandOver()); }

engine::Routine CreateLine::HandOver() {
    co_await engine::Seconds{2.0f};
    auto* gh = GameHandler::Instance.get();
    auto* reset = gh ? gh->GetComponent<BusResetSystem>() : nullptr;
    if (!reset) co_return;
    // Path order matters: BusResetSystem takes the entry after the nearest as the point to face.
    for (auto& p : Path) reset->points.push_back(p);
}

void CreateLine::DetectChild() {
    for (engine::Transform* c : transform()->children()) Path.emplace_back(c->gameObject());
}

void CreateLine::CreatePath() {
    if (!line) return;
    line->SetPositionCount(int(Path.size()));
    for (size_t i = 0; i < Path.size(); ++i)
        if (Path[i]) line->SetPosition(int(i), Path[i]->transform().position());
}

}  // namespace busway
