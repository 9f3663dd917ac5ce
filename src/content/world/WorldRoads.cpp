/*
 * Turns the road network in w.net into drawn surfaces, painted markings, navigation quads and a
 * lane graph for traffic. BuildRoads lays ribbons along each trimmed road through Strip and
 * Dashes, then covers the junctions, while Zebras paints the crossings of one node. BuildLanes
 * fills w.lanes and w.laneInfo side by side, so one index names the same lane in both.
 * LightSockets reads those two lists and therefore has to run after BuildLanes.
 */
#include "content/world/WorldKit.h"

namespace busway::content::worldkit {

// --- Roads ---------------------------------------------------------------------------------

void Strip(MeshBatch& b, const std::vector<Vector3>& line, float width, float lift, float offset, Color c) {
    // Chunks, so each lands in its own cell and is culled with it.
    const size_t chunk = 12;
    // Comparing s + 1 with the size keeps an empty line from underflowing and never leaves a part
    // with a single point.
    for (size_t s = 0; s + 1 < line.size(); s += chunk) {
        // The one extra point makes neighbouring chunks share an end, so no gap opens: 30 points
        // give parts 0-12, 12-24 and 24-29.
        std::vector<Vector3> part(line.begin() + long(s), line.begin() + long(std::min(line.size(), s + chunk + 1)));
        auto m = Mesh::Ribbon(part, width, 1.0f, lift, offset);
        b.Add(*m, Matrix4(1.0f), c);
    }
}

void Dashes(MeshBatch& b, const std::vector<Vector3>& line, float width, float dash, float gap, float offset, Color c) {
    const size_t chunk = 12;
    for (size_t s = 0; s + 1 < line.size(); s += chunk) {
        std::vector<Vector3> part(line.begin() + long(s), line.begin() + long(std::min(line.size(), s + chunk + 1)));
        // Each chunk is dashed on its own; no phase carries over from the one before.
        auto m = Mesh::DashedRibbon(part, width, dash, gap, kMarkY, offset);
        if (!m->indices.empty()) b.Add(*m, Matrix4(1.0f), c);
    }
}

// A flat quad for the navigation input and the drawn surface at once.
void SurfaceQuad(Build& w, Vector3 centre, Vector2 half, float yaw, Color c, bool nav) {
    w.roads.Box(centre + Vector3(0, kRoadY - 0.2f, 0), {half.x * 2, 0.2f, half.y * 2}, yaw, c);
    if (!nav) return;
    // The box takes the yaw directly, but the nav quad needs corners, so the half extents are
    // turned by the same yaw to keep both aligned.
    Quaternion q = Euler(0, yaw, 0);
    Vector3 x = q * Vector3(half.x, 0, 0), z = q * Vector3(0, 0, half.y);
    Vector3 p = centre + Vector3(0, kRoadY, 0);
    w.nav.AddQuad(p - x - z, p + x - z, p + x + z, p - x + z);
}

// Both edges are read with the index of line, so Offset must return one point per input point. A
// line of fewer than two points adds nothing.
void AddNavStrip(Build& w, const std::vector<Vector3>& line, float halfWidth) {
    auto l = Offset(line, -halfWidth), r = Offset(line, halfWidth);
    for (size_t i = 1; i < line.size(); ++i) {
        Vector3 up(0, kRoadY, 0);
        w.nav.AddQuad(l[i - 1] + up, r[i - 1] + up, r[i] + up, l[i] + up);
    }
}

void BuildRoads(Build& w, bool city, bool navAll) {
    for (size_t ri = 0; ri < w.net.roads.size(); ++ri) {
        const Road& r = w.net.roads[ri];
        auto line = Resample(w.net.Trimmed(int(ri)), 6.0f);
        float hw = r.halfWidth();
        // lanes counts one direction, so this is the distance from the centre line to the outer
        // lane edge: 2 lanes of 3.5 give 7.
        float paved = r.lanes * r.laneWidth;
        Strip(w.roads, line, hw * 2, kRoadY, 0, r.highway ? kShoulder : palette::asphalt);
        // Raised by 0.01 to cover the shoulder strip without flicker; the shoulder shows only
        // where hw exceeds paved.
        if (r.highway) Strip(w.roads, line, paved * 2, kRoadY + 0.01f, 0, palette::asphalt);
        if (navAll) AddNavStrip(w, line, hw);
        // Markings.
        if (r.highway) {
            Strip(w.markings, line, 0.2f, kMarkY, -0.2f, palette::markingYellow);
            Strip(w.markings, line, 0.2f, kMarkY, 0.2f, palette::markingYellow);
            for (float s : {-1.0f, 1.0f}) {
                Strip(w.markings, line, 0.22f, kMarkY, s * (paved - 0.25f), palette::marking);
                // k starts at 1 because the centre is already painted. With 2 lanes of 3.5, each
                // side gets one divider at 3.5 and its edge line at 6.75.
                for (int k = 1; k < r.lanes; ++k) Dashes(w.markings, line, 0.18f, 4.0f, 8.0f, s * k * r.laneWidth, palette::marking);
            }
        } else {
            Dashes(w.markings, line, 0.16f, 3.0f, 4.0f, 0.0f, palette::marking);
            if (!city) for (float s : {-1.0f, 1.0f}) Strip(w.markings, line, 0.18f, kMarkY, s * (hw - 0.4f), palette::marking);
        }
    }
    // Junction surfaces.
    for (auto& n : w.net.nodes) {
        if (n.radius <= 0) continue;
        if (city) {
            // The city square enters w.nav even when navAll is false, unlike the road strips.
            SurfaceQuad(w, n.position, {n.radius, n.radius}, 0, palette::asphalt, true);
        } else {
            auto disc = Mesh::Cylinder(1.0f, 1.0f, 20);
            w.roads.Add(*disc, n.position + Vector3(0, kRoadY - 0.5f + 0.012f, 0), {n.radius * 1.35f, 1.0f, n.radius * 1.35f}, 0, palette::asphalt);
            if (navAll) SurfaceQuad(w, n.position, {n.radius, n.radius}, 0, palette::asphalt, true);
        }
    }
}

// Zebra stripes across each arm of a junction, and the stop bar before it.
void Zebras(Build& w, int node) {
    const RoadNode& n = w.net.nodes[size_t(node)];
    for (int ri : w.net.RoadsAt(node)) {
        const Road& r = w.net.roads[size_t(ri)];
        auto line = w.net.Trimmed(ri);
        // After this the line starts at the node whichever end the road meets it with, so dir
        // points out of the junction.
        if (r.b == node) std::reverse(line.begin(), line.end());
        Vector3 dir;
        PointAt(line, 0.0f, &dir);
        Vector3 side = RightOf(dir);
        float yaw = YawOf(dir);
        Vector3 c = n.position + dir * (n.radius + 2.0f) + Vector3(0, kMarkY, 0);
        float hw = r.halfWidth() - 0.6f;
        // A road half width of 7 makes hw 6.4, giving 12 stripes from -6.0 to 6.1.
        for (float s = -hw + 0.4f; s < hw; s += 1.1f) w.markings.Box(c + side * s, {0.55f, 0.02f, 3.0f}, yaw, palette::marking);
        // Stop bar on the incoming half.
        Vector3 bar = n.position + dir * (n.radius + 4.0f) - side * (r.lanes * r.laneWidth * 0.5f) + Vector3(0, kMarkY, 0);
        w.markings.Box(bar, {r.lanes * r.laneWidth, 0.02f, 0.4f}, yaw, palette::marking);
    }
}

// --- Traffic --------------------------------------------------------------------------------

void BuildLanes(Build& w) {
    for (size_t ri = 0; ri < w.net.roads.size(); ++ri) {
        const Road& r = w.net.roads[ri];
        if (!r.traffic) continue;
        for (int dir = 0; dir < 2; ++dir)
            for (int k = 0; k < r.lanes; ++k) {
                TrafficLane lane;
                lane.points = w.net.LaneLine(int(ri), dir, k, 10.0f);
                lane.speedLimit = r.speedLimit * (r.highway ? 0.8f : 0.9f);
                w.lanes.push_back(std::move(lane));
                w.laneInfo.push_back({int(ri), dir, k, dir == 0 ? r.a : r.b, dir == 0 ? r.b : r.a});
            }
    }
    // Linking waits until every lane exists, because next holds indices into w.lanes.
    for (size_t i = 0; i < w.lanes.size(); ++i) {
        const LaneInfo& a = w.laneInfo[i];
        for (size_t j = 0; j < w.lanes.size(); ++j) {
            const LaneInfo& b = w.laneInfo[j];
            if (b.fromNode != a.toNode || b.road == a.road) continue;
            int lanesB = w.net.roads[size_t(b.road)].lanes;
            // Keeps the lane number, capped to what the next road has: lane 2 entering a 2-lane
            // road continues in lane 1.
            if (b.lane == std::min(a.lane, lanesB - 1)) w.lanes[i].next.push_back(int(j));
        }
        if (w.lanes[i].next.empty())  // a dead end: turn back
            for (size_t j = 0; j < w.lanes.size(); ++j) {
                const LaneInfo& b = w.laneInfo[j];
                if (b.road == a.road && b.direction != a.direction && b.lane == a.lane) w.lanes[i].next.push_back(int(j));
            }
    }
}

// Stop lines for every lane entering a junction with lights; one socket per approach.
void LightSockets(Build& w, TrafficSystem* ts, const std::string& prefix) {
    int count = 0;
    for (size_t ni = 0; ni < w.net.nodes.size(); ++ni) {
        if (!w.net.nodes[ni].lights) continue;
        for (int ri : w.net.RoadsAt(int(ni))) {
            const Road& r = w.net.roads[size_t(ri)];
            if (!r.traffic) continue;
            // Direction 0 runs from a to b, so it is the one arriving here when b is this node.
            int dir = r.b == int(ni) ? 0 : 1;
            float len = Length(w.net.Trimmed(ri));
            Socket& s = w.OnRoad(prefix + "TrafficLight_" + std::to_string(count++), "trafficLight", ri, dir, len - 1.0f);
            for (size_t li = 0; li < w.laneInfo.size(); ++li) {
                const LaneInfo& l = w.laneInfo[li];
                if (l.road == ri && l.direction == dir)
                    s.stopLines.push_back(ts->AddStopLine(int(li), int(w.lanes[li].points.size()) - 1));
            }
        }
    }
}

}  // namespace busway::content::worldkit
