// Navigation without Recast/Detour: the walkable triangles are laid on a grid of cells (one or
// more surfaces a cell, by height), cells near an open edge are dropped by the agent's radius,
// paths are searched cell by cell with A* and pulled straight where a line stays on connected
// cells. A long route is first found over the storage blocks (which blocks join which), and the
// cell search then keeps to that corridor, so it does not flood every equally short way through
// a grid of streets. Used where Recast/Detour cannot be built (the browser build); same interface
// and behaviour as the desktop's mesh.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/nav/NavBackend.h"
#include "engine/nav/NavMesh.h"

namespace engine {
namespace {

constexpr int kBlock = 32;                 // cells a side of a storage block
constexpr int kMaxExpanded = 400000;       // a search gives up (partial) past this many cells
constexpr float kNoCost = std::numeric_limits<float>::infinity();

struct Span {
    float y;
    int next;  // next span in the same cell, or -1
    int cx, cz;
};

}  // namespace

struct GridBackend final : nav::Backend {
    NavMeshBuildSettings s;
    float cell = 0.5f;
    float minX = 0, minZ = 0;
    int width = 0, height = 0;  // cells
    int blocksX = 0, blocksZ = 0;
    std::vector<int> blockOf;                 // block index per block position, -1 when empty
    std::vector<std::array<int, kBlock * kBlock>> heads;  // first span per cell of a block
    std::vector<Span> spans;
    bool built = false;
    // Search state, kept between queries so that a query only clears what it touched.
    mutable std::vector<float> cost;
    mutable std::vector<int> parent;
    mutable std::vector<int> touched;
    // Per block position: which of its four sides (+x, -x, +z, -z) a step crosses into the next
    // block, and the coarse search's state; `inCorridor` holds the query's stamp for the blocks
    // the cell search may enter.
    std::vector<std::uint8_t> links;
    mutable std::vector<float> blockCost;
    mutable std::vector<int> blockParent;
    mutable std::vector<int> blockTouched;
    mutable std::vector<std::uint32_t> inCorridor;
    mutable std::uint32_t stamp = 0;

    void Reset() override { *this = GridBackend{}; }
    bool Build(std::span<const Vector3> vertices, std::span<const int> indices, const NavMeshBuildSettings& settings,
               std::string* error) override {
        return BuildFrom(vertices, indices, settings, error);
    }
    bool Build(std::span<const Vector3> vertices, std::span<const std::uint32_t> indices,
               const NavMeshBuildSettings& settings, std::string* error) override {
        return BuildFrom(vertices, indices, settings, error);
    }
    bool Ready() const override { return built; }
    // A storage block stands for a tile; a cell's surface for a polygon.
    int Tiles() const override { return int(heads.size()); }
    int Polygons() const override { return int(spans.size()); }
    bool NearestPoint(Vector3 p, float r, Vector3& at) const override { return Nearest(p, r, r, at) >= 0; }
    bool Path(Vector3 from, Vector3 to, NavMeshPath& path) const override;

