#pragma once
// A police checkpost that stops a bus caught over the limit (socket kind "checkpost").
#include "content/props/PropKit.h"

namespace busway::content {

// Root "Checkpost": "Booth", "PoliceCar", "Police" (officer), "ClosingBarrier" (the group hidden
// to let the bus pass) holding the arm "Barrier" (Animator, BarrierController: bools "Open",
// "Close"), and the stop zone "OverspeedingFine" across the road.
struct CheckpostParts {
    engine::GameObject* root = nullptr;
    engine::GameObject* closingBarrier = nullptr;
    engine::GameObject* barrier = nullptr;
    engine::GameObject* zone = nullptr;  // "OverspeedingFine"
};
CheckpostParts MakeCheckpost(engine::Transform* parent, const Placement& at);

}  // namespace busway::content
