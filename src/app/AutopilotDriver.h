#pragma once
// The bot's hands and feet: follows a polyline on the ground with pedal and steering input,
// slows for bends and stops at a point along it. Knows nothing of the game.
#include <vector>

#include "engine/math/Math.h"

namespace busway::app {

using engine::Vector3;

struct DriverPose {
    Vector3 position{0.0f};
    Vector3 forward{0, 0, 1};  // flat is not required; only x and z are used
    Vector3 right{1, 0, 0};
    float speed = 0.0f;        // km/h
};

// What a bus offers the steering: its wheelbase and how far its wheels turn at a speed.
struct DriverVehicle {
    float wheelbase = 6.0f;
    float maxSteerAngle = 35.0f;
    float highSpeedSteerAngle = 8.0f;
    float highSpeedSteerAngleAtSpeed = 100.0f;
    float SteerLimit(float speedKmh) const;  // degrees that full steer gives at this speed
};

struct Pedals {
    float gas = 0.0f, brake = 0.0f, steer = 0.0f;  // steer -1 left .. 1 right
};

class RouteFollower {
public:
    // Comfortable limits of a loaded bus.
    float lateralAccel = 1.8f;  // m/s^2 in bends
    float braking = 2.2f;       // m/s^2 planned deceleration
    // Sideways shift of the line the steering aims at, metres to the right (to pass something).
    float aimOffset = 0.0f;

    void SetPath(std::vector<Vector3> points);
    const std::vector<Vector3>& path() const { return pts_; }
    bool empty() const { return pts_.size() < 2; }
    float length() const { return cum_.empty() ? 0.0f : cum_.back(); }
    // Distance along the path of the bus, as last tracked.
    float along() const { return along_; }
    // Moves the tracked point to the path point nearest p, looking a little back and ahead of
    // the last one (so a path that passes itself is not jumped). Returns the sideways distance.
    float Track(Vector3 p);
    // Distance along and sideways of the path point nearest p (searching the whole path).
    float Project(Vector3 p, float* lateral = nullptr, Vector3* dir = nullptr) const;
    Vector3 PointAt(float d, Vector3* dir = nullptr) const;

    // The speed (km/h) the bus may have now: capped, slowed for bends ahead and for a stop
    // `stopAt` metres along the path (negative: no stop; the path's end always is one).
    float TargetSpeed(float cap, float stopAt) const;
    // One frame of driving towards `stopAt` at no more than `cap` km/h.
    Pedals Drive(const DriverPose& pose, const DriverVehicle& v, float cap, float stopAt);

private:
    std::vector<Vector3> pts_;
    std::vector<float> cum_;
    float along_ = 0.0f;
    float NearestOn(Vector3 p, size_t from, size_t to, float* lateral, Vector3* dir) const;
};

}  // namespace busway::app
