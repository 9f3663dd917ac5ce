#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/nav/NavMesh.h"

namespace engine {
class LineRenderer;
}

namespace busway {

// The courtesy mini-map's route: a line over the roads from the bus to the nearest stop still to
// serve, then to the final station. Recomputed four times a second.
class MiniMapManager : public engine::Component {
public:
    engine::Ref<engine::GameObject> player;
    std::vector<engine::Ref<engine::GameObject>> destinations;  // stops still to visit
    engine::Ref<engine::GameObject> destination;
    engine::Ref<engine::LineRenderer> lineRenderer;
    engine::NavMeshPath path;
    engine::Ref<engine::GameObject> busstation;
    float nearestDistance = 0.0f;
    engine::NavMeshHit hit;
    int nearestDestinationIndex = -1;

    // Whether a stop counts as already served (its bus-stop manager's flag). Unconnected: none is.
    engine::Signal<bool(engine::GameObject& stop)> StopObtained;

    void Start() override;
    void StartUpdating();
    void MyUpdate();

private:
    void FindNearest();
    void Draw();
};

}  // namespace busway
