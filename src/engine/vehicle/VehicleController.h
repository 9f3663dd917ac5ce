#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class AudioSource;
class Rigidbody;
class WheelCollider;

// A wheeled vehicle on a ray-cast suspension: engine with a torque curve, gearbox, brakes,
// speed-sensitive steering and a fuel tank. It needs a Rigidbody on its object and
// WheelCollider children. The player's vehicle reads keys, controller and the on-screen
// controls; any other vehicle (traffic) is driven through its inputs with externalController.
class VehicleController : public Component {
public:
    VehicleController();
    ~VehicleController() override;

    // The vehicle the player drives. Set when a vehicle wakes with isPlayer true, or by hand.
    static inline Ref<VehicleController> activePlayerVehicle;
    bool isPlayer = false;

    // Engine.
    float maxEngineTorque = 900.0f;  // N m
    float minEngineRPM = 650.0f;
    float maxEngineRPM = 2400.0f;
    std::vector<float> gearRatios{3.2f, 2.0f, 1.4f, 1.0f, 0.8f, 0.65f};
    float reverseRatio = 3.5f;
    float finalDrive = 4.5f;
    float drivetrainEfficiency = 0.85f;
    float topSpeed = 110.0f;        // km/h the vehicle never exceeds under power
    float maxReverseSpeed = 20.0f;  // km/h
    float gearShiftingDelay = 0.35f;
    float gearShiftUpRPM = 2050.0f;
    float gearShiftDownRPM = 1000.0f;

    // Brakes and resistance.
    float brakeForce = 24000.0f;      // newtons per wheel at full brake
    float handbrakeForce = 30000.0f;  // newtons per handbrake wheel
    float rollingResistance = 0.012f; // fraction of the weight
    float engineBraking = 0.02f;      // fraction of the weight, off throttle in gear
    float dragCoefficient = 3.5f;     // air drag: newtons per (m/s)^2
    // Below this speed with no throttle the vehicle is held still (no creeping, no sliding).
    float parkingSpeed = 0.6f;        // km/h

    // Steering.
    float maxSteerAngle = 35.0f;          // degrees at walking pace
    float highSpeedSteerAngle = 8.0f;     // degrees at highSpeedSteerAngleAtSpeed
    float highSpeedSteerAngleAtSpeed = 100.0f;
    float steerSpeed = 120.0f;            // degrees per second the wheels turn

    // Cap that cruise control writes; 220 means no cap.
    float maxspeed = 220.0f;

    // Fuel, 0..fuelTankCapacity. Burns with the engine's work; an idling engine burns a little.
    float fuelTank = 100.0f;
    float fuelTankCapacity = 100.0f;
    bool useFuel = true;
    float idleFuelPerSecond = 0.004f;
    float fuelPerKilojoule = 0.00095f;

    bool engineRunning = true;
    bool canControl = true;

    // Gearbox: currentGear -1 reverse, 0 first, up to gearRatios.size() - 1.
    int currentGear = 0;
    int direction = 1;  // 1 forward, -1 reverse
    bool changingGear = false;
    bool NGear = false;               // neutral: the engine is cut from the wheels
    bool automaticGear = true;        // shifts up and down by itself
    bool semiAutomaticGear = false;   // forward/reverse only through ChangeGear (the gear lever)

    // Inputs, written by the input sources (player) or by a driver (traffic), each step.
    float throttleInput = 0.0f;  // 0..1
    float brakeInput = 0.0f;     // 0..1
    float steerInput = 0.0f;     // -1 left .. 1 right
    float handbrakeInput = 0.0f; // 0..1
    bool externalController = false;

    // Engine note: pitch follows rpm, volume follows load. Set by content; may be empty.
    Ref<AudioSource> engineSound;
    float minEnginePitch = 0.55f;
    float maxEnginePitch = 1.5f;

    // Readings.
    float speed = 0.0f;      // km/h, always >= 0
    float engineRPM = 0.0f;
    float forwardSpeed() const;  // km/h, negative when rolling backwards
    // The steering the last step applied, player's or held, -1 left .. 1 right.
    float appliedSteer() const { return appliedSteer_; }

    Rigidbody* rigid() const;
    const std::vector<WheelCollider*>& wheels() const { return wheels_; }
    std::vector<WheelCollider*>& allWheelColliders() { return wheels_; }

    // Gear change as a routine: the drive is cut for gearShiftingDelay, then the gear engages.
    Routine ChangeGear(int gear);

    // Holds the given inputs for `seconds` (scripts, bots), overriding the player's controls.
    void SetScriptedInput(float throttle, float brake, float steer, float seconds);
    // Holds one control only; the others stay with the player. Steer is -1 left .. 1 right.
    enum class Control { Gas, Brake, Steer };
    void HoldInput(Control c, float value, float seconds);
    void ClearScriptedInput();
    bool hasScriptedInput() const;

    // Re-reads the WheelCollider children (after adding or removing wheels).
    void RefreshWheels();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;

    struct Internal;

private:
    void ReadPlayerInput();
    void Drive(float dt);
    void EnsureVehicle();
    void DropVehicle();
    void UpdateSound();
    float EngineTorque(float rpm) const;

    std::unique_ptr<Internal> internal_;
    std::vector<WheelCollider*> wheels_;
    double holdUntil_[3] = {-1.0, -1.0, -1.0};
    float holdValue_[3] = {0, 0, 0};
    float steerAngle_ = 0.0f;
    float appliedSteer_ = 0.0f;
    float load_ = 0.0f;
    int gearTarget_ = 0;
    double lastShift_ = -10.0;
};

}  // namespace engine
