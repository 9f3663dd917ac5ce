/*
 * Drives a wheeled vehicle on Bullet's ray-cast vehicle, with a simulated engine, gearbox, fuel
 * tank and engine sound. Update gathers player input and copies the simulated wheel poses to the
 * wheel models; FixedUpdate makes sure the Bullet vehicle matches the current rigidbody and
 * wheels, then Drive turns inputs into engine force, brake and steering for each wheel. Timed
 * holds on throttle, brake and steer override the input fields inside Drive. Gear changes run as a
 * coroutine, and changingGear keeps the clutch open until it ends. The Bullet objects can be
 * dropped at any point between steps, since the next FixedUpdate rebuilds them.
 */
#include "engine/vehicle/VehicleController.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/BulletBridge.h"
#include "engine/vehicle/VehicleControls.h"
#include "engine/vehicle/VehicleSettings.h"
#include "engine/vehicle/WheelCollider.h"

namespace engine {

namespace {

// Wheels stand on fixed things only: not on triggers, their own body or other vehicles.
class GroundRaycaster : public btVehicleRaycaster {
public:
    GroundRaycaster(btDynamicsWorld* w, const btCollisionObject* self) : world_(w), self_(self) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Cb : btCollisionWorld::ClosestRayResultCallback {
            const btCollisionObject* self;
            Cb(const btVector3& a, const btVector3& b, const btCollisionObject* s) : ClosestRayResultCallback(a, b), self(s) { m_flags = kRayFlags; }
            // Replaces Bullet's group and mask test entirely, so collision layers play no part in
            // what a wheel can stand on. Objects without contact response are the triggers.
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                if (o == self || !o->hasContactResponse()) return false;
                return o->isStaticOrKinematicObject();
            }
        } cb(from, to, self_);
        world_->rayTest(from, to, cb);
        if (!cb.hasHit()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        // The fraction runs from 0 at the ray's start to 1 at its end; the Bullet vehicle derives
        // the suspension length from it.
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }

private:
    btDynamicsWorld* world_;
    const btCollisionObject* self_;
};

constexpr float kToKmh = 3.6f;

// Speed along the road in km/h. The suspension leaves a small vertical velocity at rest (it
// cancels gravity within each step), which is no motion of the vehicle.
float PlanarSpeed(Vector3 v, Vector3 up) { return glm::length(v - up * glm::dot(v, up)) * kToKmh; }

}  // namespace

// The vehicle keeps plain pointers to the raycaster and the chassis. It is declared after the
// raycaster so that it is destroyed first. chassis and wheelCount record what it was built from,
// and a negative shiftStarted means no gear change has begun yet.
struct VehicleController::Internal {
    btRaycastVehicle::btVehicleTuning tuning;
    std::unique_ptr<GroundRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    btRigidBody* chassis = nullptr;
    int wheelCount = 0;
    double shiftStarted = -1.0;
};

VehicleController::VehicleController() : internal_(std::make_unique<Internal>()) {}
VehicleController::~VehicleController() { DropVehicle(); }

Rigidbody* VehicleController::rigid() const { return gameObject() ? GetComponent<Rigidbody>() : nullptr; }

// Signed, in km/h: negative when rolling backwards, unlike speed, which is a magnitude.
float VehicleController::forwardSpeed() const {
    Rigidbody* rb = rigid();
    if (!rb) return 0.0f;
    return glm::dot(rb->velocity(), transform()->forward()) * kToKmh;
}

void VehicleController::RefreshWheels() {
    wheels_ = GetComponentsInChildren<WheelCollider>(true);
    for (WheelCollider* w : wheels_) w->vehicle_ = this;
    // EnsureVehicle compares only the body and the wheel count, so a swap of one wheel for another
    // would go unnoticed without this drop.
    DropVehicle();
}

void VehicleController::Awake() { RefreshWheels(); }

void VehicleController::OnEnable() {
    if (isPlayer) activePlayerVehicle = this;
    // Starts the target at the gear actually engaged, so no target from an interrupted change is
    // carried over.
    gearTarget_ = currentGear;
}

void VehicleController::OnDisable() {
    DropVehicle();
    changingGear = false;
}

void VehicleController::OnDestroy() {
    DropVehicle();
    // Another vehicle may have taken over as the active one, so only this vehicle's own entry is
    // cleared.
    if (activePlayerVehicle.get() == this) activePlayerVehicle.reset();
}

