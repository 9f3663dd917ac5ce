#pragma once
// A stretch of road where a stranded bus is put back (socket kind "reset").
#include "content/props/PropKit.h"

namespace busway::content {

// "ResetZone": a long trigger box of `length` metres along the road.
engine::GameObject* MakeResetZone(engine::Transform* parent, const Placement& at, float length);

}  // namespace busway::content
