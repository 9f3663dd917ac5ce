// NavMeshData over whichever backend the build links: the checks on what goes in and comes out
// are the same for both.
#include <cmath>

#include "engine/nav/NavBackend.h"
#include "engine/nav/NavMesh.h"

namespace engine {

NavMeshData::NavMeshData() : impl_(nav::MakeBackend()) {}
NavMeshData::~NavMeshData() = default;
// Moving from an object leaves its impl_ null, so the other members test the pointer before using
// it.
NavMeshData::NavMeshData(NavMeshData&&) noexcept = default;
NavMeshData& NavMeshData::operator=(NavMeshData&&) noexcept = default;

bool NavMeshData::Build(std::span<const Vector3> vertices, std::span<const int> indices,
                        const NavMeshBuildSettings& settings, std::string* error) {
    // A moved-from object has no backend, so it gets a new one here and can be built again.
    if (!impl_) impl_ = nav::MakeBackend();
    return impl_->Build(vertices, indices, settings, error);
}

bool NavMeshData::Build(std::span<const Vector3> vertices, std::span<const std::uint32_t> indices,
                        const NavMeshBuildSettings& settings, std::string* error) {
    if (!impl_) impl_ = nav::MakeBackend();
    return impl_->Build(vertices, indices, settings, error);
}

void NavMeshData::Clear() {
    if (impl_) impl_->Reset();
}

// The queries below call this first, which also guards their use of impl_.
bool NavMeshData::empty() const { return !impl_ || !impl_->Ready(); }
int NavMeshData::tileCount() const { return impl_ ? impl_->Tiles() : 0; }
int NavMeshData::polygonCount() const { return impl_ ? impl_->Polygons() : 0; }

bool NavMeshData::SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit) const {
    hit = NavMeshHit{};
    // The negated comparison also rejects a NaN distance, while zero passes. One NaN or infinite
    // coordinate makes the sum non-finite.
    if (empty() || !(maxDistance >= 0) || !std::isfinite(point.x + point.y + point.z)) return false;
    Vector3 at;
    if (!impl_->NearestPoint(point, maxDistance, at)) return false;
    const float d = Distance(at, point);
    // The grid backend limits height and horizontal reach separately: with maxDistance 5, a point
    // 4 across and 4 up gets through, but lies about 5.66 away.
    if (d > maxDistance) return false;
    hit.position = at;
    hit.distance = d;
    hit.hit = true;
    return true;
}

bool NavMeshData::CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) const {
    // The grid backend appends corners, so a reused path must start empty.
    path.ClearCorners();
    if (empty() || !std::isfinite(from.x + from.y + from.z + to.x + to.y + to.z)) return false;
    return impl_->Path(from, to, path);
}

}  // namespace engine
