/*
 * Builds a tiled navigation mesh from plain triangles with Recast and answers nearest-point and
 * path queries on it with Detour. BuildFrom filters and orients the triangles, sorts them into
 * tile jobs and lets several threads run BuildTile, where each job is written by one thread. After
 * the threads have joined, the calling thread hands the finished tiles to Detour and creates the
 * query object. A non-null query is what marks the backend as ready, and the searches need it.
 */
#include "engine/nav/NavMesh.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavBackend.h"

namespace engine {

namespace {

// BuildTile puts this bit on walkable polygons and the query filter demands it, so the two have to
// agree.
constexpr unsigned short kWalkableFlag = 1;
constexpr int kMaxQueryNodes = 65535;  // Detour's node pool is indexed by 16 bits
// Path keeps its buffers on the stack, about 16 KB for this and 12 KB for the corners, so raising
// either limit costs stack. A corridor that doesn't fit is cut short and reported as partial.
constexpr int kMaxPathPolys = 4096;
constexpr int kMaxCorners = 1024;

// Frees both meshes on every way out of BuildTile; Recast's free functions accept null.
struct PolyMeshes {
    rcPolyMesh* poly = nullptr;
    rcPolyMeshDetail* detail = nullptr;
    ~PolyMeshes() {
        rcFreePolyMesh(poly);
        rcFreePolyMeshDetail(detail);
    }
};

// Input and result of one tile. data belongs to the job until addTile takes it over. Null data
// with an empty error means the tile simply had nothing to walk on.
struct TileJob {
    int tx = 0, ty = 0;
    std::vector<int> tris;  // indices into the triangle list
    unsigned char* data = nullptr;
    int size = 0;
    std::string error;
};

// Shared by the worker threads, which only read it. verts keeps the caller's numbering, so skipped
// triangles leave their vertices behind unused.
struct Source {
    std::vector<float> verts;  // xyz
    std::vector<int> tris;     // three per triangle, each facing up
    float bmin[3], bmax[3];
};

// One tile, as Recast's pipeline wants it: rasterise, filter, compact, erode, regions,
// contours, polygons, detail, then Detour's tile blob.
void BuildTile(const Source& src, const NavMeshBuildSettings& s, const rcConfig& base, int maxPolys,
               TileJob& job) {
    if (job.tris.empty()) return;
    // Logging and timers are off, and each tile has its own context, so threads share none.
    rcContext ctx(false);
    rcConfig cfg = base;
    const float tileWorld = cfg.tileSize * cfg.cs;
    // The tile is widened by the border on all four sides, so its edges are computed with the
    // neighbours' geometry in view and match theirs. With 64 cells of 0.25 and a border of 5
    // cells, tile 1 covers 16 - 1.25 = 14.75 to 32 + 1.25 = 33.25 from the minimum.
    cfg.bmin[0] = src.bmin[0] + job.tx * tileWorld - cfg.borderSize * cfg.cs;
    cfg.bmin[1] = src.bmin[1];
    cfg.bmin[2] = src.bmin[2] + job.ty * tileWorld - cfg.borderSize * cfg.cs;
    cfg.bmax[0] = src.bmin[0] + (job.tx + 1) * tileWorld + cfg.borderSize * cfg.cs;
    cfg.bmax[1] = src.bmax[1];
    cfg.bmax[2] = src.bmin[2] + (job.ty + 1) * tileWorld + cfg.borderSize * cfg.cs;

    // Only the indices are gathered per tile; they still point into the shared vertex list.
    std::vector<int> tris;
    tris.reserve(job.tris.size() * 3);
    for (int t : job.tris)
        for (int k = 0; k < 3; ++k) tris.push_back(src.tris[t * 3 + k]);
    const int ntris = static_cast<int>(job.tris.size());
    // 0 is Recast's unwalkable area; the slope test below raises the triangles that are flat
    // enough.
    std::vector<unsigned char> areas(ntris, 0);
    const int nverts = static_cast<int>(src.verts.size() / 3);

    rcHeightfield* hf = rcAllocHeightfield();
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    PolyMeshes pm;
    // Usable at any stage, because stages not yet reached are still null and freeing null does
    // nothing.
    auto cleanup = [&] {
        rcFreeHeightField(hf);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
    };
    // Records the reason and frees the intermediates. It returns void, which lets the checks below
    // write return fail(...).
    auto fail = [&](const char* what) {
        job.error = std::string("tile ") + std::to_string(job.tx) + "," + std::to_string(job.ty) + ": " + what;
        cleanup();
    };

    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("out of memory for the heightfield");
    // Judges slope by the upward part of the normal, which is why BuildFrom turns each triangle to
    // face up first.
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, src.verts.data(), nverts, tris.data(), ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, src.verts.data(), nverts, tris.data(), areas.data(), ntris, *hf, cfg.walkableClimb))
        return fail("rasterisation failed");
    // Order matters: low obstacles an agent can step onto become walkable first, then ledges and
    // spots without headroom are taken away.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    chf = rcAllocCompactHeightfield();
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
        return fail("compaction failed");
    // The compact form replaces the heightfield, so its memory goes early; the null keeps cleanup
    // from freeing it twice.
    rcFreeHeightField(hf);
    hf = nullptr;
    // Pulls the walkable area in by the agent's radius, so a path may follow the mesh edge without
    // the body touching a wall.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("erosion failed");
    // Stays false for a partition value outside the switch, which then fails like a real error.
    bool regions = false;
    switch (s.partition) {
        case NavMeshPartition::Watershed:
            // Watershed grows its regions from the distance field, so that has to exist first; the
            // other two methods do without it.
            if (!rcBuildDistanceField(&ctx, *chf)) return fail("distance field failed");
            regions = rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
            break;
        case NavMeshPartition::Monotone:
            regions = rcBuildRegionsMonotone(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
            break;
        case NavMeshPartition::Layers:
            regions = rcBuildLayerRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea);
            break;
    }
    if (!regions) return fail("regions failed");

