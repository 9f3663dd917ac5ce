#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

enum class ForceMode { Force, Impulse, Acceleration, VelocityChange };

// A moving body made of the colliders on its object and below it (down to another Rigidbody).
// Its transform follows the simulation after every fixed step; moving the transform by hand
// teleports the body. A kinematic body is not moved by forces or contacts: it holds still or
// follows its transform, and pushes dynamic bodies out of its way.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float m);
    float drag = 0.0f;          // linear damping per second
    float angularDrag = 0.05f;  // angular damping per second
    bool useGravity = true;

    bool isKinematic() const { return kinematic_; }
    void SetKinematic(bool k);

    // Centre of mass in the object's local space.
    Vector3 centerOfMass() const { return centerOfMass_; }
    void SetCenterOfMass(Vector3 c);

    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;  // radians per second, world space
    void SetAngularVelocity(Vector3 w);
    Vector3 GetPointVelocity(Vector3 worldPoint) const;

    void AddForce(Vector3 f, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 f, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 t, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 f, ForceMode mode = ForceMode::Force);

    // Moves the body and its transform at once, keeping its velocity.
    void MovePosition(Vector3 p);
    void MoveRotation(Quaternion q);
    Vector3 position() const;
    Quaternion rotation() const;

    bool IsSleeping() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    struct Internal;
    std::unique_ptr<Internal> internal_;

private:
    float mass_ = 1.0f;
    bool kinematic_ = false;
    Vector3 centerOfMass_{0.0f};
};

}  // namespace engine
