#pragma once
// A toll plaza across a highway carriageway (socket kind "toll").
#include <vector>

#include "content/props/PropKit.h"

namespace busway::content {

// Root "TollPlaza": a "Canopy" over the road and `lanes` (2..4) lanes "Lane0".. (left to right)
// each with a "Booth", the arm "Barrier" (Animator, BarrierController "Open"/"Close"), the
// trigger "ToolPlaza" and a glowing "particles" group on the lane before it. Lanes are at least
// 4.6 m wide, so a plaza with many lanes widens the road under it.
struct TollLane {
    engine::GameObject* root = nullptr;
    engine::GameObject* barrier = nullptr;
    engine::GameObject* zone = nullptr;  // "ToolPlaza"
    engine::GameObject* particles = nullptr;
};
struct TollPlazaParts {
    engine::GameObject* root = nullptr;
    std::vector<TollLane> lanes;
};
TollPlazaParts MakeTollPlaza(engine::Transform* parent, const Placement& at, int lanes = 3);

}  // namespace busway::content
