/*
 * Builds a drivable vehicle from a blueprint. Bus and Car fill in body, axle and suspension
 * numbers plus a tune callback; CreateVehicle turns them into a Rigidbody with a body box, four
 * wheel children and a VehicleController. Spring and damper figures are per unit of mass, so a
 * change of mass alone needs no new suspension numbers.
 */
#include "engine/vehicle/VehicleFactory.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/WheelCollider.h"

namespace engine {

VehicleBlueprint VehicleBlueprint::Bus() {
    VehicleBlueprint b;
    b.name = "Bus";
    b.mass = 13000.0f;
    b.bodySize = {2.55f, 3.0f, 12.0f};
    b.bodyCenter = {0.0f, 1.85f, 0.0f};
    // 0.3 is midway between the axles at 3.3 and -2.7, so at rest each wheel carries a quarter of
    // the weight, as the sag below assumes.
    b.centerOfMass = {0.0f, 0.9f, 0.3f};
    b.wheelRadius = 0.52f;
    b.frontAxleZ = 3.3f;
    b.rearAxleZ = -2.7f;
    b.halfTrack = 1.05f;
    b.suspensionStiffness = 60.0f;
    // Radius plus spring length, less the sag under load: 9.81 / 240 is about 0.041 m, giving
    // 0.679 m. A new radius, stiffness or suspensionDistance needs new numbers here, or the root's
    // origin no longer rests at ground level.
    b.wheelAttachY = 0.52f + 0.2f - 9.81f / (4.0f * 60.0f);
    b.tune = [](VehicleController& v) {
        v.maxEngineTorque = 900.0f;
        v.minEngineRPM = 650.0f;
        v.maxEngineRPM = 2400.0f;
        v.gearRatios = {3.2f, 2.0f, 1.4f, 1.0f, 0.8f, 0.65f};
        v.reverseRatio = 3.5f;
        v.finalDrive = 4.5f;
        v.gearShiftUpRPM = 2050.0f;
        v.gearShiftDownRPM = 1000.0f;
        v.topSpeed = 110.0f;
        v.brakeForce = 24000.0f;
        v.handbrakeForce = 30000.0f;
        v.dragCoefficient = 3.5f;
        v.maxSteerAngle = 38.0f;
        v.highSpeedSteerAngle = 8.0f;
    };
    return b;
}

VehicleBlueprint VehicleBlueprint::Car() {
    VehicleBlueprint b;
    b.name = "Car";
    // Repeats the default radius 0.33, suspension length 0.2 and stiffness 40: the sag is 0.061 m
    // and the height 0.469 m.
    b.wheelAttachY = 0.33f + 0.2f - 9.81f / (4.0f * 40.0f);
    b.tune = [](VehicleController& v) {
        v.maxEngineTorque = 180.0f;
        v.minEngineRPM = 800.0f;
        v.maxEngineRPM = 6000.0f;
        v.gearRatios = {3.4f, 2.1f, 1.45f, 1.1f, 0.85f};
        v.reverseRatio = 3.2f;
        v.finalDrive = 3.9f;
        v.gearShiftUpRPM = 5200.0f;
        v.gearShiftDownRPM = 2200.0f;
        v.topSpeed = 150.0f;
        v.brakeForce = 5500.0f;
        v.handbrakeForce = 6000.0f;
        v.dragCoefficient = 0.4f;
        v.maxSteerAngle = 35.0f;
        v.highSpeedSteerAngle = 10.0f;
        v.gearShiftingDelay = 0.2f;
        v.idleFuelPerSecond = 0.002f;
        v.fuelPerKilojoule = 0.0004f;
    };
    return b;
}

GameObject* CreateVehicle(const VehicleBlueprint& bp, Vector3 position, Quaternion rotation, Transform* parent) {
    GameObject* root = GameObject::Create(bp.name, parent);
    root->transform().SetPosition(position);
    root->transform().SetRotation(rotation);
    auto* rb = root->AddComponent<Rigidbody>();
    rb->SetMass(bp.mass);
    rb->SetCenterOfMass(bp.centerOfMass);
    rb->angularDrag = 0.1f;
    root->AddComponent<BoxCollider>(bp.bodyCenter, bp.bodySize);

    GameObject* wheels = GameObject::Create("Wheels", &root->transform());
    struct Spot {
        const char* name;
        float x, z;
        bool front;
    } spots[] = {{"FL", -bp.halfTrack, bp.frontAxleZ, true},
                 {"FR", bp.halfTrack, bp.frontAxleZ, true},
                 {"RL", -bp.halfTrack, bp.rearAxleZ, false},
                 {"RR", bp.halfTrack, bp.rearAxleZ, false}};
    for (auto& s : spots) {
        GameObject* w = GameObject::Create(s.name, &wheels->transform());
        w->transform().localPosition = {s.x, bp.wheelAttachY, s.z};
        auto* wc = w->AddComponent<WheelCollider>();
        wc->radius = bp.wheelRadius;
        wc->suspensionDistance = bp.suspensionDistance;
        wc->suspensionStiffness = bp.suspensionStiffness;
        // Four springs act together, so critical damping for the whole body is 2 * sqrt(4k), split
        // between four wheels. For the bus, k = 60 gives 7.75, hence 2.71 in compression and 3.87
        // in relaxation.
        float crit = 2.0f * std::sqrt(bp.suspensionStiffness * 4.0f) / 4.0f;  // per wheel
        wc->dampingCompression = 0.35f * crit;
        wc->dampingRelaxation = 0.5f * crit;
        wc->steer = s.front;
        wc->power = s.front ? bp.frontDrive : bp.rearDrive;
        wc->handbrake = !s.front;
    }
    // Added after the Rigidbody and wheels it depends on; tune runs last so its values replace the
    // defaults.
    auto* vc = root->AddComponent<VehicleController>();
    if (bp.tune) bp.tune(*vc);
    return root;
}

}  // namespace engine
