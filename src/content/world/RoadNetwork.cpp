/*
 * Provides polyline geometry on the ground plane and a road graph built on it, with two ready-made
 * layouts, a career ring and a city grid. Nodes and roads refer to each other by index into
 * append-only vectors, so the order in which a layout adds them is part of its contract. AddRoad
 * turns two nodes into a sampled centreline, Trimmed cuts that back by the junction radii, and
 * LaneLine resamples and shifts the result to get a driving line. Direction 0 means a to b
 * throughout, and 1 means b to a.
 */
#include "content/world/RoadNetwork.h"

#include <cmath>
#include <limits>
#include <queue>

#include "game/modes/CareerMap.h"

namespace busway::content::world {

float Length(const std::vector<Vector3>& pts) {
    float l = 0;
    for (size_t i = 1; i < pts.size(); ++i) l += glm::length(pts[i] - pts[i - 1]);
    return l;
}

// Turns the direction a quarter turn on the ground, so +Z gives +X. A vertical or zero direction
// has no right side and falls back to +X.
Vector3 RightOf(Vector3 dir) {
    Vector3 r(dir.z, 0.0f, -dir.x);
    float l = glm::length(r);
    return l > 1e-6f ? r / l : Vector3(1, 0, 0);
}

// Yaw is 0 along +Z and 90 along +X.
float YawOf(Vector3 dir) { return std::atan2(dir.x, dir.z) * engine::Mathf::Rad2Deg; }

// Walks the segments, using up d as it goes. For points at 0, 10 and 30 and d = 15, the first
// segment leaves 5 and the second gives 5 / 20, so the result is at 15. A negative d yields the
// first point and one past the end yields the last. For an empty line dir is left unwritten.
Vector3 PointAt(const std::vector<Vector3>& pts, float d, Vector3* dir) {
    if (pts.empty()) return Vector3(0.0f);
    if (pts.size() == 1) {
        if (dir) *dir = Vector3(0, 0, 1);
        return pts[0];
    }
    for (size_t i = 1; i < pts.size(); ++i) {
        Vector3 seg = pts[i] - pts[i - 1];
        float l = glm::length(seg);
        // Repeated points would otherwise cause a division by zero.
        if (l < 1e-6f) continue;
        if (d <= l || i + 1 == pts.size()) {
            if (dir) *dir = seg / l;
            return pts[i - 1] + seg * std::clamp(d / l, 0.0f, 1.0f);
        }
        d -= l;
    }
    return pts.back();
}

std::vector<Vector3> Resample(const std::vector<Vector3>& pts, float step) {
    float total = Length(pts);
    if (pts.size() < 2 || total <= 0) return pts;
    // The step is adjusted so that both ends are hit exactly: 100 m at step 8 becomes 13 pieces of
    // about 7.7 m. Short lines still get one piece.
    int n = std::max(1, int(std::round(total / step)));
    std::vector<Vector3> out;
    out.reserve(size_t(n) + 1);
    // Walk once instead of searching from the start for every sample.
    size_t seg = 1;
    float segStart = 0;
    for (int k = 0; k <= n; ++k) {
        float d = total * float(k) / float(n);
        // Stops at the last segment, so rounding in d cannot run off the end; the clamp below
        // absorbs the excess.
        while (seg + 1 < pts.size() && segStart + glm::length(pts[seg] - pts[seg - 1]) < d) {
            segStart += glm::length(pts[seg] - pts[seg - 1]);
            ++seg;
        }
        Vector3 s = pts[seg] - pts[seg - 1];
        float l = glm::length(s);
        out.push_back(l > 1e-6f ? pts[seg - 1] + s * std::clamp((d - segStart) / l, 0.0f, 1.0f) : pts[seg]);
    }
    return out;
}

std::vector<Vector3> Offset(const std::vector<Vector3>& pts, float right) {
    std::vector<Vector3> out(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) {
        // Uses the direction between both neighbours, or the single adjacent segment at the ends.
        // A negative right shifts the line to the left.
        Vector3 d = pts[std::min(i + 1, pts.size() - 1)] - pts[i > 0 ? i - 1 : 0];
        out[i] = pts[i] + RightOf(d) * right;
    }
    return out;
}

std::vector<Vector3> Cut(const std::vector<Vector3>& pts, float fromStart, float fromEnd) {
    float total = Length(pts);
    float a = fromStart, b = total - fromEnd;
    // When the cuts meet or overlap, only the midpoint is left, so callers may get a one-point
    // line of length 0.
    if (b <= a) return {PointAt(pts, total * 0.5f)};
    std::vector<Vector3> out{PointAt(pts, a)};
    float d = 0;
    for (size_t i = 1; i < pts.size(); ++i) {
        d += glm::length(pts[i] - pts[i - 1]);
        // The margin drops original points that would nearly coincide with the two cut ends.
        if (d > a + 0.01f && d < b - 0.01f) out.push_back(pts[i]);
    }
    out.push_back(PointAt(pts, b));
    return out;
}

// Measured on the ground, ignoring height. A line of fewer than two points returns the largest
// float, which reads as infinitely far.
float DistanceToLine(const std::vector<Vector3>& pts, Vector3 p) {
    float best = std::numeric_limits<float>::max();
    p.y = 0;
    for (size_t i = 1; i < pts.size(); ++i) {
        Vector3 a = pts[i - 1], b = pts[i];
        a.y = b.y = 0;
        Vector3 ab = b - a;
        float l2 = glm::dot(ab, ab);
        float t = l2 > 0 ? std::clamp(glm::dot(p - a, ab) / l2, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, glm::length(p - (a + ab * t)));
    }
    return best;
}

int RoadNetwork::AddNode(std::string name, Vector3 p, float radius, bool lights) {
    nodes.push_back({std::move(name), p, radius, lights});
    return int(nodes.size()) - 1;
}

int RoadNetwork::AddRoad(std::string name, int a, int b, int lanes, bool highway, float bend, int waves) {
    Road r;
    r.name = std::move(name);
    r.a = a;
    r.b = b;
    r.lanes = lanes;
    r.highway = highway;
    r.laneWidth = highway ? 3.75f : 3.5f;
    r.shoulder = highway ? 2.0f : 1.5f;
    r.speedLimit = highway ? 90.0f : 50.0f;
    Vector3 pa = nodes[size_t(a)].position, pb = nodes[size_t(b)].position;
    float len = glm::length(pb - pa);
    Vector3 side = RightOf(pb - pa);
    // Pieces are 8 m or a little longer, with at least two: 100 m gives 12 pieces.
    int n = std::max(2, int(len / 8.0f));
    for (int i = 0; i <= n; ++i) {
        float t = float(i) / float(n);
        // Sideways sway that is zero, and flat, at both ends so junctions stay square.
        float s = std::sin(engine::Mathf::PI * t);
        // A positive bend first sways to the right going from a to b. With one wave the offset is
        // half of bend at t = 0.25, zero at 0.5 and minus half at 0.75. Zero waves gives a
        // straight road.
        float off = bend * s * s * std::sin(2.0f * engine::Mathf::PI * t * float(waves));
        r.points.push_back(glm::mix(pa, pb, t) + side * off);
    }
    roads.push_back(std::move(r));
    return int(roads.size()) - 1;
}

std::vector<int> RoadNetwork::RoadsAt(int node) const {
    std::vector<int> out;
    for (size_t i = 0; i < roads.size(); ++i)
        if (roads[i].a == node || roads[i].b == node) out.push_back(int(i));
    return out;
}

std::vector<Vector3> RoadNetwork::Trimmed(int road) const {
    const Road& r = roads[size_t(road)];
    return Cut(r.points, nodes[size_t(r.a)].radius, nodes[size_t(r.b)].radius);
}

// Measured rightwards from the centreline: with 3.5 m lanes, lane 0 is at 1.75 and lane 1 at 5.25.
float RoadNetwork::LaneOffset(int road, int lane) const {
    return (float(lane) + 0.5f) * roads[size_t(road)].laneWidth;
}

// Reversing before the offset is what puts direction 1 on the opposite side, since right is taken
// from the direction of travel.
std::vector<Vector3> RoadNetwork::LaneLine(int road, int direction, int lane, float step) const {
    auto pts = Resample(Trimmed(road), step);
    if (direction == 1) std::reverse(pts.begin(), pts.end());
    return Offset(pts, LaneOffset(road, lane));
}

// Dijkstra over untrimmed road lengths, with every road usable both ways. An empty result means
// either that from equals to or that there is no path.
std::vector<RoadNetwork::Leg> RoadNetwork::Route(int from, int to) const {
    if (from == to) return {};
    std::vector<float> dist(nodes.size(), std::numeric_limits<float>::max());
    std::vector<Leg> via(nodes.size(), {-1, 0});
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    dist[size_t(from)] = 0;
    open.push({0.0f, from});
    while (!open.empty()) {
        auto [d, n] = open.top();
        open.pop();
        // Shorter finds are pushed again rather than updated in place, so outdated entries are
        // skipped here.
        if (d > dist[size_t(n)]) continue;
        for (int ri : RoadsAt(n)) {
            const Road& r = roads[size_t(ri)];
            int other = r.a == n ? r.b : r.a;
            float nd = d + Length(r.points);
            if (nd < dist[size_t(other)]) {
                dist[size_t(other)] = nd;
                via[size_t(other)] = {ri, r.a == n ? 0 : 1};
                open.push({nd, other});
            }
        }
    }
    if (via[size_t(to)].road < 0) return {};
    std::vector<Leg> legs;
    // Follows the arriving legs back to the start, stepping to the end each leg was entered from,
    // then reverses them into driving order.
    for (int n = to; n != from;) {
        Leg l = via[size_t(n)];
        legs.push_back(l);
        const Road& r = roads[size_t(l.road)];
        n = l.direction == 0 ? r.a : r.b;
    }
    std::reverse(legs.begin(), legs.end());
    return legs;
}

// Roads work both ways, so reaching every node from node 0 is enough. It runs a full search per
// node, and a network of zero or one node counts as connected.
bool RoadNetwork::Connected() const {
    for (size_t i = 1; i < nodes.size(); ++i)
        if (Route(0, int(i)).empty()) return false;
    return true;
}

RoadNetwork CareerNetwork(const CareerMap& map) {
    RoadNetwork n;
    const float access = 160.0f;
    const int count = map.StationCount();
    // Terminals first, so a station's index is its terminal's node; then the junctions on the ring.
    for (const CareerStation& s : map.stations) {
        // The terminal lies 160 m further out along the line from the origin, so the station must
        // not sit at the origin itself, where normalize has no direction.
        Vector3 corner(s.terminal.x, 0, s.terminal.z);
        n.AddNode(s.id + "Terminal", corner + glm::normalize(corner) * access);
    }
    for (const CareerStation& s : map.stations) n.AddNode(s.id + "Junction", Vector3(s.terminal.x, 0, s.terminal.z), 26.0f, true);
    int centre = n.AddNode("Interchange", Vector3(0.0f), 22.0f, true);
    for (int i = 0; i < count; ++i) {
        int r = n.AddRoad(map.stations[size_t(i)].id + "Access", count + i, CareerTerminalNode(i), 1, false);
        n.roads[size_t(r)].traffic = false;
        n.roads[size_t(r)].shoulder = 2.5f;
        n.roads[size_t(r)].speedLimit = 30.0f;
    }
    for (int i = 0; i < count; ++i) {
        const CareerStation& s = map.stations[size_t(i)];
        // Wraps round so that the last station links to the first and closes the ring.
        int next = (i + 1) % count;
        n.AddRoad("Highway" + s.id + map.stations[size_t(next)].id, count + i, count + next, 2, true, s.terminal.highwayBend,
                  s.terminal.highwayWaves);
    }
    for (int i = 0; i < count; ++i) {
        const CareerStation& s = map.stations[size_t(i)];
        n.AddRoad("Spoke" + s.id, count + i, centre, 2, true, s.terminal.spokeBend);
    }
    return n;
}

RoadNetwork CityNetwork() {
    RoadNetwork n;
    const float h = kCityHalfExtent;
    for (int z = 0; z < kCityGrid; ++z)
        for (int x = 0; x < kCityGrid; ++x) {
            bool inner = x > 0 && x < kCityGrid - 1 && z > 0 && z < kCityGrid - 1;
            // Lights at alternate inner junctions, so drives meet some but not all of them.
            bool lights = inner && (x + z) % 2 == 0;
            n.AddNode("J" + std::to_string(x) + "_" + std::to_string(z),
                      {-h + x * kCitySpacing, 0, -h + z * kCitySpacing}, 7.0f, lights);
        }
    // Must match the order of the node loop above, x fastest, or roads would join the wrong
    // junctions.
    auto id = [](int x, int z) { return z * kCityGrid + x; };
    for (int z = 0; z < kCityGrid; ++z)
        for (int x = 0; x < kCityGrid; ++x) {
            if (x + 1 < kCityGrid)
                n.AddRoad("Street" + std::to_string(z) + "_" + std::to_string(x), id(x, z), id(x + 1, z), 1, false);
            if (z + 1 < kCityGrid)
                n.AddRoad("Avenue" + std::to_string(x) + "_" + std::to_string(z), id(x, z), id(x, z + 1), 1, false);
        }
    // The final station sits east of the grid at the end of a short road.
    int mid = id(kCityGrid - 1, kCityGrid / 2);
    // Has to stay the last node added, because CityFinalNode finds it by position.
    int t = n.AddNode("FinalTerminal", n.nodes[size_t(mid)].position + Vector3(110, 0, 0));
    int r = n.AddRoad("TerminalRoad", mid, t, 1, false);
    // BuildCityWorld skips roads without traffic when it places bus stops.
    n.roads[size_t(r)].traffic = false;
    return n;
}

int CityFinalNode(const RoadNetwork& n) { return int(n.nodes.size()) - 1; }

}  // namespace busway::content::world