void VehicleController::DropVehicle() {
    auto& in = *internal_;
    // The world holds a plain pointer to the action, so it must be removed before the vehicle is
    // destroyed. The raycaster goes after the vehicle that uses it.
    if (in.vehicle) PhysicsSystem::Get().impl().world.removeAction(in.vehicle.get());
    in.vehicle.reset();
    in.raycaster.reset();
    in.chassis = nullptr;
}

void VehicleController::EnsureVehicle() {
    auto& in = *internal_;
    Rigidbody* rb = rigid();
    auto& im = PhysicsSystem::Get().impl();
    // A body not yet in the world gets one chance to be added now; if it still is not there, the
    // vehicle is dropped and a later step tries again.
    if (rb && !rb->internal_->inWorld) im.Reconcile();
    btRigidBody* body = rb && rb->internal_->inWorld ? rb->internal_->body.get() : nullptr;
    if (!body) {
        DropVehicle();
        return;
    }
    if (in.vehicle && in.chassis == body && in.wheelCount == int(wheels_.size())) return;
    DropVehicle();
    in.chassis = body;
    in.raycaster = std::make_unique<GroundRaycaster>(&im.world, body);
    in.vehicle = std::make_unique<btRaycastVehicle>(in.tuning, body, in.raycaster.get());
    // Axis indices for right, up and forward: x, y and z.
    in.vehicle->setCoordinateSystem(0, 1, 2);
    Quaternion Rinv = glm::inverse(transform()->rotation());
    Vector3 P = transform()->position();
    for (WheelCollider* w : wheels_) {
        // Bullet places a body's origin at its centre of mass, so wheel mounts are measured from
        // there. With the centre at (0, -0.5, 0), a wheel offset of (1, 0, 2) becomes (1, 0.5, 2).
        // Only rotation is undone, which leaves the distances in world units.
        Vector3 conn = Rinv * (w->transform()->position() - P) - rb->centerOfMass();
        btWheelInfo& wi = in.vehicle->addWheel(ToBt(conn), btVector3(0, -1, 0), btVector3(-1, 0, 0), w->suspensionDistance,
                                               w->radius, in.tuning, w->steer);
        // 40 N per kilogram lets one wheel carry about four times the vehicle's weight, so hard
        // landings are not cut short early.
        wi.m_maxSuspensionForce = rb->mass() * 40.0f;
    }
    in.wheelCount = int(wheels_.size());
    im.world.addAction(in.vehicle.get());
}

// Torque climbs from 65% at zero to full at 45% of maximum revs, holds until 80%, then falls to
// half at the maximum. The 0.3 floor keeps some torque beyond it.
float VehicleController::EngineTorque(float rpm) const {
    float t = rpm / std::max(1.0f, maxEngineRPM);
    float rise = 0.65f + 0.35f * Mathf::Clamp01(t / 0.45f);
    float fall = Mathf::Clamp01(1.0f - std::max(0.0f, t - 0.8f) * 2.5f);
    return maxEngineTorque * rise * std::max(0.3f, fall);
}

// Gears run from -1 for reverse to the last forward ratio, with 0 as first. currentGear keeps the
// old gear during the delay, while gearTarget_ lets Drive finish the change if the coroutine is
// stopped.
Routine VehicleController::ChangeGear(int gear) {
    int top = int(gearRatios.size()) - 1;
    gear = std::clamp(gear, -1, std::max(0, top));
    changingGear = true;
    gearTarget_ = gear;
    internal_->shiftStarted = Time::time;
    co_await Seconds{gearShiftingDelay};
    currentGear = gearTarget_;
    direction = currentGear < 0 ? -1 : 1;
    changingGear = false;
    lastShift_ = Time::time;
}

void VehicleController::SetScriptedInput(float throttle, float brake, float steer, float seconds) {
    HoldInput(Control::Gas, throttle, seconds);
    HoldInput(Control::Brake, brake, seconds);
    HoldInput(Control::Steer, steer, seconds);
}

void VehicleController::HoldInput(Control c, float value, float seconds) {
    // The control's number indexes both hold arrays, and Drive reads them as throttle, brake,
    // steer, so Control has to keep that order.
    int i = int(c);
    holdValue_[i] = c == Control::Steer ? Mathf::Clamp(value, -1.0f, 1.0f) : Mathf::Clamp01(value);
    // Zero or negative seconds ends the hold at once, because a hold counts only while the time is
    // below this value.
    holdUntil_[i] = Time::time + double(std::max(0.0f, seconds));
}

void VehicleController::ClearScriptedInput() {
    for (double& u : holdUntil_) u = -1.0;
}

bool VehicleController::hasScriptedInput() const {
    for (double u : holdUntil_)
        if (Time::time < u) return true;
    return false;
}

