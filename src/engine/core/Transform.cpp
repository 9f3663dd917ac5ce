/*
 * Works out world position, rotation and scale by walking the parent links, and edits the
 * hierarchy those links form. Local values are plain fields that can be written directly, so a
 * cached world value is reused only while its stamp still matches chainStamp(), which compares the
 * locals with the copy seen last. Setters for world values convert into the parent's space and
 * store only locals. A transform without a parent stands in its scene's roots_ instead of a
 * children_ list, so reparenting and sibling changes edit one list or the other.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Matrix4 Transform::localMatrix() const {
    Matrix4 m = glm::translate(Matrix4(1.0f), localPosition);
    m *= glm::mat4_cast(localRotation);
    // The product is translate * rotate * scale, so a point is scaled first and moved last: with
    // scale 2, no rotation and position (5,0,0), (1,0,0) becomes (7,0,0).
    m = glm::scale(m, localScale);
    return m;
}

namespace {
// One counter serves all transforms, so a new parent can never show the stamp of the old one by
// chance.
std::uint64_t g_lastStamp = 0;
std::uint64_t g_pass = 0;  // the read-only pass open now; 0 none
std::uint64_t g_lastPass = 0;

template <class T> bool Same(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }
}  // namespace

Transform::ReadOnlyPass::ReadOnlyPass() { g_pass = ++g_lastPass; }
Transform::ReadOnlyPass::~ReadOnlyPass() { g_pass = 0; }

std::uint64_t Transform::chainStamp() const {
    // Outside a pass g_pass is 0 and so may checkedInPass_ be; the first test keeps that match
    // from skipping the comparison.
    if (g_pass && checkedInPass_ == g_pass) return stamp_;
    checkedInPass_ = g_pass;
    // Parents are settled first so that a change above reaches this one: root has stamp 1 and
    // child 2; the root moves and takes 3, the child sees 3 instead of 1 and takes 4.
    std::uint64_t above = parent_ ? parent_->chainStamp() : 0;
    // Bitwise: a value that compares equal but is not (0 and -0) could still change a result.
    if (stamp_ == 0 || above != seen_.parentStamp || parent_ != seen_.parent || !Same(localPosition, seen_.position) ||
        !Same(localRotation, seen_.rotation) || !Same(localScale, seen_.scale)) {
        seen_ = {localPosition, localRotation, localScale, parent_, above};
        stamp_ = ++g_lastStamp;
    }
    return stamp_;
}

Matrix4 Transform::localToWorldMatrix() const {
    std::uint64_t stamp = chainStamp();
    // chainStamp never returns 0, so a matrixStamp_ still at 0 forces the first computation.
    if (matrixStamp_ == stamp) return world_;
    Matrix4 m = localMatrix();
    for (const Transform* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
    world_ = m;
    matrixStamp_ = stamp;
    return m;
}

Matrix4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::position() const {
    if (!parent_) return localPosition;
    return Vector3(parent_->localToWorldMatrix() * Vector4(localPosition, 1.0f));
}

void Transform::SetPosition(const Vector3& p) {
    localPosition = parent_ ? Vector3(parent_->worldToLocalMatrix() * Vector4(p, 1.0f)) : p;
}

Quaternion Transform::rotation() const {
    if (!parent_) return localRotation;
    std::uint64_t stamp = chainStamp();
    if (rotationStamp_ == stamp) return worldRotation_;
    Quaternion q = localRotation;
    // Composed from the rotations alone, not taken out of the matrix, so scale in the chain cannot
    // distort it.
    for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation * q;
    worldRotation_ = q;
    rotationStamp_ = stamp;
    return q;
}

void Transform::SetRotation(const Quaternion& q) {
    localRotation = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q;
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale;
    // Multiplied axis by axis without regard to rotation, so under a turned, unevenly scaled chain
    // this is only an approximation.
    for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale;
    return s;
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1.0f)); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const { return Vector3(worldToLocalMatrix() * Vector4(p, 1.0f)); }

void Transform::Translate(const Vector3& d, bool worldSpace) {
    // A local d is turned by the rotation but not scaled, so its length is in world units either
    // way.
    SetPosition(position() + (worldSpace ? d : rotation() * d));
}

void Transform::Rotate(const Vector3& e, bool worldSpace) {
    Quaternion q = Euler(e);
    if (worldSpace) SetRotation(glm::normalize(q * rotation()));
    else localRotation = glm::normalize(localRotation * q);
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = AngleAxis(degrees, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(glm::normalize(q * rotation()));
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 d = target - position();
    if (glm::length(d) > 1e-6f) SetRotation(LookRotation(d, worldUp));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    if (p == parent_ || p == this) return;
    if (p && p->IsChildOf(this)) return;  // would make a loop
    // The world pose must be read before parent_ changes, since it is computed through that link.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Scene* scene = owner_.scene();
    if (parent_) {
        auto& c = parent_->children_;
        c.erase(std::remove(c.begin(), c.end(), this), c.end());
    } else if (scene) {
        auto& r = scene->roots_;
        r.erase(std::remove(r.begin(), r.end(), &owner_), r.end());
    }
    parent_ = p;
    if (p) p->children_.push_back(this);
    else if (scene) scene->roots_.push_back(&owner_);
    // Only position and rotation are restored; localScale stays, so the world size may change with
    // the new parent.
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
    }
    owner_.OnParentChanged();
}

// An empty path gives this transform itself. Among children of the same name the first is taken,
// and the search does not go back to try the next.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->owner_.name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    const auto* list = parent_ ? &parent_->children_ : nullptr;
    if (list) return int(std::find(list->begin(), list->end(), this) - list->begin());
    if (Scene* s = owner_.scene()) {
        auto& r = s->roots_;
        return int(std::find(r.begin(), r.end(), &owner_) - r.begin());
    }
    return 0;
}

void Transform::SetSiblingIndex(int i) {
    if (parent_) {
        auto& c = parent_->children_;
        c.erase(std::remove(c.begin(), c.end(), this), c.end());
        // The clamp sees the list without this transform: of 3 siblings 2 remain, so index 2 or
        // more means last.
        c.insert(c.begin() + std::clamp(i, 0, int(c.size())), this);
    } else if (Scene* s = owner_.scene()) {
        auto& r = s->roots_;
        r.erase(std::remove(r.begin(), r.end(), &owner_), r.end());
        r.insert(r.begin() + std::clamp(i, 0, int(r.size())), &owner_);
    }
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

}  // namespace engine
