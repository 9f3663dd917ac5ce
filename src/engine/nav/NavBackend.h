#pragma once
// What a navigation backend supplies behind NavMeshData: the build, the nearest point and the
// path search. NavMeshData checks the inputs and the results around it; a build links exactly
// one backend (Recast/Detour on the desktop, the grid in the browser).
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/nav/NavMesh.h"

namespace engine::nav {

class Backend {
public:
    virtual ~Backend() = default;

    // Replaces the mesh; false, with the reason in error, when nothing walkable came out of it.
    virtual bool Build(std::span<const Vector3> vertices, std::span<const int> indices, const NavMeshBuildSettings& s,
                       std::string* error) = 0;
    virtual bool Build(std::span<const Vector3> vertices, std::span<const std::uint32_t> indices,
                       const NavMeshBuildSettings& s, std::string* error) = 0;
    virtual void Reset() = 0;
    virtual bool Ready() const = 0;
    virtual int Tiles() const = 0;
    virtual int Polygons() const = 0;

    // The point on the mesh nearest to p searched about r around it (finite, r >= 0); the caller
    // checks the distance.
    virtual bool NearestPoint(Vector3 p, float r, Vector3& at) const = 0;
    // Corners from the point nearest to `from` to the one nearest to `to`, as
    // NavMeshData::CalculatePath promises; both finite, the mesh ready, the path cleared.
    virtual bool Path(Vector3 from, Vector3 to, NavMeshPath& path) const = 0;
};

// The backend this build links.
std::unique_ptr<Backend> MakeBackend();

}  // namespace engine::nav