    cset = rcAllocContourSet();
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return fail("contours failed");
    // An empty tile is a normal result: it leaves neither data nor an error.
    if (cset->nconts == 0) return cleanup();

    pm.poly = rcAllocPolyMesh();
    if (!pm.poly || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pm.poly)) return fail("polygons failed");
    pm.detail = rcAllocPolyMeshDetail();
    if (!pm.detail ||
        !rcBuildPolyMeshDetail(&ctx, *pm.poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *pm.detail))
        return fail("detail mesh failed");
    // Not earlier: the detail mesh just sampled its heights from the compact heightfield.
    cleanup();
    hf = nullptr;
    chf = nullptr;
    cset = nullptr;

    rcPolyMesh& p = *pm.poly;
    if (p.npolys == 0) return;
    // A polygon's index must fit the bits BuildFrom left for it in a reference, so a tile above
    // that limit is dropped with an error.
    if (p.npolys > maxPolys) {
        job.error = "tile " + std::to_string(job.tx) + "," + std::to_string(job.ty) + " has " +
                    std::to_string(p.npolys) + " polygons, more than " + std::to_string(maxPolys);
        return;
    }
    // Detour stores vertex indices in 16 bits and reserves 0xffff.
    if (p.nverts >= 0xffff) {
        job.error = "tile has too many vertices";
        return;
    }
    // Other polygons get no flag, so the query filter passes over them.
    for (int i = 0; i < p.npolys; ++i) p.flags[i] = p.areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = p.verts;
    params.vertCount = p.nverts;
    params.polys = p.polys;
    params.polyAreas = p.areas;
    params.polyFlags = p.flags;
    params.polyCount = p.npolys;
    params.nvp = p.nvp;
    params.detailMeshes = pm.detail->meshes;
    params.detailVerts = pm.detail->verts;
    params.detailVertsCount = pm.detail->nverts;
    params.detailTris = pm.detail->tris;
    params.detailTriCount = pm.detail->ntris;
    // These three are in world units, unlike the cell counts of the same name in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    params.tileX = job.tx;
    params.tileY = job.ty;
    params.tileLayer = 0;
    // Recast has already taken the border off these bounds; those in cfg still include it.
    rcVcopy(params.bmin, p.bmin);
    rcVcopy(params.bmax, p.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The tree speeds up the box searches behind findNearestPoly.
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, &job.data, &job.size)) {
        job.error = "tile " + std::to_string(job.tx) + "," + std::to_string(job.ty) + ": Detour rejected the tile";
        job.data = nullptr;
    }
}

