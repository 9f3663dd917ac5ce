/*
 * Runs Bullet behind the engine's collider, rigidbody and query classes. Components only register
 * themselves and set dirty flags; Reconcile later turns those flags into Bullet objects, before a
 * step, after it and ahead of a ray cast or overlap test. A step copies changed transforms into
 * Bullet, simulates, copies the body poses back, and then works out trigger and collision events
 * by comparing this step's pairs with the stored ones. Solid colliders under a registered
 * Rigidbody become children of its compound shape, while the others get a collision object of
 * their own. Bullet holds raw pointers to shapes and objects that the components own, so the order
 * of removing, rebuilding and adding matters throughout.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/Physics.h"

namespace engine {

namespace {

// Positions may differ by 1e-5 per axis. The absolute dot product treats q and -q as equal, since
// both are the same rotation, and the limit lets through turns of up to roughly 0.0009 radians.
// Callers compare with the pose last handed over, not the one last seen, so slow drift adds up
// until it passes the limit and gets copied.
bool SamePose(const Vector3& a, const Vector3& b, const Quaternion& qa, const Quaternion& qb) {
    Vector3 d = a - b;
    if (std::fabs(d.x) > 1e-5f || std::fabs(d.y) > 1e-5f || std::fabs(d.z) > 1e-5f) return false;
    return std::fabs(std::fabs(glm::dot(qa, qb)) - 1.0f) < 1e-7f;
}

// Calls a hook on every component of the object (and of its body's object) that is shown.
template <class Fn> void SendTo(Collider* self, Fn&& fn) {
    GameObject* a = self->gameObject();
    Rigidbody* rb = self->attachedRigidbody();
    GameObject* b = rb ? rb->gameObject() : nullptr;
    // When the collider sits on the body's own object, b equals a and is replaced by null, so its
    // components are not called twice.
    for (GameObject* go : {a, b == a ? nullptr : b}) {
        if (!go || !go->activeInHierarchy()) continue;
        // The list is copied before any hook runs, so a hook that adds a component does not upset
        // the loop. The new component is not called for this event.
        std::vector<Component*> list;
        for (auto& c : go->components()) list.push_back(c.get());
        for (Component* c : list) fn(c);
    }
}

}  // namespace

// Static and trigger objects point straight at their collider and ignore childIndex. A body points
// at its Rigidbody, and childIndex selects from parts, which RebuildBody fills in compound child
// order. An index of -1 or one out of range falls back to the first part, and a body without
// colliders gives null.
Collider* ColliderOf(const btCollisionObject* o, int childIndex) {
    if (!o) return nullptr;
    if (o->getUserIndex() == OwnerCollider) return static_cast<Collider*>(o->getUserPointer());
    if (o->getUserIndex() == OwnerBody) {
        auto* rb = static_cast<Rigidbody*>(o->getUserPointer());
        auto& parts = rb->internal_->parts;
        if (parts.empty()) return nullptr;
        if (childIndex >= 0 && childIndex < int(parts.size())) return parts[size_t(childIndex)];
        return parts.front();
    }
    return nullptr;
}

PhysicsSystem::Impl::Impl() {
    world.setGravity(ToBt(gravity));
    // Ghost objects learn of their overlaps through this callback. Without it their overlap lists
    // would stay empty and Triggers would find nothing.
    world.getPairCache()->setInternalGhostPairCallback(&ghostPairs);
    // Bounds are worked out again only for active objects: fixed colliders are put to rest
    // when added, and the step updates theirs itself when one is moved.
    world.setForceUpdateAllAabbs(false);
}

PhysicsSystem::Impl::~Impl() {
    // Components own their Bullet objects; take them out before the world goes.
    for (Collider* c : colliders) Detach(c);
    for (Rigidbody* rb : bodies) RemoveBody(rb);
}

PhysicsSystem::PhysicsSystem() : impl_(std::make_unique<Impl>()) {}
PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem& PhysicsSystem::Get() {
    static PhysicsSystem* s = new PhysicsSystem();  // lives as long as the engine
    return *s;
}

// Called from the OnEnable of colliders and bodies, so the first one to be enabled hooks the
// system into the engine. The flag keeps later calls from adding it again.
void PhysicsSystem::Install() {
    auto& im = Get().impl();
    if (im.installed) return;
    im.installed = true;
    Engine::Get().AddSystem(&Get(), 100);
}

int PhysicsSystem::bodyCount() const { return int(impl_->bodies.size()); }
int PhysicsSystem::colliderCount() const { return int(impl_->colliders.size()); }
// Counts attached triggers only. A trigger enabled since the last Reconcile is already in
// colliderCount but not yet here.
int PhysicsSystem::triggerCount() const { return int(impl_->ghosts.size()); }

void PhysicsSystem::FixedStep(float dt) { impl_->Step(dt); }

// Clearing the pairs sends no OnTriggerExit, because Triggers derives exits from the stored map.
void PhysicsSystem::SceneChanged(Scene&) {
    // Objects of the old scene unregistered themselves; drop what is left of their pairs.
    impl_->triggerPairs.clear();
    // These are raw addresses of Bullet objects, so they must not outlive the scene's objects.
    impl_->touching.clear();
}

// ---------------------------------------------------------------------------------------------

void PhysicsSystem::Impl::BuildShape(Collider* c, const Vector3& scaleIn) {
    auto& in = *c->internal_;
    Vector3 s = glm::abs(scaleIn);
    // The shape goes before the mesh, because a triangle shape refers to the vertex array object
    // it was built from.
    in.shape.reset();
    in.mesh.reset();
    if (auto* box = dynamic_cast<BoxCollider*>(c)) {
        // Half extents, at least 0.005 so that a flat box keeps some thickness. A size of (4, 0,
        // 2) at scale 1 gives (2, 0.005, 1).
        Vector3 h = glm::max(glm::abs(box->size()) * s * 0.5f, Vector3(0.005f));
        // Half extents above 25 mean a side longer than 50. Only static boxes take this path;
        // triggers and parts of bodies stay convex.
        if (in.mode == Collider::Internal::Mode::Static && std::max({h.x, h.y, h.z}) > 25.0f) {
            // Ray tests against a huge convex box lose precision (wheels fall through a
            // road slab); as twelve triangles it is exact.
            static const int faces[] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                        2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
            in.meshVerts.clear();
            // The bits of k choose the corner: bit 0 for x, bit 1 for y and bit 2 for z. Corner 5
            // is therefore (+x, -y, +z). The faces table relies on this numbering, and its winding
            // makes the triangles face outward.
            for (int k = 0; k < 8; ++k) {
                in.meshVerts.push_back(k & 1 ? h.x : -h.x);
                in.meshVerts.push_back(k & 2 ? h.y : -h.y);
                in.meshVerts.push_back(k & 4 ? h.z : -h.z);
            }
            in.meshIdx.assign(std::begin(faces), std::end(faces));
            // Bullet keeps these pointers and does not copy the data, so meshVerts and meshIdx
            // live in the collider's Internal and must stay unchanged while the shape exists.
            in.mesh = std::make_unique<btTriangleIndexVertexArray>(12, in.meshIdx.data(), int(3 * sizeof(int)), 8,
                                                                   in.meshVerts.data(), int(3 * sizeof(btScalar)));
            in.shape = std::make_unique<btBvhTriangleMeshShape>(in.mesh.get(), true);
            in.shapeDirty = false;
            in.placedScale = scaleIn;
            return;
        }
        in.shape = std::make_unique<btBoxShape>(ToBt(h));
        // Bullet's usual margin of 0.04 would be thicker than a thin box itself. Half the smallest
        // half extent caps it: 0.05 gives a margin of 0.025.
        in.shape->setMargin(std::min(0.04f, std::min({h.x, h.y, h.z}) * 0.5f));
    } else if (auto* sph = dynamic_cast<SphereCollider*>(c)) {
        // A sphere cannot be stretched, so the largest axis of the scale counts. Radius 0.5 at
        // scale (1, 3, 2) becomes 1.5.
        in.shape = std::make_unique<btSphereShape>(std::max(0.005f, sph->radius() * std::max({s.x, s.y, s.z})));
    } else if (auto* mc = dynamic_cast<MeshCollider*>(c)) {
        const auto& v = mc->vertices();
        const auto& idx = mc->indices();
        // Less than one triangle's worth of vertices or indices leads to an empty shape: the
        // collider stays registered but touches nothing.
        bool usable = v.size() >= 3 && idx.size() >= 3;
        if (usable && in.mode != Collider::Internal::Mode::Body) {
            // Unscaled, Bullet reads the collider's own arrays (a road cell's triangles are
            // megabytes): a new SetTriangles marks the shape dirty, and it is rebuilt before
            // any step or query. Indices out of range still go through a clamped copy.
            static_assert(sizeof(Vector3) == 3 * sizeof(btScalar), "vertices must be packed floats");
            int count = int(v.size());
            // The arrays can be used in place only at scale 1 and with all indices valid; a single
            // bad index sends the whole mesh through the copy.
            bool direct = s == Vector3(1.0f) && std::all_of(idx.begin(), idx.end(), [count](int i) { return i >= 0 && i < count; });
            in.meshVerts.clear();
            in.meshIdx.clear();
            const btScalar* verts = reinterpret_cast<const btScalar*>(v.data());
            if (!direct) {
                in.meshVerts.reserve(v.size() * 3);
                for (const Vector3& p : v) {
                    in.meshVerts.push_back(p.x * s.x);
                    in.meshVerts.push_back(p.y * s.y);
                    in.meshVerts.push_back(p.z * s.z);
                }
                verts = in.meshVerts.data();
            }
            in.meshVerts.shrink_to_fit();
            in.meshIdx.shrink_to_fit();
            const int* tris = idx.data();
            if (!direct) {
                // Leftover indices that do not fill a triangle are dropped: 7 indices give 2
                // triangles.
                in.meshIdx.assign(idx.begin(), idx.begin() + (idx.size() / 3) * 3);
                // With 4 vertices, an index of -1 becomes 0 and 9 becomes 3, so Bullet never reads
                // outside the vertex array.
                for (int& i : in.meshIdx) i = std::clamp(i, 0, count - 1);
                tris = in.meshIdx.data();
            }
            // Bullet's interface takes non-const pointers but only reads them for a static mesh.
            in.mesh = std::make_unique<btTriangleIndexVertexArray>(int(idx.size() / 3), const_cast<int*>(tris),
                                                                   int(3 * sizeof(int)), count,
                                                                   const_cast<btScalar*>(verts), int(3 * sizeof(btScalar)));
            in.shape = std::make_unique<btBvhTriangleMeshShape>(in.mesh.get(), true);
        } else if (usable) {
            // On a body the mesh becomes the convex hull of its scaled vertices. The indices play
            // no part, and hollows are filled in.
            auto hull = std::make_unique<btConvexHullShape>();
            // Passing false puts off the bounds until all points are in; recalcLocalAabb then
            // works them out once.
            for (const Vector3& p : v) hull->addPoint(ToBt(p * s), false);
            hull->recalcLocalAabb();
            in.shape = std::move(hull);
        } else {
            in.shape = std::make_unique<btEmptyShape>();
        }
    } else {
        in.shape = std::make_unique<btEmptyShape>();
    }
    in.shapeDirty = false;
    // Stored with its sign, since later checks compare it directly with lossyScale.
    in.placedScale = scaleIn;
}

// Distance from the object's origin to the shape's centre, in the object's rotated axes. The scale
// keeps its sign, so a mirrored object moves the centre to the other side: centre (1, 0, 0) at
// scale -2 gives (-2, 0, 0). Mesh vertices carry their own position and need no offset.
static Vector3 ShapeOffset(Collider* c, const Vector3& scale) {
    if (auto* box = dynamic_cast<BoxCollider*>(c)) return box->center() * scale;
    if (auto* sph = dynamic_cast<SphereCollider*>(c)) return sph->center() * scale;
    return Vector3(0.0f);
}

// Must run whenever an object leaves the world. A later object could be allocated at the same
// address, and a stale pair would make Collisions take its first contact for an old one and send
// no OnCollisionEnter.
void PhysicsSystem::Impl::ForgetObject(const btCollisionObject* o) {
    std::erase_if(touching, [o](auto& p) { return p.first == o || p.second == o; });
}

// Takes the collider out of Bullet and resets its mode; calling it on a detached collider changes
// nothing. The shape itself is kept. Stored trigger pairs are left alone too, so a trigger that is
// detached and attached again between two checks, still overlapping, gets a stay and not an exit
// and an enter.
void PhysicsSystem::Impl::Detach(Collider* c) {
    auto& in = *c->internal_;
    if (in.object) {
        // The object must leave the world before it is freed, as the world keeps a raw pointer to
        // it. An object without a broadphase handle was not added.
        if (in.object->getBroadphaseHandle()) world.removeCollisionObject(in.object.get());
        ForgetObject(in.object.get());
        in.object.reset();
    }
    if (in.mode == Collider::Internal::Mode::Body && in.body) in.body->internal_->dirty = true;
    if (in.mode == Collider::Internal::Mode::Ghost) std::erase(ghosts, c);
    in.mode = Collider::Internal::Mode::None;
    in.body = nullptr;
}

// Gives a detached collider its place in Bullet according to its trigger flag and the body above
// it. Reconcile chooses the wanted mode by the same rules, and the two must stay in step, or the
// collider would be attached anew on every Reconcile that runs.
void PhysicsSystem::Impl::Attach(Collider* c) {
    auto& in = *c->internal_;
    Rigidbody* rb = c->attachedRigidbody();
    // A body that is not enabled does not count, so its colliders act as static ones.
    if (rb && !rb->internal_->registered) rb = nullptr;
    Transform* t = c->transform();
    // A solid part of a body gets no object of its own. It only marks the body, and RebuildBody
    // makes the shape and puts it into the compound. A trigger under a body does not come this
    // way: it becomes a ghost that follows its own transform.
    if (!c->isTrigger() && rb) {
        in.mode = Collider::Internal::Mode::Body;
        in.body = rb;
        in.shapeDirty = true;
        rb->internal_->dirty = true;
        return;
    }
    in.mode = c->isTrigger() ? Collider::Internal::Mode::Ghost : Collider::Internal::Mode::Static;
    in.body = nullptr;
    in.placedStamp = 0;
    BuildShape(c, t->lossyScale());
    in.placedPos = t->position();
    in.placedRot = t->rotation();
    if (in.mode == Collider::Internal::Mode::Ghost) {
        auto g = std::make_unique<btGhostObject>();
        // The flag lets overlaps be found without pushing anything. Collisions uses the same flag
        // to leave triggers out.
        g->setCollisionFlags(g->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        in.object = std::move(g);
    } else {
        in.object = std::make_unique<btCollisionObject>();
        in.object->setCollisionFlags(in.object->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
        // Bullet multiplies the friction of the two sides, so storing square roots gives their
        // geometric mean: two surfaces of 0.64 store 0.8 each and combine to 0.64. The field is
        // read only here for static colliders, so a later change shows once the collider is
        // attached again.
        in.object->setFriction(std::sqrt(std::max(0.0f, c->friction)));
        in.object->setRestitution(c->bounciness);
    }
    in.object->setCollisionShape(in.shape.get());
    in.object->setUserIndex(OwnerCollider);
    in.object->setUserPointer(c);
    Vector3 off = in.placedRot * ShapeOffset(c, in.placedScale);
    // The pose is set before the object is added, because adding computes its broadphase box from
    // it, and a resting static object does not get that box refreshed by the step.
    in.object->setWorldTransform(ToBt(in.placedPos + off, in.placedRot));
    if (in.mode == Collider::Internal::Mode::Ghost) {
        // A fixed zone only ever reports moving things: never pair it with the static world or other
        // fixed zones, or every step tests it against the road meshes it lies on. A trigger that
        // rides on a body still meets the zones.
        // Zones stay active: put to rest they changed the order in which Bullet finds its pairs,
        // and with it the last digits of the simulation.
        if (c->attachedRigidbody())
            world.addCollisionObject(in.object.get(), btBroadphaseProxy::CharacterFilter, btBroadphaseProxy::AllFilter);
        else
            world.addCollisionObject(in.object.get(), btBroadphaseProxy::SensorTrigger,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter ^ btBroadphaseProxy::SensorTrigger);
        ghosts.push_back(c);
    } else {
        in.object->setActivationState(ISLAND_SLEEPING);  // as Bullet keeps its own static bodies
        if (c->gameObject()->layer == Physics::kQueryOnlyLayer)
            world.addCollisionObject(in.object.get(), kQueryOnlyGroup, kQueryGroup);
        else
            world.addCollisionObject(in.object.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }
}

// Takes the body out of the world but keeps the btRigidBody, so its velocity survives until
// RebuildBody adds it again.
void PhysicsSystem::Impl::RemoveBody(Rigidbody* rb) {
    auto& in = *rb->internal_;
    if (in.body && in.inWorld) {
        world.removeRigidBody(in.body.get());
        ForgetObject(in.body.get());
    }
    in.inWorld = false;
}

// Builds the compound from the colliders assigned to this body and puts the body back into the
// world with fresh mass, pose and flags. Reconcile must have settled the collider modes first, as
// only those in Body mode that point at rb are gathered. Leaving the world also forgets the body's
// touching pairs, so contacts that persist report OnCollisionEnter again.
void PhysicsSystem::Impl::RebuildBody(Rigidbody* rb) {
    auto& in = *rb->internal_;
    in.dirty = false;
    Transform* bt = rb->transform();
    Vector3 P = bt->position();
    Quaternion R = bt->rotation();
    Quaternion Rinv = glm::inverse(R);
    Vector3 com = rb->centerOfMass();

    auto compound = std::make_unique<btCompoundShape>(true, 4);
    in.parts.clear();
    float friction = -1.0f, bounce = 0.0f;
    for (Collider* c : colliders) {
        auto& ci = *c->internal_;
        if (ci.mode != Collider::Internal::Mode::Body || ci.body != rb) continue;
        Transform* t = c->transform();
        Vector3 scale = t->lossyScale();
        if (ci.shapeDirty || !ci.shape || scale != ci.placedScale) BuildShape(c, scale);
        Quaternion rr = Rinv * t->rotation();
        // Bullet puts a body's origin at its centre of mass, so children are shifted back by com.
        // With com (0, -1, 0), a collider at the body's own position sits at (0, 1, 0) in the
        // compound; the body is placed at P + R * com, which brings the collider back to P.
        Vector3 rp = Rinv * (t->position() - P) - com + rr * ShapeOffset(c, scale);
        compound->addChildShape(ToBt(rp, rr), ci.shape.get());
        // Pushed together with addChildShape, so that an index into parts is also the compound
        // child index. ColliderOf and GetBounds depend on that.
        in.parts.push_back(c);
        // The whole body has one friction and bounciness, taken from the first collider found; -1
        // marks that none has been found yet.
        if (friction < 0) {
            friction = c->friction;
            bounce = c->bounciness;
        }
    }
    if (friction < 0) friction = 0.6f;

    bool had = in.inWorld;
    // The body leaves the world before its shape is swapped, so that pairs and contacts cached for
    // the old shape are dropped.
    if (had) RemoveBody(rb);
    btCollisionShape* shape = in.parts.empty() ? static_cast<btCollisionShape*>(&in.empty) : compound.get();
    btVector3 inertia(0, 0, 0);
    float mass = std::max(1e-4f, rb->mass());
    if (!in.parts.empty()) compound->calculateLocalInertia(mass, inertia);
    if (inertia.length2() <= 0) inertia = btVector3(1, 1, 1) * (mass * 0.4f);

    if (!in.body) {
        // There is no motion state, as PushTransforms and PullTransforms carry the poses by hand.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        in.body = std::make_unique<btRigidBody>(info);
        in.body->setUserIndex(OwnerBody);
        in.body->setUserPointer(rb);
        in.body->setLinearVelocity(ToBt(in.pendingVelocity));
        in.body->setAngularVelocity(ToBt(in.pendingAngular));
    } else {
        in.body->setCollisionShape(shape);
    }
    // The body already points at the new compound here, so the old one can be freed by this
    // assignment. Moving the unique_ptr does not change the address the body holds.
    in.compound = std::move(compound);
    in.body->setFriction(std::sqrt(std::max(0.0f, friction)));
    in.body->setRestitution(bounce);
    in.body->setWorldTransform(ToBt(P + R * com, R));
    // Both transforms are set to the same pose, so no difference remains that Bullet could read as
    // motion.
    in.body->setInterpolationWorldTransform(in.body->getWorldTransform());
    in.syncedPos = P;
    in.syncedRot = R;

    int flags = in.body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    in.body->setMassProps(mass, inertia);
    if (rb->isKinematic()) {
        in.body->setMassProps(0, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        in.body->setLinearVelocity(btVector3(0, 0, 0));
        in.body->setAngularVelocity(btVector3(0, 0, 0));
    }
    in.body->setCollisionFlags(flags);  // after setMassProps, which marks massless bodies static
    in.body->updateInertiaTensor();
    // The body never falls asleep by itself. It stays active and so keeps getting its bounds
    // refreshed, which the world does only for active objects.
    in.body->setActivationState(DISABLE_DEACTIVATION);
    in.gravityOn = !rb->useGravity;  // forces the gravity refresh below
    // No drag of zero or more equals -1, so the next PushTransforms sets the damping.
    in.appliedDrag = -1.0f;
    world.addRigidBody(in.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    in.inWorld = true;
    // Velocities set while the body was out of the world replace the ones it left with. A
    // kinematic body discards them.
    if (in.pendingSet && !rb->isKinematic()) {
        in.body->setLinearVelocity(ToBt(in.pendingVelocity));
        in.body->setAngularVelocity(ToBt(in.pendingAngular));
    }
    in.pendingSet = false;
}

// Brings Bullet up to date with what the components have flagged, and returns at once when nothing
// has changed. Colliders come first because detaching or attaching one can mark a body dirty; the
// loop over bodies then rebuilds each marked body once, however many of its parts changed.
void PhysicsSystem::Impl::Reconcile() {
    if (!dirty) return;
    dirty = false;
    for (Collider* c : colliders) {
        auto& in = *c->internal_;
        Rigidbody* rb = c->attachedRigidbody();
        if (rb && !rb->internal_->registered) rb = nullptr;
        // Being a trigger outranks being under a body.
        Collider::Internal::Mode want = c->isTrigger() ? Collider::Internal::Mode::Ghost
                                        : rb           ? Collider::Internal::Mode::Body
                                                       : Collider::Internal::Mode::Static;
        bool same = in.mode == want && (want != Collider::Internal::Mode::Body || in.body == rb) && !in.shapeDirty;
        if (same) continue;
        Detach(c);
        Attach(c);
    }
    for (Rigidbody* rb : bodies)
        if (rb->internal_->dirty) RebuildBody(rb);
}

// OnDisable, OnDestroy and the destructor may all call this; the registered flag makes just the
// first call after enabling do the work.
void PhysicsSystem::Impl::Unregister(Collider* c) {
    auto& in = *c->internal_;
    if (!in.registered) return;
    in.registered = false;
    Detach(c);
    std::erase(colliders, c);
    dirty = true;
}

void PhysicsSystem::Impl::Unregister(Rigidbody* rb) {
    auto& in = *rb->internal_;
    if (!in.registered) return;
    in.registered = false;
    RemoveBody(rb);
    std::erase(bodies, rb);
    for (Collider* c : colliders)
        if (c->internal_->body == rb) c->internal_->shapeDirty = true;  // becomes static or joins another body
    dirty = true;
}

// Carries changes made on the engine side into Bullet before the step. Bodies are compared with
// their synced pose and colliders with their placed pose, so only real moves are written.
void PhysicsSystem::Impl::PushTransforms() {
    for (Rigidbody* rb : bodies) {
        auto& in = *rb->internal_;
        if (!in.inWorld) continue;
        btRigidBody* b = in.body.get();
        if (in.gravityOn != rb->useGravity) {
            in.gravityOn = rb->useGravity;
            // Without the flag, Bullet would hand world gravity to this body again when the
            // world's gravity is set or the body is added.
            b->setFlags(rb->useGravity ? (b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY) : (b->getFlags() | BT_DISABLE_WORLD_GRAVITY));
            b->setGravity(rb->useGravity ? world.getGravity() : btVector3(0, 0, 0));
        }
        if (in.appliedDrag != rb->drag || in.appliedAngularDrag != rb->angularDrag) {
            in.appliedDrag = rb->drag;
            in.appliedAngularDrag = rb->angularDrag;
            // Bullet scales velocity by (1 - damping) to the power dt, so this form makes the
            // decay exp(-drag * dt) whatever the step length. Drag 1 gives a damping of about
            // 0.632, which leaves about 37% of the speed after a second.
            b->setDamping(1.0f - std::exp(-std::max(0.0f, rb->drag)), 1.0f - std::exp(-std::max(0.0f, rb->angularDrag)));
        }
        Transform* t = rb->transform();
        Vector3 p = t->position();
        Quaternion q = t->rotation();
        // The synced pose is the one PullTransforms last wrote, so a difference means that
        // something else moved the transform. An untouched body keeps Bullet's own pose and does
        // not pick up rounding from the transform.
        if (!SamePose(p, in.syncedPos, q, in.syncedRot)) {
            btTransform w = ToBt(p + q * rb->centerOfMass(), q);
            b->setWorldTransform(w);
            b->setInterpolationWorldTransform(w);
            in.syncedPos = p;
            in.syncedRot = q;
        }
        // Saved before the step, because the solver has already changed the velocity by the time
        // Collisions reports the impact.
        in.preVelocity = FromBt(b->getLinearVelocity());
    }
    Transform::ReadOnlyPass pass;  // nothing below writes a transform
    for (Collider* c : colliders) {
        auto& in = *c->internal_;
        // Parts of a body have no object. They ride in its compound at the relative pose taken by
        // RebuildBody.
        if (!in.object) continue;
        Transform* t = c->transform();
        // Most colliders are fixed: nothing on their chain changed, so neither did their pose.
        std::uint64_t stamp = t->chainStamp();
        if (stamp == in.placedStamp) continue;
        in.placedStamp = stamp;
        Vector3 p = t->position();
        Quaternion q = t->rotation();
        if (SamePose(p, in.placedPos, q, in.placedRot)) continue;
        Vector3 s = t->lossyScale();
        if (s != in.placedScale) {  // a new size needs a new shape
            Detach(c);
            Attach(c);
            continue;
        }
        in.placedPos = p;
        in.placedRot = q;
        in.object->setWorldTransform(ToBt(p + q * ShapeOffset(c, s), q));
        world.updateSingleAabb(in.object.get());
    }
}

// The reverse of the push: Bullet's origin is the centre of mass, so the rotated offset is taken
// off again. Kinematic bodies are skipped, since for them the transform is the source and Bullet
// the copy.
void PhysicsSystem::Impl::PullTransforms() {
    for (Rigidbody* rb : bodies) {
        auto& in = *rb->internal_;
        if (!in.inWorld || rb->isKinematic()) continue;
        const btTransform& w = in.body->getWorldTransform();
        Quaternion q = FromBt(w.getRotation());
        Vector3 p = FromBt(w.getOrigin()) - q * rb->centerOfMass();
        Transform* t = rb->transform();
        t->SetPosition(p);
        t->SetRotation(q);
        // Read back from the transform, not taken from p, so rounding inside the transform does
        // not look like a move at the next push.
        in.syncedPos = t->position();
        in.syncedRot = t->rotation();
    }
}

namespace {

// Gathers which child shapes of `other` a contact test touched, each index once. Bullet may report
// the two objects in either order, so the side is found by comparing objects.
struct OverlapProbe : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* other;
    std::vector<int> children;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        // Points up to 0.005 apart still count as touching; Collisions uses the same limit.
        if (cp.getDistance() > 0.005f) return 0;
        int idx = w0->getCollisionObject() == other ? i0 : i1;
        if (std::find(children.begin(), children.end(), idx) == children.end()) children.push_back(idx);
        return 0;
    }
};

}  // namespace

// Finds the pairs overlapping now, compares them with those of the last step and sends enter, stay
// and exit to both sides. Events are gathered first and sent only after triggerPairs is replaced,
// because hooks can change the very lists this method loops over.
void PhysicsSystem::Impl::Triggers() {
    struct Event {
        int kind;  // 0 enter, 1 stay, 2 exit
        Ref<Collider> a, b;
    };
    std::vector<Event> events;
    std::map<std::pair<std::uint64_t, std::uint64_t>, TriggerPair> now;

    for (Collider* t : ghosts) {
        auto* ghost = static_cast<btGhostObject*>(t->internal_->object.get());
        if (ghost->getNumOverlappingObjects() == 0) continue;  // most zones, most steps
        Rigidbody* trb = t->attachedRigidbody();
        for (int i = 0; i < ghost->getNumOverlappingObjects(); ++i) {
            btCollisionObject* o = ghost->getOverlappingObject(i);
            OverlapProbe probe;
            probe.other = o;
            // The ghost's list holds objects whose bounding boxes overlap. This tests the actual
            // shapes, so a near miss leaves probe.children empty.
            world.contactPairTest(ghost, o, probe);
            for (int child : probe.children) {
                // Only for a body is the index a compound child. For a mesh it can be a triangle
                // number, so -1 is passed instead.
                Collider* other = ColliderOf(o, o->getUserIndex() == OwnerBody ? child : -1);
                if (!other || other == t) continue;
                Rigidbody* orb = other->attachedRigidbody();
                if (!trb && !orb) continue;            // two fixed things never report
                if (trb && trb == orb) continue;       // parts of one body
                std::uint64_t ia = t->GetInstanceID(), ib = other->GetInstanceID();
                // The smaller ID goes first, so two triggers that find each other, A with B and B
                // with A, share one key and one event.
                auto key = ia < ib ? std::make_pair(ia, ib) : std::make_pair(ib, ia);
                if (now.count(key)) continue;
                now[key] = TriggerPair{Ref<Collider>(t), Ref<Collider>(other)};
            }
        }
    }
    // A key known from the last step means stay, a new one enter. Stored keys absent from `now`
    // become exits, so both loops must run before triggerPairs is overwritten.
    for (auto& [key, p] : now) events.push_back({triggerPairs.count(key) ? 1 : 0, p.a, p.b});
    for (auto& [key, p] : triggerPairs)
        if (!now.count(key)) events.push_back({2, p.a, p.b});
    triggerPairs = std::move(now);

    for (auto& e : events) {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        // If either collider is gone, the event is dropped for both sides, exits included.
        if (!a || !b) continue;
        auto call = [&](Collider* self, Collider* other) {
            SendTo(self, [&](Component* c) {
                if (e.kind == 0) c->OnTriggerEnter(*other);
                else if (e.kind == 1) c->OnTriggerStay(*other);
                else c->OnTriggerExit(*other);
            });
        };
        call(a, b);
        // Checked again because the hooks of the first call may have destroyed either collider.
        if (e.a.get() && e.b.get()) call(b, a);
    }
}

// Sends OnCollisionEnter for pairs of objects that began to touch in this step. Pairs are kept per
// Bullet object, not per collider: a body already touching another with one part sends no second
// enter when a further part makes contact.
void PhysicsSystem::Impl::Collisions() {
    struct Hit {
        Ref<Collider> a, b;
        Vector3 va, vb;
        std::vector<ContactPoint> points;
    };
    std::vector<Hit> hits;
    decltype(touching) now;
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* oa = m->getBody0();
        const btCollisionObject* ob = m->getBody1();
        if (!oa->hasContactResponse() || !ob->hasContactResponse()) continue;
        int touchingPoint = -1;
        // A manifold can hold points that are still apart, so at least one within 0.005 is needed
        // for the pair to count as touching.
        for (int k = 0; k < m->getNumContacts(); ++k)
            if (m->getContactPoint(k).getDistance() <= 0.005f) {
                touchingPoint = k;
                break;
            }
        if (touchingPoint < 0) continue;
        auto key = oa < ob ? std::make_pair(oa, ob) : std::make_pair(ob, oa);
        // Recorded before the check against `touching`, so a lasting contact stays in the set and
        // is not reported again next step.
        if (!now.insert(key).second) continue;
        if (touching.count(key)) continue;
        const btManifoldPoint& cp = m->getContactPoint(touchingPoint);
        Collider* ca = ColliderOf(oa, cp.m_index0);
        Collider* cb = ColliderOf(ob, cp.m_index1);
        if (!ca || !cb) continue;
        // Static objects have no velocity and count as zero.
        auto vel = [](const btCollisionObject* o) {
            if (o->getUserIndex() != OwnerBody) return Vector3(0.0f);
            return static_cast<Rigidbody*>(o->getUserPointer())->internal_->preVelocity;
        };
        Hit h{Ref<Collider>(ca), Ref<Collider>(cb), vel(oa), vel(ob), {}};
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            h.points.push_back({FromBt(p.getPositionWorldOnB()), FromBt(p.m_normalWorldOnB)});
        }
        hits.push_back(std::move(h));
    }
    // Stored before any hook runs. A hook that removes an object has ForgetObject erase its pairs
    // from this set, and assigning afterwards would bring them back.
    touching = std::move(now);

    for (auto& h : hits) {
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? h.a.get() : h.b.get();
            Collider* other = side == 0 ? h.b.get() : h.a.get();
            if (!self || !other) continue;
            Collision col;
            col.collider = other;
            col.rigidbody = other->attachedRigidbody();
            col.gameObject = col.rigidbody ? col.rigidbody->gameObject() : other->gameObject();
            // The other side's velocity minus one's own. If a moves at (10, 0, 0) into a wall, a
            // is told (-10, 0, 0) and the wall (10, 0, 0).
            col.relativeVelocity = side == 0 ? h.vb - h.va : h.va - h.vb;
            col.contacts = h.points;
            // Bullet's normal points from b towards a. It is turned round for b, so each side gets
            // a normal that points at itself.
            if (side == 1)
                for (auto& p : col.contacts) p.normal = -p.normal;
            SendTo(self, [&](Component* c) { c->OnCollisionEnter(col); });
        }
    }
}

// The order matters: Reconcile makes the objects exist before they are placed, and the poses are
// pulled back before the events, so hooks see the transforms after the step. The last Reconcile
// takes in what those hooks changed. A dt of zero or less does nothing.
void PhysicsSystem::Impl::Step(float dt) {
    if (dt <= 0) return;
    Reconcile();
    PushTransforms();
    world.stepSimulation(dt, 0, dt);  // exactly one step of dt
    PullTransforms();
    Triggers();
    Collisions();
    Reconcile();
}

// ---------------------------------------------------------------------------------------------
// Components

Collider::Collider() : internal_(std::make_unique<Internal>()) {}
Collider::~Collider() {
    if (internal_->registered) PhysicsSystem::Get().impl().Unregister(this);
}

void Collider::SetTrigger(bool t) {
    if (isTrigger_ == t) return;
    isTrigger_ = t;
    ShapeChanged();
}

// Only sets flags, so several setters in a row cost one rebuild at the next Reconcile. A collider
// that is not registered needs no more, since OnEnable marks the system dirty.
void Collider::ShapeChanged() {
    internal_->shapeDirty = true;
    if (internal_->registered) {
        PhysicsSystem::Get().impl().dirty = true;
        if (internal_->body) internal_->body->internal_->dirty = true;
    }
}

// Looked up through the hierarchy on each call and not cached. The body found may be disabled,
// which is why Attach, Reconcile and the ray casts check `registered` themselves.
Rigidbody* Collider::attachedRigidbody() const {
    if (!gameObject()) return nullptr;
    return gameObject()->GetComponentInParent<Rigidbody>();
}

// Uses the collider's own object if it has one, or its child slot in the body's compound. A
// collider not yet in Bullet gives a box of zero size at its transform's position. Nothing is
// reconciled here, so recent moves do not show before the next step.
void Collider::GetBounds(Vector3& mn, Vector3& mx) const {
    btVector3 a(0, 0, 0), b(0, 0, 0);
    const auto& in = *internal_;
    if (in.object && in.shape) {
        in.shape->getAabb(in.object->getWorldTransform(), a, b);
    } else if (in.mode == Collider::Internal::Mode::Body && in.body && in.body->internal_->body && in.shape) {
        auto& bi = *in.body->internal_;
        const auto& parts = bi.parts;
        auto it = std::find(parts.begin(), parts.end(), this);
        if (it != parts.end() && bi.compound) {
            int k = int(it - parts.begin());
            btTransform w = bi.body->getWorldTransform() * bi.compound->getChildTransform(k);
            in.shape->getAabb(w, a, b);
        }
    } else {
        Vector3 p = transform()->position();
        a = b = ToBt(p);
    }
    mn = FromBt(a);
    mx = FromBt(b);
}

// Only registers the collider. Its mode is chosen at the next Reconcile, when the bodies enabled
// in the meantime are known too.
void Collider::OnEnable() {
    PhysicsSystem::Install();
    auto& im = PhysicsSystem::Get().impl();
    if (internal_->registered) return;
    internal_->registered = true;
    internal_->shapeDirty = true;
    im.colliders.push_back(this);
    im.dirty = true;
}

void Collider::OnDisable() { PhysicsSystem::Get().impl().Unregister(this); }
void Collider::OnDestroy() { PhysicsSystem::Get().impl().Unregister(this); }

void MeshCollider::SetTriangles(std::vector<Vector3> vertices, std::vector<int> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    ShapeChanged();
}

Rigidbody::Rigidbody() : internal_(std::make_unique<Internal>()) {}
Rigidbody::~Rigidbody() {
    if (internal_->registered) PhysicsSystem::Get().impl().Unregister(this);
}

void Rigidbody::OnEnable() {
    PhysicsSystem::Install();
    auto& im = PhysicsSystem::Get().impl();
    if (internal_->registered) return;
    internal_->registered = true;
    internal_->dirty = true;
    im.bodies.push_back(this);
    // Colliders below now belong to this body.
    for (Collider* c : im.colliders)
        if (c->attachedRigidbody() == this) c->internal_->shapeDirty = true;
    im.dirty = true;
}

void Rigidbody::OnDisable() { PhysicsSystem::Get().impl().Unregister(this); }
void Rigidbody::OnDestroy() { PhysicsSystem::Get().impl().Unregister(this); }

void Rigidbody::SetMass(float m) {
    // Bullet takes a mass of zero to mean static, so a small positive floor keeps the body
    // dynamic.
    mass_ = std::max(1e-4f, m);
    internal_->dirty = true;
    if (internal_->registered) PhysicsSystem::Get().impl().dirty = true;
}

// The compound's children are placed relative to the centre of mass, so moving it calls for a full
// rebuild.
void Rigidbody::SetCenterOfMass(Vector3 c) {
    centerOfMass_ = c;
    internal_->dirty = true;
    if (internal_->registered) PhysicsSystem::Get().impl().dirty = true;
}

void Rigidbody::SetKinematic(bool k) {
    if (kinematic_ == k) return;
    kinematic_ = k;
    btRigidBody* b = internal_->body.get();
    if (!b || !internal_->inWorld) return;  // applied when the body is built
    // Switched in place: taking the body out of the world would drop its trigger overlaps.
    int flags = b->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (k) {
        b->setMassProps(0, btVector3(0, 0, 0));
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->clearForces();
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        // Inertia is worked out again from the shape, as going kinematic had set it to zero. The
        // fallback matches the one in RebuildBody.
        btVector3 inertia(0, 0, 0);
        b->getCollisionShape()->calculateLocalInertia(mass_, inertia);
        if (inertia.length2() <= 0) inertia = btVector3(1, 1, 1) * (mass_ * 0.4f);
        b->setMassProps(mass_, inertia);
    }
    // Set after setMassProps, which marks a body of zero mass static.
    b->setCollisionFlags(flags);
    b->updateInertiaTensor();
    b->activate(true);
}

Vector3 Rigidbody::velocity() const {
    if (kinematic_) return Vector3(0.0f);
    if (!internal_->body) return internal_->pendingVelocity;
    return FromBt(internal_->body->getLinearVelocity());
}

void Rigidbody::SetVelocity(Vector3 v) {
    internal_->pendingVelocity = v;
    // Marked only while out of the world. In the world the body already holds the value, and a
    // later rebuild must not bring this older one back.
    if (!internal_->inWorld) internal_->pendingSet = true;
    if (internal_->body && !kinematic_) {
        internal_->body->setLinearVelocity(ToBt(v));
        internal_->body->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (kinematic_) return Vector3(0.0f);
    if (!internal_->body) return internal_->pendingAngular;
    return FromBt(internal_->body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    internal_->pendingAngular = w;
    if (!internal_->inWorld) {
        // RebuildBody applies both pending velocities together, so the current linear one is
        // captured first; otherwise an old pendingVelocity would replace it.
        if (!internal_->pendingSet) internal_->pendingVelocity = velocity();
        internal_->pendingSet = true;
    }
    if (internal_->body && !kinematic_) {
        internal_->body->setAngularVelocity(ToBt(w));
        internal_->body->activate(true);
    }
}

// The spin adds the cross product of the angular velocity and the arm from the centre of mass.
// Turning at (0, 2, 0), a point at (1, 0, 0) from the centre gains (0, 0, -2).
Vector3 Rigidbody::GetPointVelocity(Vector3 p) const {
    Vector3 c = transform()->position() + transform()->rotation() * centerOfMass_;
    return velocity() + glm::cross(angularVelocity(), p - c);
}

// Does nothing for a kinematic body or before the first Reconcile has made the Bullet body. For
// mass 2 and f of 10, Force accelerates by 5 and Acceleration by 10 over the next step, while
// Impulse adds 5 and VelocityChange 10 to the speed at once.
void Rigidbody::AddForce(Vector3 f, ForceMode mode) {
    btRigidBody* b = internal_->body.get();
    if (!b || kinematic_) return;
    b->activate(true);
    switch (mode) {
        case ForceMode::Force: b->applyCentralForce(ToBt(f)); break;
        case ForceMode::Acceleration: b->applyCentralForce(ToBt(f * mass_)); break;
        case ForceMode::Impulse: b->applyCentralImpulse(ToBt(f)); break;
        case ForceMode::VelocityChange: b->setLinearVelocity(b->getLinearVelocity() + ToBt(f)); break;
    }
}

void Rigidbody::AddForceAtPosition(Vector3 f, Vector3 p, ForceMode mode) {
    btRigidBody* b = internal_->body.get();
    if (!b || kinematic_) return;
    b->activate(true);
    // The body's origin is its centre of mass, so this is the lever arm that turns an off-centre
    // push into spin.
    btVector3 rel = ToBt(p) - b->getWorldTransform().getOrigin();
    if (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange)
        b->applyImpulse(ToBt(mode == ForceMode::VelocityChange ? f * mass_ : f), rel);
    else
        b->applyForce(ToBt(mode == ForceMode::Acceleration ? f * mass_ : f), rel);
}

void Rigidbody::AddTorque(Vector3 t, ForceMode mode) {
    btRigidBody* b = internal_->body.get();
    if (!b || kinematic_) return;
    b->activate(true);
    if (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange)
        b->applyTorqueImpulse(ToBt(t));
    else
        b->applyTorque(ToBt(t));
}

void Rigidbody::AddRelativeForce(Vector3 f, ForceMode mode) { AddForce(transform()->rotation() * f, mode); }

// Writes only the transform. PushTransforms carries it over at the next step as a jump, without
// sweeping the path between and without giving the body a velocity.
void Rigidbody::MovePosition(Vector3 p) { transform()->SetPosition(p); }
void Rigidbody::MoveRotation(Quaternion q) { transform()->SetRotation(q); }
Vector3 Rigidbody::position() const { return transform()->position(); }
Quaternion Rigidbody::rotation() const { return transform()->rotation(); }
bool Rigidbody::IsSleeping() const { return internal_->body && !internal_->body->isActive(); }
void Rigidbody::WakeUp() {
    if (internal_->body) internal_->body->activate(true);
}

// ---------------------------------------------------------------------------------------------
// Queries

Transform* RaycastHit::transform() const {
    if (rigidbody) return rigidbody->transform();
    return collider ? collider->transform() : nullptr;
}

namespace {

bool Accept(Collider* c, int mask, QueryTriggerInteraction triggers) {
    if (!c) return false;
    if (c->isTrigger() && triggers == QueryTriggerInteraction::Ignore) return false;
    int layer = c->gameObject()->layer;
    // The range check comes first, because shifting by a negative count or by 32 and more is
    // undefined. Layer 3 tests the bit with value 8.
    return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0;
}

// Receives Bullet's ray hits and keeps either the nearest or all of them. Layers and triggers are
// filtered here, because Bullet's own groups know nothing of the engine's layers.
struct RayCollector : btCollisionWorld::RayResultCallback {
    btVector3 from, to;
    int mask;
    QueryTriggerInteraction triggers;
    bool all;
    std::vector<RaycastHit> hits;
    RayCollector(btVector3 f, btVector3 t, int m, QueryTriggerInteraction q, bool a)
        : from(f), to(t), mask(m), triggers(q), all(a) {
        m_flags = kRayFlags;
        m_collisionFilterGroup |= kQueryGroup;  // queries see query-only scenery too
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound, Bullet puts the child index in m_triangleIndex. For a static mesh it is
        // a real triangle number, which is why only bodies use it below.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const btCollisionObject* o = r.m_collisionObject;
        Collider* c = ColliderOf(o, o->getUserIndex() == OwnerBody ? child : -1);
        // Returning the unchanged fraction keeps the ray at its length, so a rejected collider
        // does not hide what lies behind it.
        if (!Accept(c, mask, triggers)) return m_closestHitFraction;
        RaycastHit h;
        h.collider = c;
        h.rigidbody = c->attachedRigidbody();
        // Parts of a disabled body act as static, so the hit reports no body.
        if (h.rigidbody && !h.rigidbody->internal_->registered) h.rigidbody = nullptr;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        h.normal = FromBt(n.normalized());
        btVector3 p = from.lerp(to, r.m_hitFraction);
        h.point = FromBt(p);
        h.distance = float((p - from).length());
        if (all) {
            hits.push_back(h);
            // The ray is not shortened, so farther hits still come in. A mesh crossed more than
            // once can appear several times.
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = o;
        hits.assign(1, h);
        // Shortens the ray to this hit, so Bullet goes on to report only nearer ones, and each
        // replaces the last.
        return r.m_hitFraction;
    }
};

// Shared by the Raycast forms and RaycastAll. Reconcile lets it find colliders enabled or reshaped
// since the last step, but transforms are not pushed, so an object moved since then is hit where
// it last stood. A zero direction or a distance of zero or less finds nothing.
std::vector<RaycastHit> Cast(Vector3 origin, Vector3 dir, float maxDistance, int mask, QueryTriggerInteraction q, bool all) {
    auto& im = PhysicsSystem::Get().impl();
    im.Reconcile();
    float len = glm::length(dir);
    if (len <= 0 || maxDistance <= 0) return {};
    // The default distance of 1e6 is cut to 1e5 here.
    maxDistance = std::min(maxDistance, 1e5f);
    btVector3 from = ToBt(origin), to = ToBt(origin + dir / len * maxDistance);
    RayCollector cb(from, to, mask, q, all);
    im.world.rayTest(from, to, cb);
    // Bullet reports hits in no set order, so RaycastAll needs the sort; a nearest-hit cast has
    // one entry at most.
    std::sort(cb.hits.begin(), cb.hits.end(), [](auto& a, auto& b) { return a.distance < b.distance; });
    return cb.hits;
}

}  // namespace

Vector3 Physics::gravity() { return PhysicsSystem::Get().impl().gravity; }
// Bullet stores gravity per body, so the change has to reach existing bodies as well as the world.
// Those with useGravity off are passed over.
void Physics::SetGravity(Vector3 g) {
    auto& im = PhysicsSystem::Get().impl();
    im.gravity = g;
    im.world.setGravity(ToBt(g));
    for (Rigidbody* rb : im.bodies)
        if (rb->internal_->body && rb->useGravity) rb->internal_->body->setGravity(ToBt(g));
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit, int layerMask,
                      QueryTriggerInteraction triggers) {
    auto hits = Cast(origin, direction, maxDistance, layerMask, triggers, false);
    // On a miss the caller's hit keeps its old contents.
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask) {
    RaycastHit h;
    return Raycast(origin, direction, maxDistance, h, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return Cast(origin, direction, maxDistance, layerMask, triggers, true);
}

// Tests a temporary sphere against the shapes in the world and returns each collider once, in no
// set order. As with ray casts, moves since the last step are not seen.
std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction q) {
    auto& im = PhysicsSystem::Get().impl();
    im.Reconcile();
    btSphereShape sphere(std::max(1e-3f, radius));
    // The probe is never added to the world, so it leaves no pairs behind, and it can point at a
    // sphere on the stack.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    struct Cb : btCollisionWorld::ContactResultCallback {
        std::vector<Collider*> out;
        int mask;
        QueryTriggerInteraction q;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                                 const btCollisionObjectWrapper* w1, int, int i1) override {
            const btCollisionObject* o = w1->getCollisionObject();
            int idx = i1;
            if (o->getUserIndex() == 0) {
                o = w0->getCollisionObject();
                idx = i0;
            }
            Collider* c = ColliderOf(o, o->getUserIndex() == OwnerBody ? idx : -1);
            // Only true overlap counts here, without the 0.005 allowance of Triggers. The search
            // through `out` is needed because one collider can report many contact points.
            if (cp.getDistance() <= 0.0f && Accept(c, mask, q) && std::find(out.begin(), out.end(), c) == out.end())
                out.push_back(c);
            return 0;
        }
    } cb;
    cb.mask = layerMask;
    cb.q = q;
    cb.m_collisionFilterGroup |= kQueryGroup;
    im.world.contactTest(&probe, cb);
    return cb.out;
}

void Physics::Simulate(float dt) { PhysicsSystem::Get().impl().Step(dt); }

}  // namespace engine
