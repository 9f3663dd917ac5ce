#pragma once
// Rigid bodies, colliders, triggers and ray casts. Bullet stays behind this interface.
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Collider;
class Transform;
class GameObject;
class Rigidbody;

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vector3 point{0.0f};
    Vector3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;
    Transform* transform() const;
};

struct ContactPoint {
    Vector3 point{0.0f};
    Vector3 normal{0.0f, 1.0f, 0.0f};
};

// Handed to OnCollisionEnter. `collider` / `gameObject` are the other side of the contact.
struct Collision {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;
    // Velocity of the other side relative to this one, taken just before the step that made contact.
    Vector3 relativeVelocity{0.0f};
    std::vector<ContactPoint> contacts;
    float relativeSpeed() const { return glm::length(relativeVelocity); }
};

enum class QueryTriggerInteraction { Ignore, Collide };

class Physics {
public:
    // Fixed colliders of objects on this layer (set before the collider is added) are found by
    // ray casts and overlap tests but never touch a body or a zone: scenery that the cameras keep
    // out of while vehicles pass it, such as a canopy over a station's platform.
    static constexpr int kQueryOnlyLayer = 30;

    static Vector3 gravity();
    static void SetGravity(Vector3 g);

    // Nearest collider along the ray within maxDistance whose object's layer is in layerMask.
    // Triggers are skipped unless asked for.
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit,
                        int layerMask = ~0, QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = 1e6f, int layerMask = ~0);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask = ~0,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // Colliders whose shapes touch a sphere.
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = ~0,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

    // Runs one physics step by hand (tools; the engine normally does this every fixed step).
    static void Simulate(float dt);
};

}  // namespace engine