    int Head(int cx, int cz) const {
        if (cx < 0 || cz < 0 || cx >= width || cz >= height) return -1;
        const int b = blockOf[size_t(cz / kBlock) * blocksX + cx / kBlock];
        return b < 0 ? -1 : heads[size_t(b)][size_t((cz % kBlock) * kBlock + cx % kBlock)];
    }
    int& HeadRef(int cx, int cz) {
        int& b = blockOf[size_t(cz / kBlock) * blocksX + cx / kBlock];
        if (b < 0) {
            b = int(heads.size());
            heads.emplace_back();
            heads.back().fill(-1);
        }
        return heads[size_t(b)][size_t((cz % kBlock) * kBlock + cx % kBlock)];
    }
    // The span in cell (cx, cz) that one at height y can step onto, or -1.
    int Near(int cx, int cz, float y) const {
        int best = -1;
        float bestDy = s.agentMaxClimb;
        for (int i = Head(cx, cz); i >= 0; i = spans[size_t(i)].next) {
            const float dy = std::abs(spans[size_t(i)].y - y);
            if (dy <= bestDy) {
                bestDy = dy;
                best = i;
            }
        }
        return best;
    }
    Vector3 Centre(int i) const {
        const Span& p = spans[size_t(i)];
        return {minX + (p.cx + 0.5f) * cell, p.y, minZ + (p.cz + 0.5f) * cell};
    }
    // Nearest point of a span's cell to p, and the span, within `radius` across and `up` in height.
    int Nearest(Vector3 p, float radius, float up, Vector3& at) const {
        const int cx = int(std::floor((p.x - minX) / cell)), cz = int(std::floor((p.z - minZ) / cell));
        const int reach = int(std::ceil(std::min(radius, 1e5f) / cell)) + 1;
        int best = -1;
        float bestD = std::numeric_limits<float>::max();
        for (int ring = 0; ring <= reach; ++ring) {
            // Cells of this ring are at least (ring - 1) cells away across.
            if (best >= 0 && (ring - 1) * cell > bestD) break;
            for (int z = cz - ring; z <= cz + ring; ++z)
                for (int x = cx - ring; x <= cx + ring; ++x) {
                    if (std::max(std::abs(x - cx), std::abs(z - cz)) != ring) continue;
                    if (z < 0 || x < 0 || z >= height || x >= width) continue;
                    for (int i = Head(x, z); i >= 0; i = spans[size_t(i)].next) {
                        const float y = spans[size_t(i)].y;
                        if (std::abs(y - p.y) > up) continue;
                        const Vector3 q(std::clamp(p.x, minX + x * cell, minX + (x + 1) * cell), y,
                                        std::clamp(p.z, minZ + z * cell, minZ + (z + 1) * cell));
                        const float d = Distance(q, p);
                        if (d < bestD) {
                            bestD = d;
                            best = i;
                            at = q;
                        }
                    }
                }
        }
        return best;
    }
    // Walks the straight line from span a to span b: true when every cell on it has a span that
    // the previous one steps onto.
    bool Straight(int a, int b) const {
        const Vector3 pa = Centre(a), pb = Centre(b);
        const float len = std::hypot(pb.x - pa.x, pb.z - pa.z);
        const int steps = std::max(1, int(std::ceil(len / (cell * 0.35f))));
        int at = a;
        for (int k = 1; k <= steps; ++k) {
            const float t = float(k) / float(steps);
            const int x = int(std::floor((pa.x + (pb.x - pa.x) * t - minX) / cell));
            const int z = int(std::floor((pa.z + (pb.z - pa.z) * t - minZ) / cell));
            const Span& cur = spans[size_t(at)];
            if (x == cur.cx && z == cur.cz) continue;
            // A diagonal step must not cut a corner.
            if (x != cur.cx && z != cur.cz && (Near(x, cur.cz, cur.y) < 0 || Near(cur.cx, z, cur.y) < 0)) return false;
            const int n = Near(x, z, cur.y);
            if (n < 0) return false;
            at = n;
        }
        return at == b || Distance(Centre(at), pb) < cell;
    }

    int BlockAt(int i) const {
        const Span& p = spans[size_t(i)];
        return (p.cz / kBlock) * blocksX + p.cx / kBlock;
    }
    void Link();
    bool Corridor(int from, int to, std::vector<int>& turns) const;
    bool Search(int a, int b, int goalBlock, bool corridor, int& best) const;
    // From a cell centre to the nearest point of a block position's square, across.
    float ToBlock(Vector3 p, int k) const {
        const float x0 = minX + float(k % blocksX * kBlock) * cell, z0 = minZ + float(k / blocksX * kBlock) * cell;
        const float span = float(kBlock) * cell;
        return std::hypot(p.x - std::clamp(p.x, x0, x0 + span), p.z - std::clamp(p.z, z0, z0 + span));
    }