void VehicleController::ReadPlayerInput() {
    float t = 0, b = 0, s = 0, h = 0;
    if (VehicleSettings::keyboardControl) {
        t = Input::GetAxis("Gas");
        b = Input::GetAxis("Brake");
        s = Input::GetAxis("Horizontal");
        h = Input::GetKey(Key::Space) ? 1.0f : 0.0f;
    }
    // The stronger of keyboard and pedal wins, so the two never add up.
    t = std::max(t, VehiclePedal::Value(VehiclePedal::Kind::Gas));
    b = std::max(b, VehiclePedal::Value(VehiclePedal::Kind::Brake));
    h = std::max(h, VehiclePedal::Value(VehiclePedal::Kind::Handbrake));
    float m = 0.0f;
    switch (VehicleSettings::mobileController) {
        // The sensitivity is the tilt that gives full lock: a reading of 0.2 with sensitivity 0.4
        // steers by 0.5. The 0.05 minimum guards the division.
        case 1: m = Mathf::Clamp(Input::acceleration().x / std::max(0.05f, VehicleSettings::tiltSensitivity), -1.0f, 1.0f); break;
        case 2: m = VehicleSteeringWheel::Value(); break;
        default: m = VehicleSteerButton::Value(); break;
    }
    // Steering is signed, so the larger magnitude wins; on a tie the keyboard value stays.
    if (std::fabs(m) > std::fabs(s)) s = m;
    throttleInput = Mathf::Clamp01(t);
    brakeInput = Mathf::Clamp01(b);
    steerInput = Mathf::Clamp(s, -1.0f, 1.0f);
    handbrakeInput = Mathf::Clamp01(h);
}

void VehicleController::Update() {
    if (Rigidbody* rb = rigid()) speed = PlanarSpeed(rb->velocity(), transform()->up());
    if (!externalController && activePlayerVehicle.get() == this) ReadPlayerInput();

    // Visual wheels follow the simulated ones.
    auto* v = internal_->vehicle.get();
    if (v) {
        float fwd = forwardSpeed() / kToKmh;
        for (int i = 0; i < v->getNumWheels() && i < int(wheels_.size()); ++i) {
            const btWheelInfo& wi = v->getWheelInfo(i);
            WheelCollider* w = wheels_[size_t(i)];
            w->grounded_ = wi.m_raycastInfo.m_isInContact;  // read before the pose update clears it
            v->updateWheelTransform(i, false);
            w->pose_ = FromBt(wi.m_worldTransform.getOrigin());
            w->rot_ = FromBt(wi.m_worldTransform.getRotation());
            w->suspensionLength_ = float(wi.m_raycastInfo.m_suspensionLength);
            // Derived from the vehicle's forward speed, not from the wheel's own spin: 10 m/s on a
            // 0.5 m radius is 20 rad/s, or about 191 rpm. A locked wheel therefore still reports
            // turning.
            w->rpm_ = fwd / std::max(0.05f, w->radius) * 60.0f / (2.0f * Mathf::PI);
            if (GameObject* model = w->wheelModel.get()) {
                model->transform().SetPosition(w->pose_);
                model->transform().SetRotation(w->rot_);
            }
        }
    }
    UpdateSound();
}

void VehicleController::UpdateSound() {
    AudioSource* src = engineSound.get();
    if (!src) return;
    float r = Mathf::InverseLerp(minEngineRPM, maxEngineRPM, engineRPM);
    src->pitch = Mathf::Lerp(minEnginePitch, maxEnginePitch, r);
    // Volume follows the larger of engine load and half the rev position, so high revs stay
    // audible off the throttle: at r 0.6 without load it is 0.35 + 0.65 * 0.3 = 0.545.
    src->volume = engineRunning ? Mathf::Lerp(0.35f, 1.0f, std::max(load_, r * 0.5f)) : 0.0f;
    if (engineRunning && src->clip && !src->isPlaying()) {
        src->loop = true;
        src->Play();
    } else if (!engineRunning && src->isPlaying()) {
        src->Stop();
    }
}

void VehicleController::FixedUpdate() {
    EnsureVehicle();
    if (internal_->vehicle) Drive(Time::fixedDeltaTime);
}