// Bits needed to number v things: 1 needs 0, 5 needs 3 and 8 still needs 3.
int Log2Ceil(unsigned v) {
    int bits = 0;
    while ((1u << bits) < v) ++bits;
    return bits;
}

Vector3 ToVec(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace

// Owns the Detour mesh and the query that works on it. Both are null until a build succeeds, and
// Reset brings them back to that state.
struct DetourBackend final : nav::Backend {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    // Half sizes of the box in which Path looks for its two ends; each successful build replaces
    // them from the settings.
    Vector3 extents{2.0f, 4.0f, 2.0f};
    int tiles = 0;
    int polys = 0;

    DetourBackend() {
        filter.setIncludeFlags(kWalkableFlag);
        filter.setExcludeFlags(0);
    }
    ~DetourBackend() override { Reset(); }
    // The query points into the mesh, so it goes first. Freeing null is harmless, so this also
    // serves the destructor, a fresh build and a half-finished one.
    void Reset() override {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        query = nullptr;
        mesh = nullptr;
        tiles = polys = 0;
    }

    bool Build(std::span<const Vector3> vertices, std::span<const int> indices, const NavMeshBuildSettings& s,
               std::string* error) override {
        return BuildFrom(vertices, indices, s, error);
    }
    bool Build(std::span<const Vector3> vertices, std::span<const std::uint32_t> indices, const NavMeshBuildSettings& s,
               std::string* error) override {
        return BuildFrom(vertices, indices, s, error);
    }
    bool Ready() const override { return query != nullptr; }
    int Tiles() const override { return tiles; }
    int Polygons() const override { return polys; }
    bool NearestPoint(Vector3 p, float r, Vector3& at) const override;
    bool Path(Vector3 from, Vector3 to, NavMeshPath& path) const override;

    // Virtual functions can't be templates, so the two Build overloads forward their index type to
    // this one.
    template <class Index>
    bool BuildFrom(std::span<const Vector3> vertices, std::span<const Index> indices, const NavMeshBuildSettings& s,
                   std::string* error);
    // Needs a built mesh, as query is used unchecked. When it returns 0, nearest may hold nothing
    // useful.
    dtPolyRef Nearest(Vector3 p, Vector3 halfExtents, float* nearest) const {
        dtPolyRef ref = 0;
        const float c[3] = {p.x, p.y, p.z};
        const float e[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
        // Success with a zero ref means nothing was in the box.
        if (dtStatusFailed(query->findNearestPoly(c, e, &filter, &ref, nearest))) return 0;
        return ref;
    }
};

template <class Index>
bool DetourBackend::BuildFrom(std::span<const Vector3> vertices, std::span<const Index> indices,
                              const NavMeshBuildSettings& s, std::string* error) {
    // The old mesh goes before the settings are checked, so a failed build leaves no mesh at all.
    Reset();
    // The error pointer may be null. Reset also frees whatever the build had set up so far.
    auto failWith = [&](const std::string& why) {
        if (error) *error = why;
        Reset();
        return false;
    };
    if (s.cellSize <= 0 || s.cellHeight <= 0 || s.tileSize < 16) return failWith("bad build settings");

    Source src;
    src.verts.reserve(vertices.size() * 3);
    for (const Vector3& v : vertices) {
        src.verts.push_back(v.x);
        src.verts.push_back(v.y);
        src.verts.push_back(v.z);
    }
    // Orient each triangle upwards: source meshes may be wound either way.
    src.tris.reserve(indices.size());
    const size_t nv = vertices.size();
    // Leftover indices that don't make a full triple are ignored.
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        // Widened so that one test catches both negative ints and unsigned values beyond the
        // vertex count.
        long long a = static_cast<long long>(indices[t]), b = static_cast<long long>(indices[t + 1]),
                  c = static_cast<long long>(indices[t + 2]);
        // A bad triangle is skipped, not fatal; the build fails only when none are left.
        if (a < 0 || b < 0 || c < 0 || a >= (long long)nv || b >= (long long)nv || c >= (long long)nv) continue;
        const Vector3 &va = vertices[a], &vb = vertices[b], &vc = vertices[c];
        // One NaN or infinity spoils the whole sum, so a single test covers nine coordinates.
        if (!std::isfinite(va.x + va.y + va.z + vb.x + vb.y + vb.z + vc.x + vc.y + vc.z)) continue;
        const Vector3 e0 = vb - va, e1 = vc - va;
        const float ny = e0.z * e1.x - e0.x * e1.z;  // Recast's normal: e0 x e1
        // Swapping two corners flips the normal. For (0,0,0), (1,0,0), (0,0,1), ny is 0 - 1 = -1,
        // so the last two trade places and it becomes 1.
        if (ny < 0) std::swap(b, c);
        src.tris.push_back(static_cast<int>(a));
        src.tris.push_back(static_cast<int>(b));
        src.tris.push_back(static_cast<int>(c));
    }
    const int ntris = static_cast<int>(src.tris.size() / 3);
    if (ntris == 0) return failWith("no triangles to build from");

    // Bounds of the triangles actually used.
    for (int k = 0; k < 3; ++k) {
        src.bmin[k] = std::numeric_limits<float>::max();
        src.bmax[k] = std::numeric_limits<float>::lowest();
    }
    for (int i : src.tris)
        for (int k = 0; k < 3; ++k) {
            src.bmin[k] = std::min(src.bmin[k], src.verts[i * 3 + k]);
            src.bmax[k] = std::max(src.bmax[k], src.verts[i * 3 + k]);
        }
    src.bmax[1] += s.agentHeight;  // room above the surface for the walkable height test

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so rounding never lets an agent through
    // where it doesn't fit. With cells of 0.2, a height of 1.9 is 10 cells, a climb of 0.5 is 2
    // and a radius of 0.5 is 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = s.maxSimplificationError;
    cfg.minRegionArea = s.minRegionArea;
    cfg.mergeRegionArea = s.mergeRegionArea;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    // Wider than the erosion radius, so what erosion eats at the cut edge stays within the border.
    cfg.borderSize = cfg.walkableRadius + 3;
    // Below 0.9 cells, sampling is switched off with 0. Both detail values turn from cell counts
    // into world units here.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : cfg.cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;

    int gw = 0, gh = 0;
    rcCalcGridSize(src.bmin, src.bmax, cfg.cs, &gw, &gh);
    gw = std::max(gw, 1);  // a wall seen edge-on is zero cells deep
    gh = std::max(gh, 1);
    // Poly refs are 32 bits with at least 10 for the salt: tiles and polygons share 22.
    int tileSize = s.tileSize, tw = 0, th = 0, tileBits = 0;
    // Doubles the tile size until the tile count fits 14 bits, which leaves at least 8 for
    // polygons. A 10000 x 10000 grid with tiles of 64 has 157 x 157 = 24649 tiles, 15 bits; at 128
    // it has 79 x 79 = 6241, 13 bits, leaving 9 bits or 512 polygons a tile.
    for (;;) {
        tw = (gw + tileSize - 1) / tileSize;
        th = (gh + tileSize - 1) / tileSize;
        tileBits = Log2Ceil(static_cast<unsigned>(tw * th));
        if (tileBits <= 14) break;
        tileSize *= 2;
    }
    const int polyBits = 22 - tileBits;
    cfg.tileSize = tileSize;
    cfg.width = tileSize + cfg.borderSize * 2;
    cfg.height = tileSize + cfg.borderSize * 2;

    // Bucket the triangles by the tiles (with border) their footprint touches.
    std::vector<TileJob> jobs(static_cast<size_t>(tw) * th);
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            jobs[y * tw + x].tx = x;
            jobs[y * tw + x].ty = y;
        }
    const float tileWorld = tileSize * cfg.cs, border = cfg.borderSize * cfg.cs;
    for (int t = 0; t < ntris; ++t) {
        float lo[2] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
        float hi[2] = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
        for (int k = 0; k < 3; ++k) {
            // The footprint lies in x and z; y is height and plays no part in the tiling.
            const float* v = &src.verts[src.tris[t * 3 + k] * 3];
            lo[0] = std::min(lo[0], v[0]), hi[0] = std::max(hi[0], v[0]);
            lo[1] = std::min(lo[1], v[2]), hi[1] = std::max(hi[1], v[2]);
        }
        // The border widens the range, so a triangle near a seam lands in both tiles. With tiles
        // of 16 and a border of 1.25, x from 15 to 15.5 gives floor(0.86) = 0 and floor(1.05) = 1.
        // The clamp holds the outer edges inside the grid.
        const int x0 = std::clamp(static_cast<int>(std::floor((lo[0] - src.bmin[0] - border) / tileWorld)), 0, tw - 1);
        const int x1 = std::clamp(static_cast<int>(std::floor((hi[0] - src.bmin[0] + border) / tileWorld)), 0, tw - 1);
        const int y0 = std::clamp(static_cast<int>(std::floor((lo[1] - src.bmin[2] - border) / tileWorld)), 0, th - 1);
        const int y1 = std::clamp(static_cast<int>(std::floor((hi[1] - src.bmin[2] + border) / tileWorld)), 0, th - 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) jobs[y * tw + x].tris.push_back(t);
    }

    // Tiles are independent until they are stitched together by addTile.
    std::atomic<size_t> next{0};
    // The atomic counter hands each index to one worker, and a worker writes only to that job, so
    // no lock is needed.
    auto worker = [&] {
        for (size_t i; (i = next.fetch_add(1)) < jobs.size();) BuildTile(src, s, cfg, 1 << polyBits, jobs[i]);
    };
    // A tile in progress holds its heightfield (a span pointer per cell) and then its compact
    // form, about 12 bytes a cell; big tiles on many threads at once were most of a scene's
    // peak memory, so the thread count keeps them under a budget.
    constexpr size_t kTileMemoryBudget = size_t(40) << 20;
    // Tiles of 1024 with a border of 6 are 1036 cells wide, about 12.9 MB each, so the budget
    // allows 3 threads.
    const size_t perTile = size_t(cfg.width) * size_t(cfg.height) * 12;
    const unsigned byMemory = unsigned(std::max<size_t>(1, kTileMemoryBudget / std::max<size_t>(perTile, 1)));
    // hardware_concurrency may return 0 when it can't tell; the clamp still gives one thread.
    const unsigned threads = std::clamp<unsigned>(std::min(std::thread::hardware_concurrency(), byMemory), 1, 8);
    std::vector<std::thread> pool;
    const size_t busy = std::count_if(jobs.begin(), jobs.end(), [](auto& j) { return !j.tris.empty(); });
    // Starts at 1 because the calling thread works too, and never starts more threads than there
    // are tiles with triangles.
    for (unsigned i = 1; i < std::min<size_t>(threads, busy); ++i) pool.emplace_back(worker);
    worker();
    // The jobs may be read only after this, when the workers have finished writing.
    for (auto& t : pool) t.join();

    mesh = dtAllocNavMesh();
    dtNavMeshParams params{};
    // Tile 0,0 starts at the bounds' minimum, the same origin BuildTile measures from.
    rcVcopy(params.orig, src.bmin);
    params.tileWidth = tileWorld;
    params.tileHeight = tileWorld;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polyBits;
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        // No tile has been handed over yet, so the blobs are still ours to free.
        for (auto& j : jobs) dtFree(j.data);
        return failWith("Detour could not set up the mesh");
    }
    std::string firstError;
    for (auto& j : jobs) {
        if (!j.error.empty() && firstError.empty()) firstError = j.error;
        if (!j.data) continue;
        // With DT_TILE_FREE_DATA the mesh owns the blob, but only if the call succeeds; after a
        // failure it is freed here.
        if (dtStatusFailed(mesh->addTile(j.data, j.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(j.data);
            continue;
        }
        ++tiles;
        // Still readable, because the mesh keeps this very buffer and not a copy.
        polys += reinterpret_cast<const dtMeshHeader*>(j.data)->polyCount;
    }
    if (!firstError.empty()) Debug::LogWarning("NavMesh: " + firstError);
    // Failed tiles leave holes and a warning; the build as a whole fails only when no tile got in.
    if (tiles == 0) return failWith(firstError.empty() ? "nothing walkable in the source triangles" : firstError);

    query = dtAllocNavMeshQuery();
    if (!query || dtStatusFailed(query->init(mesh, kMaxQueryNodes))) return failWith("Detour query set-up failed");
    extents = s.queryExtents;
    // Detour's A* scales its distance heuristic by 1; cheaper steps make it greedier.
    filter.setAreaCost(RC_WALKABLE_AREA, 1.0f / std::max(1.0f, s.pathSearchWeight));
    return true;
}

// Detour searches a box; NavMeshData keeps only an answer within the sphere.
bool DetourBackend::NearestPoint(Vector3 p, float r, Vector3& at) const {
    float nearest[3];
    // The cap keeps the search box to a workable size for a huge r. On false, at is left alone.
    if (!Nearest(p, Vector3(std::min(r, 1e6f)), nearest)) return false;
    at = ToVec(nearest);
    return true;
}

bool DetourBackend::Path(Vector3 from, Vector3 to, NavMeshPath& path) const {
    const DetourBackend& m = *this;
    float start[3], end[3];
    // Both ends are snapped onto the mesh first; if either has no polygon within the box, there is
    // no path.
    const dtPolyRef startRef = m.Nearest(from, m.extents, start);
    const dtPolyRef endRef = m.Nearest(to, m.extents, end);
    if (!startRef || !endRef) return false;

    // Hides the member polys, which is the mesh's polygon count.
    dtPolyRef polys[kMaxPathPolys];
    int npolys = 0;
    const dtStatus st = m.query->findPath(startRef, endRef, start, end, &m.filter, polys, &npolys, kMaxPathPolys);
    if (dtStatusFailed(st) || npolys == 0) return false;
    // The search may stop early, with the goal cut off or its nodes used up; it then returns the
    // way to the polygon that came closest.
    const bool partial = polys[npolys - 1] != endRef || (st & DT_PARTIAL_RESULT);
    if (polys[npolys - 1] != endRef) {
        // Head for the point of the last reached polygon nearest to the goal.
        float clamped[3];
        if (dtStatusSucceed(m.query->closestPointOnPoly(polys[npolys - 1], end, clamped, nullptr)))
            rcVcopy(end, clamped);
    }

    float corners[kMaxCorners * 3];
    int ncorners = 0;
    // Pulls the polygon corridor tight into corner points, with start and end included.
    if (dtStatusFailed(m.query->findStraightPath(start, end, polys, npolys, corners, nullptr, nullptr, &ncorners,
                                                 kMaxCorners)) ||
        ncorners == 0)
        return false;
    path.corners.reserve(ncorners);
    // Appends, so the corners must be empty on entry, or an old path would stay in front.
    for (int i = 0; i < ncorners; ++i) path.corners.push_back(ToVec(&corners[i * 3]));
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

// Qualified because it is declared in engine::nav but defined here from the enclosing namespace.
std::unique_ptr<nav::Backend> nav::MakeBackend() { return std::make_unique<DetourBackend>(); }

}  // namespace engine