    template <class Index>
    bool BuildFrom(std::span<const Vector3> vertices, std::span<const Index> indices,
                   const NavMeshBuildSettings& settings, std::string* error);
};

template <class Index>
bool GridBackend::BuildFrom(std::span<const Vector3> vertices, std::span<const Index> indices,
                            const NavMeshBuildSettings& settings, std::string* error) {
    Reset();
    s = settings;
    cell = std::max(settings.cellSize, 0.05f);
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        Reset();
        return false;
    };
    const float minUp = std::cos(glm::radians(std::clamp(settings.agentMaxSlope, 0.0f, 89.0f)));
    std::vector<size_t> walkable;
    Vector3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        bool inRange = true;
        for (int k = 0; k < 3; ++k)
            if (std::cmp_less(indices[t + k], 0) || size_t(indices[t + k]) >= vertices.size()) inRange = false;
        if (!inRange) continue;
        const Vector3 a = vertices[size_t(indices[t])], b = vertices[size_t(indices[t + 1])],
                      c = vertices[size_t(indices[t + 2])];
        const Vector3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        if (!(len > 1e-9f) || std::abs(n.y) / len < minUp) continue;  // walls and slivers
        walkable.push_back(t);
        for (const Vector3& v : {a, b, c}) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
    }
    if (walkable.empty()) return fail("no walkable triangles in " + std::to_string(indices.size() / 3));
    minX = lo.x - cell;
    minZ = lo.z - cell;
    width = int(std::ceil((hi.x - minX) / cell)) + 2;
    height = int(std::ceil((hi.z - minZ) / cell)) + 2;
    blocksX = (width + kBlock - 1) / kBlock;
    blocksZ = (height + kBlock - 1) / kBlock;
    blockOf.assign(size_t(blocksX) * blocksZ, -1);

    // A cell takes each triangle whose projection covers its centre; surfaces closer in height
    // than a step are one.
    const float merge = std::max(settings.cellHeight * 2.0f, 0.05f);
    for (size_t t : walkable) {
        const Vector3 a = vertices[size_t(indices[t])], b = vertices[size_t(indices[t + 1])],
                      c = vertices[size_t(indices[t + 2])];
        const float area = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
        const int x0 = int(std::floor((std::min({a.x, b.x, c.x}) - minX) / cell));
        const int x1 = int(std::floor((std::max({a.x, b.x, c.x}) - minX) / cell));
        const int z0 = int(std::floor((std::min({a.z, b.z, c.z}) - minZ) / cell));
        const int z1 = int(std::floor((std::max({a.z, b.z, c.z}) - minZ) / cell));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                const float px = minX + (x + 0.5f) * cell, pz = minZ + (z + 0.5f) * cell;
                const float w0 = ((b.x - px) * (c.z - pz) - (c.x - px) * (b.z - pz)) / area;
                const float w1 = ((c.x - px) * (a.z - pz) - (a.x - px) * (c.z - pz)) / area;
                const float w2 = 1.0f - w0 - w1;
                constexpr float eps = -1e-4f;
                if (w0 < eps || w1 < eps || w2 < eps) continue;
                const float y = w0 * a.y + w1 * b.y + w2 * c.y;
                int& head = HeadRef(x, z);
                bool merged = false;
                for (int i = head; i >= 0; i = spans[size_t(i)].next)
                    if (std::abs(spans[size_t(i)].y - y) <= merge) {
                        spans[size_t(i)].y = std::max(spans[size_t(i)].y, y);
                        merged = true;
                        break;
                    }
                if (merged) continue;
                spans.push_back({y, head, x, z});
                head = int(spans.size()) - 1;
            }
    }

    // Distance (in cells) from each span to the nearest open edge, by a chamfer sweep from the
    // edge spans; spans closer than the agent's radius go.
    const int n = int(spans.size());
    std::vector<float> dist(size_t(n), kNoCost);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    static constexpr int kDx[8] = {1, -1, 0, 0, 1, 1, -1, -1}, kDz[8] = {0, 0, 1, -1, 1, -1, 1, -1};
    for (int i = 0; i < n; ++i) {
        const Span& p = spans[size_t(i)];
        for (int d = 0; d < 4; ++d)
            if (Near(p.cx + kDx[d], p.cz + kDz[d], p.y) < 0) {
                dist[size_t(i)] = 0.5f;
                open.push({0.5f, i});
                break;
            }
    }
    const float keep = settings.agentRadius / cell;
    while (!open.empty()) {
        auto [d, i] = open.top();
        open.pop();
        if (d > dist[size_t(i)] || d >= keep) continue;
        const Span& p = spans[size_t(i)];
        for (int k = 0; k < 8; ++k) {
            const int j = Near(p.cx + kDx[k], p.cz + kDz[k], p.y);
            if (j < 0) continue;
            const float nd = d + (k < 4 ? 1.0f : 1.41421356f);
            if (nd < dist[size_t(j)]) {
                dist[size_t(j)] = nd;
                open.push({nd, j});
            }
        }
    }
    // Unlink the dropped spans from their cells.
    int kept = 0;
    for (int z = 0; z < height; ++z)
        for (int x = 0; x < width; ++x) {
            if (Head(x, z) < 0) continue;
            int* link = &HeadRef(x, z);
            while (*link >= 0) {
                if (dist[size_t(*link)] < keep) *link = spans[size_t(*link)].next;
                else {
                    ++kept;
                    link = &spans[size_t(*link)].next;
                }
            }
        }
    if (kept == 0) return fail("every walkable cell is within the agent's radius of an edge");
    cost.assign(spans.size(), kNoCost);
    parent.assign(spans.size(), -1);
    Link();
    built = true;
    return true;
}

