/*
 * Two seconds after Start a timer begins to run MyUpdate every 0.25 s. Each run picks a goal, the
 * nearest remaining stop or, once the obtained count equals the target, the station. It then asks
 * the NavMesh for a path from the player and hands the corners to the line renderer. FindNearest
 * passes its result on through nearestDestinationIndex, nearestDistance and hit.
 */
#include "game/hud/MiniMapManager.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "game/level/GameHandler.h"
#include "game/modes/CourtesyModeLevels.h"

namespace busway {

using engine::NavMesh;
using engine::Vector3;

void MiniMapManager::Start() {
    path = engine::NavMeshPath{};
    if (lineRenderer) lineRenderer->SetPositionCount(0);
    Invoke(&MiniMapManager::StartUpdating, 2.0f);
}

void MiniMapManager::StartUpdating() {
    // The level's bus is picked as the scene starts; follow that one.
    if (auto* gh = GameHandler::Instance.get(); gh && gh->currentBus) player = gh->currentBus;
    InvokeRepeating(&MiniMapManager::MyUpdate, 0.0f, 0.25f);
}

// Compares straight-line distances, not road lengths, and skips stops with no NavMesh point within
// 5 units; an index of -1 means none qualified. The player and every list entry must be alive,
// which MyUpdate ensures first.
void MiniMapManager::FindNearest() {
    nearestDistance = std::numeric_limits<float>::max();
    nearestDestinationIndex = -1;
    Vector3 from = player->transform().position();
    for (size_t i = 0; i < destinations.size(); ++i) {
        engine::NavMeshHit h;
        if (!NavMesh::SamplePosition(destinations[i]->transform().position(), 5.0f, h)) continue;
        float d = glm::length(h.position - from);
        if (d < nearestDistance) {
            nearestDistance = d;
            nearestDestinationIndex = int(i);
            // Copied for a new best only, so hit belongs to the chosen stop when MyUpdate routes
            // to it.
            hit = h;
        }
    }
}

void MiniMapManager::MyUpdate() {
    if (!player) return;
    auto* level = GetComponent<CourtesyModeLevels>();
    if (!level) level = CourtesyModeLevels::Instance.get();
    if (!level) return;
    Vector3 from = player->transform().position();

    if (level->totalbusStopObtained == level->totaltarget) {
        destination = busstation;
        if (level->finalDestination) level->finalDestination->SetActive(true);
        if (!destination) return;
        if (!NavMesh::SamplePosition(destination->transform().position(), 2.0f, hit)) return;
        busstation->transform().SetPosition(hit.position);
        if (glm::length(destination->transform().position() - from) <= 0.5f) return;
        if (!NavMesh::CalculatePath(from, destination->transform().position(), path)) return;
        Draw();
        return;
    }

    // A stop taken out of the scene can no longer be served.
    std::erase_if(destinations, [](const engine::Ref<engine::GameObject>& d) { return !d; });
    FindNearest();
    // A stop within 10 units counts as reached and leaves the list; the old line stays until a
    // later run draws the next route.
    if (nearestDestinationIndex >= 0 && nearestDistance <= 10.0f) {
        destinations.erase(destinations.begin() + nearestDestinationIndex);
        FindNearest();
        return;
    }
    if (nearestDestinationIndex < 0) return;
    destination = destinations[size_t(nearestDestinationIndex)];
    if (StopObtained.Emit(*destination)) return;
    NavMesh::CalculatePath(from, hit.position, path);
    Draw();
}

void MiniMapManager::Draw() {
    if (!lineRenderer) return;
    lineRenderer->SetPositionCount(int(path.corners.size()));
    lineRenderer->SetPositions(path.corners);
}

}  // namespace busway
