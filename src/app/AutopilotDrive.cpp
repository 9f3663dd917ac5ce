// The bot at the wheel: pedals and steering along the route, stops, lights and traffic.
#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/App.h"
#include "app/AutopilotKit.h"
#include "content/world/World.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/traffic/TrafficSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIQueries.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/WheelCollider.h"
#include "game/level/GameHandler.h"
#include "game/road/StartCheckingSppedLimit.h"
#include "game/road/TrafficLightStatus.h"
#include "game/state/SaveData.h"

namespace busway::app {

using engine::GameObject;
using engine::VehicleController;
using namespace autopilot;

namespace {
constexpr const char* kDoorPrompt = "PLEASE OPEN THE DOOR FOR PASSENGERS";

DriverVehicle Geometry(VehicleController& v) {
    DriverVehicle g;
    g.maxSteerAngle = v.maxSteerAngle;
    g.highSpeedSteerAngle = v.highSpeedSteerAngle;
    g.highSpeedSteerAngleAtSpeed = v.highSpeedSteerAngleAtSpeed;
    // Wheelbase: from the steered axle to the middle of the others.
    float front = 0.0f, rear = 0.0f;
    int nf = 0, nr = 0;
    for (engine::WheelCollider* w : v.wheels()) {
        float z = v.transform()->InverseTransformPoint(w->transform()->position()).z;
        if (w->steer) front += z, ++nf;
        else rear += z, ++nr;
    }
    if (nf && nr) g.wheelbase = std::max(2.0f, front / float(nf) - rear / float(nr));
    return g;
}
}  // namespace

// Brakes a moving bus; a standing one is left alone, since the brake held at a standstill
// would put an automatic gearbox into reverse.
void Autopilot::Stand(VehicleController& v) { Hold(v, Pedals{0, v.speed > 0.5f ? 1.0f : 0.0f, 0}); }

void Autopilot::Hold(VehicleController& v, const Pedals& p) {
    using C = VehicleController::Control;
    // Renewed every frame; a little longer than a frame so a slow frame does not drop it.
    v.HoldInput(C::Gas, p.gas, 0.1f);
    v.HoldInput(C::Brake, p.brake, 0.1f);
    v.HoldInput(C::Steer, p.steer, 0.1f);
}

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

void Autopilot::Drive(GameHandler& gh, VehicleController& v) {
    double now = engine::Time::unscaledTime;
    engine::Rigidbody* rb = v.rigid();
    bool frozen = rb && rb->isKinematic();
    bool prompt = Shown(gh.InstructionPanel) && gh.InstructionText && gh.InstructionText->text == kDoorPrompt;
    bool atEnd = gh.ReachedLevelPassArea;
    // At a stop (or the destination): stand, open the door, let the game board and close.
    if (frozen || prompt || gh.doorOpen || (atEnd && v.speed < 5.0f)) {
        if (!atStop_) {
            atStop_ = true;
            stopSince_ = now;
            if (prompt || atEnd || frozen) {
                ++stopsReached_;
                Say(atEnd ? "at the destination" : "stop reached (" + std::to_string(stopsReached_) + ")");
            }
        }
        Stand(v);
        if (!gh.doorOpen && (prompt || atEnd) && v.speed < 5.0f && now - stopSince_ > 1.0 && now - lastDoorPress_ > 4.0 &&
            now >= nextPress_) {
            if (Press("GameHandler.Door")) {
                lastDoorPress_ = now;
                Say("door opened");
            }
        }
        return;
    }
    if (atStop_) {
        atStop_ = false;
        haveRoute_ = false;  // plan afresh from where the stop left the bus
        if (stopSeated_ > 0) Say("passengers seated " + std::to_string(stopSeated_) + " (" + std::to_string(seated_) + " in all)");
        stopSeated_ = 0;
        Say("leaving the stop");
    }
    if (!v.engineRunning || !Shown(gh.GameplayPanel)) {
        Stand(v);
        return Waiting(v.engineRunning ? "the driving panel" : "the engine");
    }

    if (mode_.career) {
        if (!jobTaken_) return Waiting("a job");
        if (!haveRoute_) {
            int s1 = SaveData::Instance->sat1, s2 = SaveData::Instance->sat2;
            auto pts = content::CareerRoutePath(s1, s2);
            if (pts.empty()) return Waiting("a route from station " + std::to_string(s1));
            // The road ends at the terminal; the arrival zone lies on the way in, across the
            // carriageway's middle. The last stretch leads through its centre.
            arrivalAt_ = -1.0f;
            std::string path = "GameHandler/Station/Station" + std::to_string(s2) + "/DestinationPoint";
            if (GameObject* dest = FindAny(path); dest && dest->activeInHierarchy()) {
                engine::Transform* z = dest->transform().childCount() ? dest->transform().GetChild(0) : &dest->transform();
                RouteFollower whole;
                whole.SetPath(pts);
                float a = whole.Project(z->position());
                std::vector<Vector3> cut;
                for (const Vector3& p : pts)
                    if (whole.Project(p) < a - 45.0f) cut.push_back(p);
                Vector3 in;
                whole.PointAt(a, &in);
                cut.push_back(z->position() - in * 15.0f);
                cut.push_back(z->position());
                cut.push_back(z->position() + in * 15.0f);
                pts = std::move(cut);
                whole.SetPath(pts);
                arrivalAt_ = whole.Project(z->position()) + 2.0f;
            }
            route_.SetPath(std::move(pts));
            route_.Track(v.transform()->position());
            routeFinal_ = true;
            haveRoute_ = true;
            Say("route of " + std::to_string(int(route_.length())) + " m");
        }
    } else if (!PlanCourtesy(gh, v)) {
        Stand(v);
        return;
    }

    // Backing off whatever holds the bus: reverse gear, a few metres back with the wheels
    // turned the other way, then forward again.
    if (now < backUpUntil_) {
        if (v.currentGear >= 0 && !v.changingGear) {
            Stand(v);
            if (now - lastGearPress_ > 1.5 && now >= nextPress_ && Press("GearSystem.Gear")) lastGearPress_ = now;
            return;
        }
        Hold(v, Pedals{v.speed < 6.0f ? 0.5f : 0.0f, 0.0f, -backUpSteer_});
        return;
    }
    // The gear lever: back to forward if the bus stands in reverse.
    if (v.currentGear < 0 && !v.changingGear && v.speed < 2.0f) {
        Stand(v);
        if (now - lastGearPress_ > 1.5 && now >= nextPress_ && Press("GearSystem.Gear")) {
            lastGearPress_ = now;
            Say("gear lever pressed");
        }
        return;
    }

    DriverPose pose;
    pose.position = v.transform()->position();
    pose.forward = v.transform()->forward();
    pose.right = v.transform()->right();
    pose.speed = v.speed;
    route_.Track(pose.position);
    // Drive into a stop's zone, which holds the bus; a final route ends on its arrival.
    float stopAt = routeFinal_ ? route_.length() : route_.length() + 5.0f;
    if (mode_.career && arrivalAt_ >= 0.0f) stopAt = std::min(stopAt, arrivalAt_);
    float cap = Constraints(v, stopAt);
    Pedals p = route_.Drive(pose, Geometry(v), cap, stopAt);
    Hold(v, p);
    if (std::getenv("BUSWAY_BOT_DEBUG") && std::fmod(now, 2.0) < 1.0 / 60.0) {
        Vector3 q = pose.position;
        std::fprintf(stderr, "dbg t=%.1f pos=%.1f,%.1f spd=%.1f along=%.1f/%.1f cap=%.1f stop=%.1f gas=%.2f br=%.2f st=%.2f %s\n", now,
                     q.x, q.z, v.speed, route_.along(), route_.length(), cap, stopAt, p.gas, p.brake, p.steer, reason_.c_str());
    }

    // A bus that stands with the gas down for long is stuck against something.
    if (p.gas > 0.3f && v.speed < 1.0f) {
        if (stuckSince_ < 0) stuckSince_ = now;
        if (now - stuckSince_ > 8.0) {
            Say("stuck: backing off");
            backUpUntil_ = now + 6.0;
            backUpSteer_ = p.steer;
            haveRoute_ = false;
            stuckSince_ = -1.0;
        }
    } else {
        stuckSince_ = -1.0;
    }
    float endAt = mode_.career && arrivalAt_ >= 0.0f ? arrivalAt_ : route_.length();
    if (routeFinal_ && endAt - route_.along() < 2.0f && v.speed < 1.0f && !gh.ReachedLevelPassArea)
        Waiting("the arrival zone");
}

}  // namespace busway::app
