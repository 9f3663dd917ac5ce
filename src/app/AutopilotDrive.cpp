// The bot at the wheel: pedals and steering along the route, and its stops.
#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/App.h"
#include "app/AutopilotKit.h"
#include "content/world/World.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/WheelCollider.h"
#include "game/level/GameHandler.h"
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
            // The road ends at the terminal; the arrival zone lies on the way in, in the bay by
            // the platform's kerb. The last stretch leads through its centre.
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