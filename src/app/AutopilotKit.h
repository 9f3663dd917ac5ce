#pragma once
// Small checks the bot's files share.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Math.h"

// Parts of the game the bot plays only where the build has them.
#if __has_include("game/passengers/CityBusStopPickUp.h")
#include "game/passengers/CityBusStopPickUp.h"
#define BUSWAY_BOT_STOPS 1
#endif
#if __has_include("game/modes/TakeJob.h")
#include "engine/ui/Button.h"
#include "game/modes/TakeJob.h"
#define BUSWAY_BOT_JOBS 1
#endif
#if __has_include("game/modes/CourtesyModeLevels.h")
#include "game/modes/CourtesyModeLevels.h"
#define BUSWAY_BOT_COURTESY 1
#endif

namespace busway::app::autopilot {

inline bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }

inline Vector3 Flat(Vector3 v) { return Vector3(v.x, 0.0f, v.z); }

inline float PathLength(const std::vector<Vector3>& pts) {
    float n = 0.0f;
    for (size_t i = 1; i < pts.size(); ++i) n += glm::length(Flat(pts[i] - pts[i - 1]));
    return n;
}

}  // namespace busway::app::autopilot
