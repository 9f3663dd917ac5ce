#include "app/AutopilotDriver.h"

#include <algorithm>
#include <cmath>

namespace busway::app {

namespace {
constexpr float kKmh = 3.6f;

Vector3 Flat(Vector3 v) { return Vector3(v.x, 0.0f, v.z); }

float FlatLength(Vector3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }
}  // namespace

float DriverVehicle::SteerLimit(float speedKmh) const {
    float t = std::clamp(speedKmh / std::max(1.0f, highSpeedSteerAngleAtSpeed), 0.0f, 1.0f);
    return maxSteerAngle + (highSpeedSteerAngle - maxSteerAngle) * t;
}

void RouteFollower::SetPath(std::vector<Vector3> points) {
    pts_.clear();
    for (Vector3 p : points) {
        p = Flat(p);
        // Repeated points would give zero-length segments with no direction.
        if (!pts_.empty() && FlatLength(p - pts_.back()) < 0.05f) continue;
        pts_.push_back(p);
    }
    cum_.assign(pts_.size(), 0.0f);
    for (size_t i = 1; i < pts_.size(); ++i) cum_[i] = cum_[i - 1] + FlatLength(pts_[i] - pts_[i - 1]);
    along_ = 0.0f;
}

float RouteFollower::NearestOn(Vector3 p, size_t from, size_t to, float* lateral, Vector3* dir) const {
    p = Flat(p);
    float best = 1e30f, bestAlong = 0.0f, bestLat = 0.0f;
    Vector3 bestDir(0, 0, 1);
    for (size_t i = from; i + 1 < pts_.size() && i < to; ++i) {
        Vector3 a = pts_[i], ab = pts_[i + 1] - a;
        float len = FlatLength(ab);
        Vector3 d = ab / len;
        float t = std::clamp(glm::dot(p - a, d), 0.0f, len);
        Vector3 q = a + d * t;
        float dist = FlatLength(p - q);
        if (dist < best) {
            best = dist;
            bestAlong = cum_[i] + t;
            // Positive to the right of the direction of travel (y up, z forward, x right).
            Vector3 r(d.z, 0.0f, -d.x);
            // The full distance: a point off either end of the path is not beside it.
            bestLat = std::copysign(dist, glm::dot(p - q, r));
            bestDir = d;
        }
    }
    if (lateral) *lateral = bestLat;
    if (dir) *dir = bestDir;
    return bestAlong;
}

float RouteFollower::Project(Vector3 p, float* lateral, Vector3* dir) const {
    if (empty()) return 0.0f;
    return NearestOn(p, 0, pts_.size(), lateral, dir);
}

float RouteFollower::Track(Vector3 p) {
    if (empty()) return 0.0f;
    // Segments within about 15 m behind and 60 m ahead of the tracked point.
    size_t i0 = size_t(std::upper_bound(cum_.begin(), cum_.end(), along_ - 15.0f) - cum_.begin());
    size_t i1 = size_t(std::upper_bound(cum_.begin(), cum_.end(), along_ + 60.0f) - cum_.begin());
    i0 = i0 > 0 ? i0 - 1 : 0;
    float lat = 0.0f;
    along_ = NearestOn(p, i0, std::max(i1, i0 + 1), &lat, nullptr);
    // Far off the nearby stretch (put somewhere else): look over the whole path.
    if (std::fabs(lat) > 20.0f) along_ = NearestOn(p, 0, pts_.size(), &lat, nullptr);
    return std::fabs(lat);
}

Vector3 RouteFollower::PointAt(float d, Vector3* dir) const {
    if (pts_.empty()) return Vector3(0.0f);
    if (pts_.size() == 1) {
        if (dir) *dir = Vector3(0, 0, 1);
        return pts_[0];
    }
    d = std::clamp(d, 0.0f, length());
    size_t i = size_t(std::upper_bound(cum_.begin(), cum_.end(), d) - cum_.begin());
    i = std::clamp<size_t>(i, 1, pts_.size() - 1) - 1;
    Vector3 ab = pts_[i + 1] - pts_[i];
    float len = FlatLength(ab);
    if (dir) *dir = ab / len;
    return pts_[i] + ab * ((d - cum_[i]) / len);
}

float RouteFollower::TargetSpeed(float cap, float stopAt) const {
    float end = length();
    if (stopAt < 0.0f || stopAt > end) stopAt = end;
    float v = cap / kKmh;  // m/s from here on
    float toStop = stopAt - along_;
    v = std::min(v, std::sqrt(2.0f * braking * std::max(0.0f, toStop - 0.5f)));
    // Bends ahead: the heading change over each 10 m stretch gives its curvature; the bus must be
    // able to brake down to the bend's speed by the time it gets there.
    const float step = 5.0f, span = 10.0f;
    float horizon = std::min(end - along_, 15.0f + v * v / (2.0f * braking));
    for (float s = 0.0f; s + span <= horizon + span; s += step) {
        Vector3 d0, d1;
        PointAt(along_ + s, &d0);
        PointAt(along_ + s + span, &d1);
        float c = std::clamp(glm::dot(d0, d1), -1.0f, 1.0f);
        float turn = std::acos(c);
        if (turn < 0.02f) continue;
        float radius = span / turn;
        float bend = std::sqrt(lateralAccel * radius);
        v = std::min(v, std::sqrt(bend * bend + 2.0f * braking * s));
    }
    return v * kKmh;
}

Pedals RouteFollower::Drive(const DriverPose& pose, const DriverVehicle& veh, float cap, float stopAt) {
    Pedals out;
    if (empty()) {
        out.brake = 1.0f;
        return out;
    }
    Track(pose.position);
    float v = pose.speed / kKmh;
    // Pure pursuit on a point further ahead the faster the bus goes.
    float look = std::clamp(5.0f + 0.9f * v, 6.0f, 30.0f);
    Vector3 aimDir;
    Vector3 aim = PointAt(along_ + look, &aimDir);
    aim += Vector3(aimDir.z, 0.0f, -aimDir.x) * aimOffset;
    float end = stopAt < 0.0f || stopAt > length() ? length() : stopAt;
    if (along_ + look > length()) {
        // Past the end the line goes on straight, so the bus lines up as it stops.
        Vector3 d;
        PointAt(length(), &d);
        aim = PointAt(length()) + d * (along_ + look - length());
    }
    Vector3 to = Flat(aim - pose.position);
    float ahead = glm::dot(to, Flat(pose.forward)), side = glm::dot(to, Flat(pose.right));
    float alpha = std::atan2(side, ahead);
    float dist = std::max(1.0f, FlatLength(to));
    float delta = std::atan(2.0f * veh.wheelbase * std::sin(alpha) / dist) * 57.29578f;
    out.steer = std::clamp(delta / std::max(1.0f, veh.SteerLimit(pose.speed)), -1.0f, 1.0f);

    float target = TargetSpeed(cap, end);
    float err = target - pose.speed;
    if (end - along_ < 0.6f || target < 0.5f) {
        // At the stop: hold the bus still.
        out.brake = 1.0f;
    } else if (err > 0.0f) {
        out.gas = std::clamp(0.15f + err * 0.08f, 0.0f, 1.0f);
    } else if (err < -1.5f) {
        out.brake = std::clamp(0.1f - err * 0.12f, 0.0f, 1.0f);
    }
    return out;
}

}  // namespace busway::app
