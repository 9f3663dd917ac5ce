// The bot's next route: to the next stop, the destination or the level's end.
#include "app/Autopilot.h"

#include <limits>

#include "app/AutopilotKit.h"
#include "engine/core/Engine.h"
#include "engine/vehicle/VehicleController.h"
#include "game/level/GameHandler.h"

namespace busway::app {

using engine::VehicleController;
using namespace autopilot;

bool Autopilot::PlanCourtesy(GameHandler& gh, VehicleController& v) {
    double now = engine::Time::unscaledTime;
    if (haveRoute_ && now < nextPlan_) return true;
    nextPlan_ = now + 1.0;
    Vector3 pos = v.transform()->position(), fwd = v.transform()->forward();
    // The stop being driven to stays the goal while its zone is there; otherwise the stop
    // nearest by road, else the final station once it opens.
    std::vector<Vector3> pts;
    Vector3 goal(0.0f);
    bool final = false, found = false;
    bool keep = false;
    float bestLen = std::numeric_limits<float>::max();
    auto consider = [&](engine::Transform* t, Vector3 dir) {
        Vector3 p = t->position();
        if (haveRoute_ && glm::length(Flat(p - routeGoal_)) < 1.0f && route_.Track(pos) < 12.0f) {
            keep = found = true;
            goal = p;
            return;
        }
        if (keep) return;
        auto r = RoadRoute(CityRoads(), pos, fwd, p, dir);
        float len = PathLength(r);
        if (r.empty() || len >= bestLen) return;
        pts = std::move(r);
        bestLen = len;
        goal = p;
        found = true;
    };
    // All the stops the level needs are served once the final station opens.
#ifdef BUSWAY_BOT_COURTESY
    CourtesyModeLevels* levels = CourtesyModeLevels::Instance.get();
    if (levels && Shown(levels->finalDestination)) {
        engine::Transform* t = &levels->finalDestination->transform();
        consider(t, t->forward());
        final = found;
    }
#endif
#ifdef BUSWAY_BOT_STOPS
    if (!final)
        for (CityBusStopPickUp* z : engine::FindObjectsOfType<CityBusStopPickUp>(false)) {
            engine::Transform* t = z->transform();
            consider(t, t->parent() ? t->parent()->forward() : t->forward());
        }
#endif
    if (!found) {
        haveRoute_ = false;
        Waiting(stopsReached_ ? "the final station to open" : "the level's stops");
        return false;
    }
    (void)gh;
    if (keep && final == routeFinal_) return true;
    if (final && pts.size() >= 2) {
        // The arrival zone lies in a bay beside the road's end: the last stretch leaves the lane
        // for the zone's centre.
        Vector3 dir = Flat(pts.back() - pts[pts.size() - 2]);
        if (glm::length(dir) > 1e-3f) dir = glm::normalize(dir);
        float total = PathLength(pts), run = 0.0f;
        std::vector<Vector3> cut{pts[0]};
        for (size_t i = 1; i < pts.size(); ++i) {
            run += glm::length(Flat(pts[i] - pts[i - 1]));
            if (run > total - 35.0f) break;
            cut.push_back(pts[i]);
        }
        cut.push_back(goal - dir * 16.0f);
        cut.push_back(goal - dir * 6.0f);
        cut.push_back(goal + dir * 2.0f);
        pts = std::move(cut);
    }
    route_.SetPath(std::move(pts));
    route_.Track(pos);
    routeGoal_ = goal;
    routeFinal_ = final;
    haveRoute_ = true;
    if (final && !finalSaid_) {
        finalSaid_ = true;
        Say("heading for the final station");
    }
    return true;
}

}  // namespace busway::app
