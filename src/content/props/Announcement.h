#pragma once
// A highway announcement zone (socket kind "announcement").
#include "content/props/PropKit.h"

namespace busway::content {

// The trigger "Annoucment" across the road.
engine::GameObject* MakeAnnouncementZone(engine::Transform* parent, const Placement& at);

}  // namespace busway::content
