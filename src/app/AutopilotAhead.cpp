// What the bot heeds ahead: traffic lights, speed limits and the traffic in its lane.
#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "app/AutopilotKit.h"
#include "engine/core/Engine.h"
#include "engine/traffic/TrafficSystem.h"
#include "engine/ui/UIQueries.h"
#include "engine/vehicle/VehicleController.h"
#include "game/level/GameHandler.h"
#include "game/road/StartCheckingSppedLimit.h"
#include "game/road/TrafficLightStatus.h"

namespace busway::app {

using engine::VehicleController;
using namespace autopilot;

// Lights, limits and traffic ahead: the speed allowed now, and a nearer stop point if one
// applies. The route's tracked point is where the bus is.
float Autopilot::Constraints(VehicleController& v, float& stopAt) {
    GameHandler* gh = GameHandler::Instance.get();
    float cap = mode_.career ? 65.0f : 50.0f;
    float at = route_.along();
    reason_.clear();
    // Half the bus ahead of its middle.
    const float front = 6.5f;
    auto ahead = [&](engine::Transform* t, float maxLateral, float& s) {
        float lat = 0.0f;
        Vector3 d;
        float a = route_.Project(t->position(), &lat, &d);
        if (std::fabs(lat) > maxLateral || glm::dot(Flat(t->forward()), d) < 0.5f) return false;
        s = a - at;
        return true;
    };
    if (gh && gh->startTrackingSpeed) cap = std::min(cap, float(gh->currentSpeedLimit) - 6.0f);
    for (StartCheckingSppedLimit* z : engine::FindObjectsOfType<StartCheckingSppedLimit>(false)) {
        float s = 0.0f;
        if (!ahead(z->transform(), 9.0f, s) || s < -5.0f || s > 200.0f) continue;
        float limit = std::max(10.0f, float(z->speedLimit) - 6.0f) / 3.6f;
        cap = std::min(cap, 3.6f * std::sqrt(limit * limit + 2.0f * route_.braking * std::max(0.0f, s - front - 5.0f)));
    }
    for (TrafficLightStatus* l : engine::FindObjectsOfType<TrafficLightStatus>(false)) {
        if (l->alwaysGreen || l->oneTime) continue;
        bool stopLamp = Shown(l->Red) || Shown(l->Yellow);
        float s = 0.0f;
        if (!stopLamp || !ahead(l->transform(), 5.0f, s) || s > 90.0f || s < -6.0f) continue;
        // Wait short of the line; a bus already on it stays there until green.
        stopAt = std::min(stopAt, std::max(at, at + s - front - 3.0f));
        reason_ = "light";
    }
    // Traffic: other vehicles on the route ahead, in the bus's lane or crossing it.
    double now = engine::Time::unscaledTime;
    bool blocked = false;
    float stuckAhead = 0.0f;
    float vm = v.speed / 3.6f;
    float reach = 12.0f + vm * vm / (2.0f * route_.braking) + vm;
    if (now >= ignoreTrafficUntil_) {
        for (VehicleController* car : engine::FindObjectsOfType<VehicleController>(false)) {
            if (car == &v) continue;
            Vector3 cp = car->transform()->position();
            if (glm::length(Flat(cp - v.transform()->position())) > reach + front + 10.0f) continue;
            float lat = 0.0f;
            Vector3 d;
            float a = route_.Project(cp, &lat, &d);
            float s = a - at - front;
            if (s < -2.0f || s > reach) continue;
            float along = glm::dot(Flat(car->transform()->forward()), d);
            // Same way: keep behind it. Across: only one already on the lane counts; one that
            // stands at the edge of the lane is waiting for the bus to pass.
            float width = std::fabs(along) > 0.7f ? 2.4f : (car->speed < 1.0f ? 1.8f : 3.0f);
            bool inLane = std::fabs(lat) < width;
            if (!inLane) continue;
            stopAt = std::min(stopAt, at + std::max(0.0f, s - 4.0f));
            reason_ = "car " + engine::PathOf(car->gameObject());
            blocked = true;
            // A car waiting at a light or in a queue is waited for; one that has stood long for
            // no light is stuck (or waits on the bus itself).
            if (auto* tc = car->GetComponent<engine::TrafficCar>()) stuckAhead = std::max(stuckAhead, tc->standing);
            else stuckAhead = 1e9f;
        }
    }
    // Traffic that stands in the way for long (stuck, or waiting on the bus itself): nudge on
    // slowly for a while, as a driver edging round it would.
    if (blocked && v.speed < 1.0f) {
        if (blockedSince_ < 0) blockedSince_ = now;
        if (now - blockedSince_ > 5.0 && stuckAhead > 12.0f) {
            Say("edging past the traffic ahead");
            ignoreTrafficUntil_ = now + 7.0;
            blockedSince_ = -1.0;
        }
    } else if (!blocked) {
        blockedSince_ = -1.0;
    }
    // Edging past: round it on the left, slowly.
    route_.aimOffset = now < ignoreTrafficUntil_ ? -3.5f : 0.0f;
    if (now < ignoreTrafficUntil_) cap = std::min(cap, 12.0f);
    return std::max(cap, 5.0f);
}

}  // namespace busway::app