void GridBackend::Link() {
    static constexpr int kDx[4] = {1, -1, 0, 0}, kDz[4] = {0, 0, 1, -1};
    links.assign(blockOf.size(), 0);
    for (int z = 0; z < height; ++z)
        for (int x = 0; x < width; ++x) {
            const bool edgeX = x % kBlock == 0 || x % kBlock == kBlock - 1;
            const bool edgeZ = z % kBlock == 0 || z % kBlock == kBlock - 1;
            if (!edgeX && !edgeZ) continue;
            for (int i = Head(x, z); i >= 0; i = spans[size_t(i)].next)
                for (int d = 0; d < 4; ++d) {
                    const int nx = x + kDx[d], nz = z + kDz[d];
                    if (nx / kBlock == x / kBlock && nz / kBlock == z / kBlock) continue;
                    if (Near(nx, nz, spans[size_t(i)].y) >= 0) links[size_t(BlockAt(i))] |= std::uint8_t(1u << d);
                }
        }
    blockCost.assign(blockOf.size(), kNoCost);
    blockParent.assign(blockOf.size(), -1);
    inCorridor.assign(blockOf.size(), 0);
}

// A* over block positions, four ways, one block a step: on success the blocks of the route and
// their eight neighbours get this query's stamp, and `turns` lists the blocks where the route
// changes direction, in order.
bool GridBackend::Corridor(int from, int to, std::vector<int>& turns) const {
    for (int i : blockTouched) {
        blockCost[size_t(i)] = kNoCost;
        blockParent[size_t(i)] = -1;
    }
    blockTouched.clear();
    const int tx = to % blocksX, tz = to / blocksX;
    auto h = [&](int k) { return float(std::abs(k % blocksX - tx) + std::abs(k / blocksX - tz)); };
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    blockCost[size_t(from)] = 0;
    blockTouched.push_back(from);
    open.push({h(from), from});
    bool reached = false;
    while (!open.empty()) {
        auto [f, k] = open.top();
        open.pop();
        const float g = blockCost[size_t(k)];
        if (f > g + h(k)) continue;
        if (k == to) {
            reached = true;
            break;
        }
        const int kx = k % blocksX, kz = k / blocksX;
        const int next[4] = {kx + 1 < blocksX ? k + 1 : -1, kx > 0 ? k - 1 : -1, kz + 1 < blocksZ ? k + blocksX : -1,
                             kz > 0 ? k - blocksX : -1};
        for (int d = 0; d < 4; ++d) {
            const int j = next[d];
            if (j < 0 || !(links[size_t(k)] & (1u << d)) || g + 1 >= blockCost[size_t(j)]) continue;
            if (blockCost[size_t(j)] == kNoCost) blockTouched.push_back(j);
            blockCost[size_t(j)] = g + 1;
            blockParent[size_t(j)] = k;
            open.push({g + 1 + h(j), j});
        }
    }
    if (!reached) return false;
    if (++stamp == 0) {
        std::fill(inCorridor.begin(), inCorridor.end(), 0);
        stamp = 1;
    }
    turns.clear();
    for (int k = to, after = -1; k >= 0; after = k, k = blockParent[size_t(k)]) {
        const int kx = k % blocksX, kz = k / blocksX;
        for (int z = std::max(0, kz - 1); z <= std::min(blocksZ - 1, kz + 1); ++z)
            for (int x = std::max(0, kx - 1); x <= std::min(blocksX - 1, kx + 1); ++x)
                inCorridor[size_t(z * blocksX + x)] = stamp;
        const int before = blockParent[size_t(k)];
        if (after >= 0 && before >= 0 && after - k != k - before) turns.push_back(k);
    }
    std::reverse(turns.begin(), turns.end());
    return true;
}