void VehicleController::Drive(float dt) {
    btRaycastVehicle& v = *internal_->vehicle;
    Rigidbody* rb = rigid();
    int n = v.getNumWheels();
    if (n == 0) return;

    // A gear change whose routine was stopped (its object hidden) must not hold the clutch open.
    if (changingGear && internal_->shiftStarted >= 0 && Time::time - internal_->shiftStarted > gearShiftingDelay + 0.5) {
        changingGear = false;
        currentGear = gearTarget_;
        direction = currentGear < 0 ? -1 : 1;
    }

    Vector3 vel = rb->velocity();
    float fwd = glm::dot(vel, transform()->forward());
    speed = PlanarSpeed(vel, transform()->up());

    float in[3] = {throttleInput, brakeInput, steerInput};
    // Holds replace the player's or external input one control at a time; the handbrake has none.
    for (int i = 0; i < 3; ++i)
        if (Time::time < holdUntil_[i]) in[i] = holdValue_[i];
    float t = in[0], b = in[1], s = in[2], h = handbrakeInput;
    bool fuelled = !useFuel || fuelTank > 0.0f;
    bool powered = engineRunning && canControl && fuelled;
    if (!canControl) {
        t = 0;
        s = 0;
        b = std::max(b, 0.3f);  // a vehicle out of control (no fuel, frozen) comes to rest
    }

    // Direction: an automatic box reverses when the brake is held at a standstill and the
    // brake then drives it backwards; the semi-automatic box goes backwards only on ChangeGear.
    if (automaticGear && !semiAutomaticGear && !changingGear && powered) {
        // speed is in km/h but fwd is in m/s. Demanding one pedal well down and the other released
        // keeps the box from flipping between directions.
        if (currentGear >= 0 && speed < 3.0f && fwd < 0.5f && b > 0.5f && t < 0.05f) StartCoroutine(ChangeGear(-1));
        else if (currentGear < 0 && speed < 3.0f && fwd > -0.5f && t > 0.5f && b < 0.05f) StartCoroutine(ChangeGear(0));
    }
    float drive = t, brake = b;
    // In an automatic's reverse gear the pedals trade roles: brake at 1 and gas at 0 become drive
    // 1 and brake 0.
    if (currentGear < 0 && !semiAutomaticGear) std::swap(drive, brake);
    if (!powered) drive = 0;

    int driven = 0;
    float radius = 0.5f;
    for (int i = 0; i < n && i < int(wheels_.size()); ++i)
        if (wheels_[size_t(i)]->power) {
            ++driven;
            radius = wheels_[size_t(i)]->radius;
        }
    // With no powered wheel, the count of 1 and the 0.5 radius set above keep the later divisions
    // valid.
    driven = std::max(driven, 1);

    // Engine speed: tied to the wheels through the clutch, free when in neutral or shifting.
    float ratio = (currentGear < 0 ? reverseRatio : gearRatios[size_t(std::clamp(currentGear, 0, int(gearRatios.size()) - 1))]) * finalDrive;
    bool engaged = !NGear && !changingGear;
    float wheelRpm = std::fabs(fwd) / radius * 60.0f / (2.0f * Mathf::PI);
    // The engine speed the road would impose in this gear: 191 wheel rpm through an overall ratio
    // of 10 is 1910 rpm.
    float tied = wheelRpm * ratio;
    float target;
    if (!engineRunning) target = 0.0f;
    else if (!engaged) target = minEngineRPM + drive * (maxEngineRPM - minEngineRPM);
    else target = std::max(tied, minEngineRPM + drive * (0.45f * maxEngineRPM - minEngineRPM));  // the clutch slips off the line
    // At a 0.02 s step the revs close a fifth of the gap. The 2% headroom lets them pass
    // maxEngineRPM, where the drive force below cuts out.
    engineRPM = Mathf::Lerp(engineRPM, std::min(target, maxEngineRPM * 1.02f), dt * 10.0f);

    // Automatic upshifts and downshifts within the forward gears.
    if (automaticGear && engaged && currentGear >= 0 && Time::time - lastShift_ > 1.0) {
        int top = int(gearRatios.size()) - 1;
        if (tied > gearShiftUpRPM && currentGear < top && drive > 0.05f) StartCoroutine(ChangeGear(currentGear + 1));
        else if (currentGear > 0 && tied < gearShiftDownRPM) StartCoroutine(ChangeGear(currentGear - 1));
    }

    // Drive force at the contact, tapering off towards the speed cap.
    float cap = std::min(maxspeed, currentGear < 0 ? maxReverseSpeed : topSpeed);
    // Full force up to 3 km/h below the cap, then a straight fall to zero: with a cap of 90, a
    // speed of 88.5 leaves half.
    float capFactor = Mathf::Clamp01((cap - speed) / 3.0f);
    float force = 0.0f;
    // Within 1 m/s either way the vehicle counts as standing, so it can pull away while still
    // creeping the other way.
    bool wrongWay = (currentGear < 0 && fwd > 1.0f) || (currentGear >= 0 && fwd < -1.0f);
    if (powered && engaged && drive > 0 && engineRPM < maxEngineRPM && !wrongWay)
        force = EngineTorque(engineRPM) * drive * ratio * drivetrainEfficiency / radius * capFactor;
    if (wrongWay && drive > 0) brake = std::max(brake, drive);  // rolling the other way: the pedal brakes first
    float sign = currentGear < 0 ? -1.0f : 1.0f;
    load_ = powered ? drive * capFactor : 0.0f;

    float weight = rb->mass() * 9.81f;
    float resist = rollingResistance * weight / float(n);
    if (engaged && drive <= 0.0f && engineRunning) resist += engineBraking * weight / float(n);
    // Braking begins 2 km/h above the cap and is full at 12 above: with a cap of 90, a speed of 97
    // brakes at 0.5.
    if (speed > cap + 2.0f) brake = std::max(brake, Mathf::Clamp01((speed - cap - 2.0f) / 10.0f));
    bool parked = drive <= 0.01f && speed < parkingSpeed;

    appliedSteer_ = s;
    // The steering limit narrows with speed: from 40 degrees to 10 at 100 km/h, it is 25 at 50
    // km/h.
    float maxSteer = Mathf::Lerp(maxSteerAngle, highSpeedSteerAngle, speed / std::max(1.0f, highSpeedSteerAngleAtSpeed));
    steerAngle_ = Mathf::MoveTowards(steerAngle_, s * maxSteer, steerSpeed * dt);

    for (int i = 0; i < n && i < int(wheels_.size()); ++i) {
        WheelCollider* w = wheels_[size_t(i)];
        btWheelInfo& wi = v.getWheelInfo(i);
        // Wheel settings are copied in every step, so edits take effect without a rebuild. Mount
        // points are fixed when the vehicle is built.
        wi.m_suspensionRestLength1 = std::max(0.01f, w->suspensionDistance);
        wi.m_maxSuspensionTravelCm = std::max(1.0f, w->suspensionDistance * 100.0f);
        wi.m_suspensionStiffness = w->suspensionStiffness;
        wi.m_wheelsDampingCompression = w->dampingCompression;
        wi.m_wheelsDampingRelaxation = w->dampingRelaxation;
        wi.m_frictionSlip = w->frictionSlip;
        wi.m_rollInfluence = w->rollInfluence;
        wi.m_wheelsRadius = w->radius;

        w->motorForce = w->power ? sign * force / float(driven) : 0.0f;
        float bf = brake * brakeForce + (w->handbrake ? h * handbrakeForce : 0.0f);
        // Rolling resistance and engine braking act as a minimum brake on wheels that are not
        // driving.
        if (w->motorForce == 0.0f) bf = std::max(bf, resist);
        if (parked) bf = std::max(bf, weight);
        w->brakeForce = bf;
        w->steerAngle = w->steer ? steerAngle_ : 0.0f;
        v.applyEngineForce(w->motorForce, i);
        // Bullet takes the brake as an impulse per step, hence the dt: 3000 N over 0.02 s is 60 N
        // s. A wheel being driven gets none, though brakeForce still records the demand.
        v.setBrake(w->motorForce != 0.0f ? 0.0f : bf * dt, i);
        v.setSteeringValue(w->steerAngle * Mathf::Deg2Rad, i);
    }

    // Air drag.
    float vlen = glm::length(vel);
    // Drag grows with the square of speed: doubling the speed gives four times the force.
    if (vlen > 0.1f) rb->AddForce(-vel * vlen * dragCoefficient);
    // Held still: cancel the slow drift the ray-cast suspension leaves at rest.
    if (parked && speed < parkingSpeed * 0.5f) {
        // Vertical velocity, pitch and roll are kept so the suspension can still settle; only
        // sliding and turning on the spot are stopped.
        rb->SetVelocity(Vector3(0.0f, vel.y, 0.0f));
        Vector3 w = rb->angularVelocity();
        rb->SetAngularVelocity({w.x, 0.0f, w.z});
    }

    // Fuel burns with the work done at the wheels, and a little at idle.
    if (useFuel && engineRunning && fuelTank > 0.0f) {
        // Uses the total force before it is split between wheels: 18000 N at 10 m/s is 180 kW,
        // which burns 180 times fuelPerKilojoule each second on top of idling.
        float power = std::fabs(force * fwd);  // watts
        fuelTank -= (idleFuelPerSecond + fuelPerKilojoule * power / 1000.0f) * dt;
        fuelTank = std::clamp(fuelTank, 0.0f, fuelTankCapacity);
    }
}

}  // namespace engine
