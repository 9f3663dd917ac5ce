#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class Rigidbody;
struct PhysicsShape;  // owned by the physics backend

// Base of the collision shapes. Without a Rigidbody above it, a collider is a static part of
// the world (moved only when its transform is moved). A trigger reports overlaps instead of
// pushing: OnTriggerEnter / Stay / Exit go to the components of both objects.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool t);
    float friction = 0.6f;
    float bounciness = 0.0f;

    // The body this collider is part of: the nearest Rigidbody on this object or above.
    Rigidbody* attachedRigidbody() const;

    // World-space bounding box of the shape (as last placed by the physics step).
    void GetBounds(Vector3& min, Vector3& max) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Backend bookkeeping.
    struct Internal;
    std::unique_ptr<Internal> internal_;

protected:
    // Called when the shape's numbers changed, so the backend rebuilds it.
    void ShapeChanged();

private:
    bool isTrigger_ = false;
};

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(Vector3 center, Vector3 size) : center_(center), size_(size) {}
    Vector3 center() const { return center_; }
    Vector3 size() const { return size_; }
    void SetCenter(Vector3 c) { center_ = c; ShapeChanged(); }
    void SetSize(Vector3 s) { size_ = s; ShapeChanged(); }

private:
    Vector3 center_{0.0f};
    Vector3 size_{1.0f};
};

class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    SphereCollider(Vector3 center, float radius) : center_(center), radius_(radius) {}
    Vector3 center() const { return center_; }
    float radius() const { return radius_; }
    void SetCenter(Vector3 c) { center_ = c; ShapeChanged(); }
    void SetRadius(float r) { radius_ = r; ShapeChanged(); }

private:
    Vector3 center_{0.0f};
    float radius_ = 0.5f;
};

// Triangles in the object's local space. On a moving body it counts as its bounding box
// (Bullet has no moving concave meshes); as a static or trigger collider it is exact.
class MeshCollider : public Collider {
public:
    void SetTriangles(std::vector<Vector3> vertices, std::vector<int> indices);
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }

private:
    std::vector<Vector3> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