// A* over cells, eight ways, never cutting a corner; within the corridor when asked. The goal is
// cell b, or with goalBlock >= 0 any cell of that block position. best is the goal cell when
// reached, else the reached cell nearest to it.
bool GridBackend::Search(int a, int b, int goalBlock, bool corridor, int& best) const {
    static constexpr int kDx[8] = {1, -1, 0, 0, 1, 1, -1, -1}, kDz[8] = {0, 0, 1, -1, 1, -1, 1, -1};
    for (int i : touched) {
        cost[size_t(i)] = kNoCost;
        parent[size_t(i)] = -1;
    }
    touched.clear();
    const float weight = std::max(1.0f, s.pathSearchWeight);
    const Vector3 goal = Centre(b);
    auto h = [&](Vector3 p) { return goalBlock >= 0 ? ToBlock(p, goalBlock) : Distance(p, goal); };
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    cost[size_t(a)] = 0;
    touched.push_back(a);
    open.push({h(Centre(a)) * weight, a});
    best = a;
    float bestH = h(Centre(a));
    int expanded = 0;
    while (!open.empty() && expanded < kMaxExpanded) {
        auto [f, i] = open.top();
        open.pop();
        const Vector3 pi = Centre(i);
        const float g = cost[size_t(i)];
        const float hi = h(pi);
        if (f > g + hi * weight + 1e-3f) continue;  // a stale entry
        ++expanded;
        if (goalBlock >= 0 ? BlockAt(i) == goalBlock : i == b) {
            best = i;
            return true;
        }
        if (hi < bestH) {
            bestH = hi;
            best = i;
        }
        const Span& p = spans[size_t(i)];
        for (int k = 0; k < 8; ++k) {
            const int j = Near(p.cx + kDx[k], p.cz + kDz[k], p.y);
            if (j < 0) continue;
            if (k >= 4 && (Near(p.cx + kDx[k], p.cz, p.y) < 0 || Near(p.cx, p.cz + kDz[k], p.y) < 0)) continue;
            if (corridor && inCorridor[size_t(BlockAt(j))] != stamp) continue;
            const Vector3 pj = Centre(j);
            const float ng = g + Distance(pi, pj);
            if (ng >= cost[size_t(j)]) continue;
            if (cost[size_t(j)] == kNoCost) touched.push_back(j);
            cost[size_t(j)] = ng;
            parent[size_t(j)] = i;
            open.push({ng + h(pj) * weight, j});
        }
    }
    return false;
}

bool GridBackend::Path(Vector3 from, Vector3 to, NavMeshPath& path) const {
    const GridBackend& m = *this;
    const Vector3 ext = m.s.queryExtents;
    Vector3 start, end;
    const int a = m.Nearest(from, std::max(ext.x, ext.z), ext.y, start);
    const int b = m.Nearest(to, std::max(ext.x, ext.z), ext.y, end);
    if (a < 0 || b < 0) return false;

    // A route that leaves its block's neighbourhood is found over the blocks first, then cell by
    // cell inside that corridor, one straight leg at a time (to the first cell of the block where
    // the corridor turns): towards a far goal round corners the straight-line estimate is poor
    // and the search would flood. Should the corridor hold no way through (surfaces stacked in
    // one block), the whole grid is searched at once.
    std::vector<int> cells;
    auto take = [&](int last) {  // appends the searched way to `last`
        const size_t from = cells.size();
        for (int i = last; i >= 0; i = m.parent[size_t(i)]) cells.push_back(i);
        std::reverse(cells.begin() + std::ptrdiff_t(from), cells.end());
        if (from > 0) cells.erase(cells.begin() + std::ptrdiff_t(from));  // the leg's start, already there
    };
    const int ba = m.BlockAt(a), bb = m.BlockAt(b);
    const bool far = std::abs(ba % m.blocksX - bb % m.blocksX) > 1 || std::abs(ba / m.blocksX - bb / m.blocksX) > 1;
    int best = a;
    bool reached = false;
    std::vector<int> turns;
    if (far && m.Corridor(ba, bb, turns)) {
        int at = a;
        bool legs = true;
        for (int k : turns) {
            if (!(legs = m.Search(at, b, k, true, best))) break;
            take(best);
            at = best;
        }
        reached = legs && m.Search(at, b, -1, true, best);
        if (reached) take(best);
        else cells.clear();
    }
    if (!reached) {
        reached = m.Search(a, b, -1, false, best);
        take(best);
    }
    if (!reached) {
        // Head for the point of the last reached cell nearest to the goal.
        const Vector3 c = m.Centre(best);
        end = {std::clamp(to.x, c.x - m.cell * 0.5f, c.x + m.cell * 0.5f), c.y,
               std::clamp(to.z, c.z - m.cell * 0.5f, c.z + m.cell * 0.5f)};
    }

    // Pull the string: from each corner, the furthest cell on the way still in a straight line
    // (found by doubling, then halving, the step).
    path.corners.push_back(start);
    size_t at = 0;
    while (at + 1 < cells.size()) {
        size_t good = at + 1, step = 1;
        while (good + step < cells.size() && m.Straight(cells[at], cells[good + step])) {
            good += step;
            step *= 2;
        }
        for (step /= 2; step > 0; step /= 2)
            if (good + step < cells.size() && m.Straight(cells[at], cells[good + step])) good += step;
        if (good + 1 < cells.size()) path.corners.push_back(m.Centre(cells[good]));
        at = good;
    }
    if (Distance(end, path.corners.back()) > 1e-4f || path.corners.size() == 1) path.corners.push_back(end);
    path.status = reached ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    return true;
}

std::unique_ptr<nav::Backend> nav::MakeBackend() { return std::make_unique<GridBackend>(); }

}  // namespace engine
