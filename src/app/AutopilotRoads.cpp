// Routes over the roads: lane-following points from the bus to a target, for the bot to drive.
#include "app/Autopilot.h"

#include <algorithm>
#include <limits>
#include <queue>

#include "content/world/World.h"

namespace busway::app {

using content::world::RoadNetwork;

namespace {

struct LegLine {
    int road = 0, start = 0, end = 0;
    RouteFollower line;
};

std::vector<LegLine> Legs(const RoadNetwork& n) {
    std::vector<LegLine> legs;
    for (size_t r = 0; r < n.roads.size(); ++r)
        for (int d = 0; d < 2; ++d) {
            LegLine l;
            l.road = int(r);
            l.start = d == 0 ? n.roads[r].a : n.roads[r].b;
            l.end = d == 0 ? n.roads[r].b : n.roads[r].a;
            // The kerb lane: the one the stops and stations serve.
            l.line.SetPath(n.LaneLine(int(r), d, n.roads[r].lanes - 1, 5.0f));
            if (!l.line.empty()) legs.push_back(std::move(l));
        }
    return legs;
}

// The leg nearest p that runs roughly along dir, and how far along it p lies.
int NearestLeg(const std::vector<LegLine>& legs, Vector3 p, Vector3 dir, float& along) {
    int best = -1;
    float bestDist = std::numeric_limits<float>::max();
    Vector3 fd = glm::normalize(Vector3(dir.x, 0.0f, dir.z) + Vector3(0, 0, 1e-6f));
    for (size_t i = 0; i < legs.size(); ++i) {
        float lat = 0.0f;
        Vector3 d;
        float a = legs[i].line.Project(p, &lat, &d);
        if (glm::dot(d, fd) < 0.3f) continue;
        Vector3 q = legs[i].line.PointAt(a);
        float dist = glm::length(Vector3(p.x - q.x, 0.0f, p.z - q.z));
        if (dist < bestDist) {
            bestDist = dist;
            best = int(i);
            along = a;
        }
    }
    return best;
}

void Append(std::vector<Vector3>& out, const RouteFollower& line, float from, float to) {
    for (float d = from; d < to; d += 5.0f) out.push_back(line.PointAt(d));
    out.push_back(line.PointAt(to));
}

}  // namespace

std::vector<Vector3> RoadRoute(const RoadNetwork& net, Vector3 from, Vector3 fromDir, Vector3 to, Vector3 toDir) {
    // The lane lines of the network last asked about.
    static const RoadNetwork* cachedNet = nullptr;
    static size_t cachedRoads = 0;
    static std::vector<LegLine> legs;
    if (cachedNet != &net || cachedRoads != net.roads.size()) {
        legs = Legs(net);
        cachedNet = &net;
        cachedRoads = net.roads.size();
    }
    float a0 = 0.0f, a1 = 0.0f;
    int cur = NearestLeg(legs, from, fromDir, a0);
    int tgt = NearestLeg(legs, to, toDir, a1);
    if (cur < 0 || tgt < 0) return {};
    std::vector<Vector3> out;
    if (cur == tgt && a1 > a0 + 2.0f) {
        Append(out, legs[size_t(cur)].line, a0, a1);
        return out;
    }
    // Search over legs (a leg is reached at its end node), so that the bus never turns back
    // on the road it came by, except at a dead end.
    std::vector<float> cost(legs.size(), std::numeric_limits<float>::max());
    std::vector<int> prev(legs.size(), -1);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    cost[size_t(cur)] = legs[size_t(cur)].line.length() - a0;
    open.push({cost[size_t(cur)], cur});
    float bestTotal = std::numeric_limits<float>::max();
    int bestLast = -1;
    while (!open.empty()) {
        auto [c, l] = open.top();
        open.pop();
        if (c > cost[size_t(l)] || c >= bestTotal) continue;
        const LegLine& L = legs[size_t(l)];
        bool deadEnd = net.RoadsAt(L.end).size() <= 1;
        for (size_t m = 0; m < legs.size(); ++m) {
            const LegLine& M = legs[m];
            if (M.start != L.end || (M.road == L.road && !deadEnd)) continue;
            if (int(m) == tgt) {
                if (c + a1 < bestTotal) {
                    bestTotal = c + a1;
                    bestLast = l;
                }
                continue;
            }
            float nc = c + M.line.length();
            if (nc < cost[m]) {
                cost[m] = nc;
                prev[m] = l;
                open.push({nc, int(m)});
            }
        }
    }
    if (bestLast < 0) return {};
    std::vector<int> chain;
    for (int l = bestLast; l != -1; l = prev[size_t(l)]) {
        chain.push_back(l);
        if (l == cur) break;
    }
    std::reverse(chain.begin(), chain.end());
    for (size_t i = 0; i < chain.size(); ++i) {
        const RouteFollower& line = legs[size_t(chain[i])].line;
        Append(out, line, i == 0 ? a0 : 0.0f, line.length());
    }
    Append(out, legs[size_t(tgt)].line, 0.0f, a1);
    return out;
}

const RoadNetwork& CityRoads() {
    static const RoadNetwork net = [] {
        RoadNetwork n = content::world::CityNetwork();
        // The city scene builds its junctions this small.
        for (auto& node : n.nodes)
            if (node.radius > 0) node.radius = 5.0f;
        return n;
    }();
    return net;
}

}  // namespace busway::app
