#pragma once
// Backend side of the physics components. Included only by engine sources.
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(float(q.w()), float(q.x()), float(q.y()), float(q.z())); }
inline btTransform ToBt(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

// What a btCollisionObject's user index says its user pointer is.
enum BulletOwner { OwnerCollider = 1, OwnerBody = 2 };

struct Collider::Internal {
    enum class Mode { None, Static, Ghost, Body };
    Mode mode = Mode::None;
    bool registered = false;
    bool shapeDirty = true;
    Rigidbody* body = nullptr;  // when part of a body
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::vector<btScalar> meshVerts;
    std::vector<int> meshIdx;
    std::unique_ptr<btCollisionObject> object;  // static object or ghost
    Vector3 placedPos{0.0f};
    Quaternion placedRot{1, 0, 0, 0};
    Vector3 placedScale{1.0f};
    std::uint64_t placedStamp = 0;  // the transform's chain stamp when last looked at; 0 none
};

struct Rigidbody::Internal {
    bool registered = false;
    bool dirty = true;  // shape or mass to rebuild
    bool inWorld = false;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    std::vector<Collider*> parts;  // compound child index -> collider
    Vector3 syncedPos{0.0f};
    Quaternion syncedRot{1, 0, 0, 0};
    Vector3 preVelocity{0.0f};
    Vector3 pendingVelocity{0.0f}, pendingAngular{0.0f};
    bool pendingSet = false;  // velocities set while out of the world
    bool gravityOn = true;
    float appliedDrag = -1.0f, appliedAngularDrag = -1.0f;
};

// Bullet sets aside 4096 contact manifolds and algorithms up front (4.4 MB); a scene has a few
// hundred touching pairs at most, and past the pools Bullet takes memory from the heap.
inline btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
}

struct PhysicsSystem::Impl {
    Impl();
    ~Impl();
    btDefaultCollisionConfiguration config{PoolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btGhostPairCallback ghostPairs;
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    bool installed = false;
    bool dirty = true;

    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> ghosts;

    struct TriggerPair {
        Ref<Collider> a, b;
    };
    std::map<std::pair<std::uint64_t, std::uint64_t>, TriggerPair> triggerPairs;
    std::set<std::pair<const btCollisionObject*, const btCollisionObject*>> touching;

    void Reconcile();
    void Step(float dt);
    void PushTransforms();
    void PullTransforms();
    void Triggers();
    void Collisions();
    void Detach(Collider* c);
    void Attach(Collider* c);
    void BuildShape(Collider* c, const Vector3& scale);
    void RebuildBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    void ForgetObject(const btCollisionObject* o);
    void Unregister(Collider* c);
    void Unregister(Rigidbody* rb);
};

// Exact ray tests: the default convex cast misses large boxes such as a flat road.
constexpr unsigned kRayFlags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
// Broadphase groups of query-only scenery (Physics::kQueryOnlyLayer): it pairs only with the
// engine's own ray casts and overlap tests, never with bodies, zones or the wheels' rays.
constexpr int kQueryOnlyGroup = 64;
constexpr int kQueryGroup = 128;

// Collider behind a Bullet object and compound child index (null for none).
Collider* ColliderOf(const btCollisionObject* o, int childIndex);

}  // namespace engine
