/*
 * Builds the career map from its road network and answers route queries on the same network.
 * BuildCareerWorld gathers everything in one Build: roads and lanes first, then stations, highway
 * zones, scripted scenes, reset zones and scenery, and at the end the ground and the finished
 * socket list. Sockets are named, typed points that later steps look up by kind, while keepClear
 * and sideClear collect places that other things must stay away from. Order therefore matters: a
 * step that reads sockets or clear points has to follow the steps that add them.
 */
#include <cmath>

#include "content/world/World.h"
#include "content/world/WorldKit.h"
#include "engine/physics/Collider.h"

namespace busway::content {

using namespace worldkit;

namespace {

// One zone kind and its place, given as a share so that the same table fits a highway of any
// length: 0.32 on a carriageway 1000 long is 320 from its start.
struct Along {
    const char* kind;
    float at;  // share of the carriageway's length
};
// Zones along every highway carriageway, in driving order.
const Along kHighwayZones[] = {{"announcement", 0.06f}, {"densityLow", 0.12f}, {"activity", 0.2f},  {"fuel", 0.32f},
                               {"toll", 0.46f},         {"speedLimit", 0.58f}, {"checkpost", 0.68f}, {"densityHigh", 0.86f}};

// Direction 0 gets the suffix _A and direction 1 gets _B, with distances counted along each
// direction of travel, so both carriageways meet the zones in table order. The points put in
// sideClear are read by ResetZones, so this has to run before it.
void HighwayZones(Build& w) {
    const int limits[] = {80, 60, 80, 60, 100, 80, 60, 100};
    int zoneCount = 0;
    for (size_t ri = 0; ri < w.net.roads.size(); ++ri) {
        const Road& r = w.net.roads[ri];
        if (!r.highway) continue;
        float len = Length(w.net.Trimmed(int(ri)));
        for (int dir = 0; dir < 2; ++dir) {
            std::string tag = r.name + (dir ? "_B" : "_A");
            for (const Along& z : kHighwayZones) {
                std::string kind = z.kind;
                std::string name = kind + "_" + tag;
                // Only speed limit zones advance the counter, which runs on across roads and
                // directions: the first highway gets 80 on _A and 60 on _B, and the ninth such
                // zone starts over at 80. Zero marks the other kinds.
                int limit = kind == "speedLimit" ? limits[zoneCount++ % 8] : 0;
                if (limit) name = "speedLimit_" + std::to_string(limit) + "_" + tag;
                Socket& s = w.OnRoad(name, kind, int(ri), dir, len * z.at);
                s.road = tag;
                s.direction = dir;
                s.speedLimit = limit;
                if (kind == "densityLow" || kind == "densityHigh") {
                    s.length = 20.0f;
                    s.width = r.halfWidth() * 2;
                }
                w.keepClear.push_back(s.position);
                if (kind == "fuel" || kind == "activity" || kind == "checkpost" || kind == "toll") w.sideClear.push_back(s.position);
            }
            Socket& sign = w.OnRoad("direction_" + tag, "direction", int(ri), dir, len - 160.0f);
            sign.road = tag;
            sign.direction = dir;
        }
    }
}

// Reset zones beside both sides of every highway, stretch by stretch, clear of the zones.
void ResetZones(Build& w) {
    for (size_t ri = 0; ri < w.net.roads.size(); ++ri) {
        const Road& r = w.net.roads[ri];
        if (!r.highway) continue;
        float len = Length(w.net.Trimmed(int(ri)));
        for (int dir = 0; dir < 2; ++dir) {
            auto line = w.net.Trimmed(int(ri));
            // Reversed so that RightOf gives the right-hand side as seen by traffic going this
            // way.
            if (dir) std::reverse(line.begin(), line.end());
            int k = 0;
            // Stretches are 200 long with 30 between them. For len 1000 they start at 60, 290, 520
            // and 750; the next, from 980, would run past the end.
            for (float d = 60.0f; d + 200.0f < len; d += 230.0f) {
                Vector3 fwd;
                Vector3 c = PointAt(line, d + 100.0f, &fwd);
                // The strip is 40 wide and centred 28 beyond the road's edge, so it covers from 8
                // to 48 outside it.
                Vector3 at = c + RightOf(fwd) * (r.halfWidth() + 28.0f);
                bool clash = false;
                // Measured from the centre line, so a listed zone on either carriageway can block
                // the stretch. This k hides the counter of the same name; a blocked stretch uses
                // up no number.
                for (auto& k : w.sideClear) clash |= glm::length(k - c) < 150.0f;
                if (clash) continue;
                Socket& s = w.Add("reset_" + r.name + (dir ? "_B_" : "_A_") + std::to_string(k++), "reset", at, YawOf(fwd), r.halfWidth());
                s.laneOffset = r.halfWidth() + 28.0f;
                s.length = 200.0f;
                s.width = 40.0f;
            }
        }
    }
}

// Lays the track along the road's right-hand direction through the point at, so it crosses at a
// right angle. roadDir must be of unit length, since the rail offsets multiply it directly.
void Railway(Build& w, Vector3 at, Vector3 roadDir) {
    Vector3 across = RightOf(roadDir);
    float yaw = YawOf(across);
    const float bed = 0.35f, reach = 460.0f, roadGap = 14.0f;
    // A raised ballast bed, broken where the road crosses flush.
    for (float s : {-1.0f, 1.0f}) {
        // Each half reaches from 14 to 460 from the crossing: a box 446 long, centred at 237.
        float from = roadGap, to = reach;
        Vector3 c = at + across * (s * (from + to) * 0.5f);
        w.props.Box(c, {4.2f, bed, to - from}, yaw, kBallast);
        // Slightly taller than the wider box, so that the two top faces do not coincide.
        w.props.Box(c, {2.6f, bed + 0.02f, to - from}, yaw, Shade(kBallast, 0.9f));
    }
    for (float d = -reach; d <= reach; d += 1.2f) {
        float base = std::fabs(d) < roadGap ? kRoadY : bed;
        w.props.Box(at + across * d + Vector3(0, base, 0), {2.6f, 0.12f, 0.32f}, yaw + 90.0f, kSleeper);
    }
    for (float s : {-0.72f, 0.72f})
        for (float d = -reach; d < reach; d += 20.0f) {
            float mid = d + 10.0f;
            // A piece takes the height that suits its midpoint: those centred at -10 and 10 lie at
            // road level, the next, at 30, on the bed. The 0.12 added below is the thickness of a
            // sleeper.
            float base = std::fabs(mid) < roadGap ? kRoadY : bed;
            w.props.Box(at + across * mid + roadDir * s + Vector3(0, base + 0.12f, 0), {0.16f, 0.16f, 20.0f}, yaw, kRail);
        }
}

// Houses, trees and lamps round a station, clear of the roads.
void Village(Build& w, Transform* colliders, Vector3 centre, Vector3 out) {
    // These are 70 attempts, not 70 houses: a spot too near a road or a kept point is dropped
    // without another try.
    for (int i = 0; i < 70; ++i) {
        float a = w.Rand(0, 2 * engine::Mathf::PI), d = w.Rand(60.0f, 330.0f);
        Vector3 p = centre + Vector3(std::cos(a) * d, 0, std::sin(a) * d);
        if (w.RoadClearance(p) < 14.0f || w.NearKept(p, 40.0f)) continue;
        // Snapped to the nearest quarter turn, then turned by up to 8 either way: a yaw of 130
        // becomes 90 and ends between 82 and 98.
        float yaw = std::round(YawOf(out) / 90.0f) * 90.0f + w.Rand(-8, 8);
        Vector3 size{w.Rand(8, 16), w.Rand(4, 11), w.Rand(8, 14)};
        Building(w, colliders, p, size, yaw, kBuildingColors[w.RandInt(0, 6)]);
    }
    for (int i = 0; i < 120; ++i) {
        float a = w.Rand(0, 2 * engine::Mathf::PI), d = w.Rand(30.0f, 380.0f);
        Vector3 p = centre + Vector3(std::cos(a) * d, 0, std::sin(a) * d);
        // Nor on the station's platforms, whose canopies their crowns would pierce.
        bool platforms = glm::length(p - centre) < 60.0f && w.RoadClearance(p) < 9.0f;
        if (w.RoadClearance(p) < 4.0f || w.NearKept(p, 30.0f) || platforms) continue;
        Tree(w, p, w.Rand(0.8f, 1.3f), w.Rand(0, 1) < 0.5f);
    }
}

Color CareerGround(Vector3 p, const RoadNetwork& net) {
    // Sand between cities, green round them.
    float nearest = 1e9f;
    for (int i = 0; i < TheCareerMap().StationCount(); ++i)
        nearest = std::min(nearest, glm::length(p - net.nodes[size_t(CareerTerminalNode(i))].position));
    // Fully green up to 250 from the nearest terminal and pure sand from 600 on; at 425 the share
    // is 1 - 175 / 350 = 0.5.
    float green = Mathf::Clamp01(1.0f - (nearest - 250.0f) / 350.0f);
    float n = Noise(p);
    Color sand = Shade(Color::Lerp(palette::sand, Color::FromHex(0xd2a86a), n), 0.74f);
    Color grass = Shade(Color::Lerp(palette::grass, palette::grassDark, n), 0.8f);
    return Color::Lerp(sand, grass, green);
}

}  // namespace

// The career map's network, shared by the builder and the route queries.
// Rebuilt when the table in use changes.
static const RoadNetwork& CareerNet() {
    // Callers get a reference to this one object. A rebuild assigns into it, so pointers to its
    // roads or nodes must not be kept across a change of version.
    static RoadNetwork n;
    static int version = -1;
    if (version != CareerMapVersion()) {
        n = CareerNetwork(TheCareerMap());
        version = CareerMapVersion();
    }
    return n;
}

// Takes the highest-numbered lane of each leg, joins the legs in order and resamples the joined
// line as a whole. The path is empty when an index is out of range or both stations are the same,
// and its points are flattened to height 0.
std::vector<Vector3> CareerRoutePath(int from, int to) {
    const int count = TheCareerMap().StationCount();
    if (from < 0 || to < 0 || from >= count || to >= count || from == to) return {};
    const RoadNetwork& n = CareerNet();
    auto legs = n.Route(CareerTerminalNode(from), CareerTerminalNode(to));
    std::vector<Vector3> pts;
    for (auto& l : legs) {
        const Road& r = n.roads[size_t(l.road)];
        auto lane = n.LaneLine(l.road, l.direction, r.lanes - 1, 5.0f);
        pts.insert(pts.end(), lane.begin(), lane.end());
    }
    auto out = Resample(pts, 20.0f);
    for (auto& p : out) p.y = 0.0f;
    return out;
}

BuiltWorld BuildCareerWorld() {
    BuiltWorld out;
    Build w;
    // A copy, so whatever the build does to its network leaves the one used by route queries
    // alone.
    w.net = CareerNet();
    auto* root = GameObject::Create("World");
    auto* colliders = Empty("Colliders", &root->transform());
    auto* tgo = GameObject::Create("TrafficSystem", &root->transform());
    out.traffic = tgo->AddComponent<TrafficSystem>();

    BuildRoads(w, false, false);
    BuildLanes(w);

    // Stations.
    const CareerMap& map = TheCareerMap();
    const int count = map.StationCount();
    for (int i = 0; i < count; ++i) {
        int t = CareerTerminalNode(i);
        int access = -1;
        // The terminal needs at least one road, because access indexes the road list next. With
        // several, the last one listed wins.
        for (int ri : w.net.RoadsAt(t)) access = ri;
        const Road& r = w.net.roads[size_t(access)];  // runs from the junction to the terminal
        float len = Length(w.net.Trimmed(access));
        Vector3 end = w.net.nodes[size_t(t)].position;
        Vector3 out3 = glm::normalize(end - w.net.nodes[size_t(r.a)].position);
        std::string nm = map.stations[size_t(i)].id;
        // Direction 1 leaves the terminal, so the start bay lies 14 from it; direction 0 comes in,
        // so the arrival bay lies 22 short of the end.
        Socket& st = w.OnRoad(nm + "Start", "stationStart", access, 1, 14.0f);
        st.station = i;
        // Copy now: adding a socket may move the list that `st` points into.
        Vector3 stPos = st.position;
        float stOffset = st.laneOffset, stYaw = st.yaw;
        Socket& ar = w.OnRoad(nm + "Arrival", "stationArrival", access, 0, len - 22.0f);
        ar.station = i;
        ar.length = 24.0f;
        ar.width = r.lanes * r.laneWidth + 1.0f;
        // Waiting passengers stand on the platform beside the start bay (door side).
        Vector3 right = RightOf(-out3);
        // stPos is already stOffset away from the centre line, so that much is taken off again.
        // With a half width of 8 and an offset of 5 the shift is 5.5, which puts the group 10.5
        // from the centre, the same value laneOffset gets below.
        Socket& ps = w.Add(nm + "Passengers", "stationPassengers", stPos + right * (r.halfWidth() - stOffset + 2.5f) + Vector3(0, 0.25f, 0),
                           stYaw, r.halfWidth());
        ps.station = i;
        ps.laneOffset = r.halfWidth() + 2.5f;
        Terminal(w, &colliders->transform(), end, out3, r.halfWidth(), nm);
        AddNavStrip(w, Resample(w.net.Trimmed(access), 6.0f), r.halfWidth());
        for (float d = 20.0f; d < len - 10.0f; d += 30.0f)
            for (float s : {-1.0f, 1.0f}) {
                Vector3 fwd;
                Vector3 p = PointAt(w.net.Trimmed(access), d, &fwd);
                // For len 200 the lamps stand at 20, 50, 80, 110 and 140, and the one at 170 is
                // left out.
                if (d > len - 60.0f) continue;  // platforms there
                Lamp(w, p + RightOf(fwd) * s * (r.halfWidth() + 1.5f), RightOf(fwd) * -s);
            }
        Village(w, &colliders->transform(), end, out3);
    }

    HighwayZones(w);
    // One of each scripted scene somewhere on the map.
    auto roadNamed = [&](const std::string& n) {
        // The first match wins, and a name that matches nothing falls back to road 0.
        for (size_t i = 0; i < w.net.roads.size(); ++i)
            if (w.net.roads[i].name == n) return int(i);
        return 0;
    };
    // The animals cross the first station's spoke, the railway the highway from the third station
    // to the fourth, the leaves fall on the highway from the fourth to the next.
    auto id = [&](int i) { return map.stations[size_t(i % count)].id; };
    int animalRoad = roadNamed("Spoke" + id(0)), railRoad = roadNamed("Highway" + id(2) + id(3)),
        leafRoad = roadNamed("Highway" + id(3) + id(4));
    float animalLen = Length(w.net.Trimmed(animalRoad));
    w.keepClear.push_back(w.OnRoad("animalCrossing_0", "animalCrossing", animalRoad, 0, animalLen * 0.78f).position);
    {
        float len = Length(w.net.Trimmed(railRoad));
        Socket& lc = w.OnRoad("levelCrossing_0", "levelCrossing", railRoad, 0, len * 0.76f);
        Vector3 fwd;
        Vector3 c = PointAt(w.net.Trimmed(railRoad), len * 0.76f, &fwd);
        // OnRoad placed the socket in a lane; the crossing belongs to the whole road, so it is
        // moved to the centre line before the point is kept clear.
        lc.laneOffset = 0;
        lc.position = c;
        w.keepClear.push_back(c);
        Railway(w, c, fwd);
        for (int dir = 0; dir < 2; ++dir) {
            // Both switches lie 220 ahead of the crossing as the driver meets it. With len 1000,
            // direction 0 gets 760 - 220 = 540; direction 1 meets the crossing at 240 and gets 20.
            float d = dir == 0 ? len * 0.76f - 220.0f : len * 0.24f - 220.0f;
            w.OnRoad("sceneSwitch_" + std::to_string(dir), "sceneSwitch", railRoad, dir, d);
        }
    }
    {
        float len = Length(w.net.Trimmed(leafRoad));
        Socket& lv = w.OnRoad("leaves_0", "leaves", leafRoad, 0, len * 0.77f);
        lv.length = 160.0f;
        lv.width = 30.0f;
        // A row of trees shedding over the stretch.
        auto line = w.net.Trimmed(leafRoad);
        // The trees span 90 either way while the zone is 160 long, so the rows reach 10 beyond it
        // at both ends.
        for (float d = len * 0.77f - 90.0f; d < len * 0.77f + 90.0f; d += 9.0f) {
            Vector3 fwd;
            Vector3 p = PointAt(line, d, &fwd);
            for (float s : {-1.0f, 1.0f}) Tree(w, p + RightOf(fwd) * s * (w.net.roads[size_t(leafRoad)].halfWidth() + 5.0f), 1.3f, false);
        }
    }
    // Walkable ground at every activity stop: the carriageway there and a waiting area beside it.
    for (const Socket& s : w.sockets) {
        if (s.kind != "activity") continue;
        Quaternion q = Euler(0, s.yaw, 0);
        // Takes the lane offset off again to get back to the centre line. With a half width of 8
        // the quad then runs from -8 to 22 across the road and 40 each way along it.
        Vector3 centre = s.position - q * Vector3(s.laneOffset, 0, 0);
        Vector3 y(0, kRoadY, 0);
        float hw = s.roadHalfWidth, out = hw + 14.0f;
        Vector3 a = centre + q * Vector3(-hw, 0, -40), b = centre + q * Vector3(out, 0, -40);
        Vector3 c = centre + q * Vector3(out, 0, 40), d = centre + q * Vector3(-hw, 0, 40);
        w.nav.AddQuad(a + y, b + y, c + y, d + y);
    }
    LightSockets(w, out.traffic, "");
    // A school crossing at the light of the interchange's approach from Sharjah.
    for (auto& s : w.sockets)
        if (s.kind == "trafficLight" && s.name.size() && glm::length(s.position) < 60.0f) {
            // The socket is copied before push_back, which may move the list and leave s dangling;
            // for the same reason the loop must end right after it. The light is picked by its
            // distance from the origin, and only the first match is used.
            Socket sc = s;
            sc.name = "schoolCrossing_0";
            sc.kind = "schoolCrossing";
            sc.stopLines.clear();
            w.sockets.push_back(sc);
            break;
        }
    ResetZones(w);

    // Highway furniture: fences near junctions, signs at direction zones, scattered trees.
    for (size_t ri = 0; ri < w.net.roads.size(); ++ri) {
        const Road& r = w.net.roads[ri];
        if (!r.highway) continue;
        auto line = w.net.Trimmed(int(ri));
        float len = Length(line);
        // The clamp keeps a highway shorter than 260 from passing a negative distance.
        auto near = Cut(line, 0.0f, std::max(0.0f, len - 260.0f));
        for (float s : {-1.0f, 1.0f}) Fence(w, near, s * (r.halfWidth() + 3.0f));
        for (float d = 40.0f; d < 240.0f; d += 50.0f) {
            Vector3 fwd;
            Vector3 p = PointAt(line, d, &fwd);
            for (float s : {-1.0f, 1.0f}) Lamp(w, p + RightOf(fwd) * s * (r.halfWidth() + 1.5f), RightOf(fwd) * -s);
        }
        // One try per 45 of length: a highway 900 long gets 20, some of which the checks below
        // reject.
        for (int i = 0; i < int(len / 45.0f); ++i) {
            Vector3 fwd;
            Vector3 p = PointAt(line, w.Rand(0, len), &fwd);
            float side = w.Rand(0, 1) < 0.5f ? -1.0f : 1.0f;
            Vector3 q = p + RightOf(fwd) * side * (r.halfWidth() + w.Rand(14.0f, 90.0f));
            // The spot is off this highway by construction, but it may still land on or beside
            // another road.
            if (w.RoadClearance(q) < 8.0f || w.NearKept(q, 35.0f)) continue;
            Tree(w, q, w.Rand(0.8f, 1.4f), w.Rand(0, 1) < 0.6f);
        }
        // Shrubs and rocks close to the road so the desert reads at speed.
        for (int i = 0; i < int(len / 18.0f); ++i) {
            Vector3 fwd;
            Vector3 p = PointAt(line, w.Rand(0, len), &fwd);
            float side = w.Rand(0, 1) < 0.5f ? -1.0f : 1.0f;
            Vector3 q = p + RightOf(fwd) * side * (r.halfWidth() + w.Rand(6.0f, 140.0f));
            if (w.RoadClearance(q) < 4.0f || w.NearKept(q, 30.0f)) continue;
            if (i % 2)
                w.props.Add(*w.proto.sphere, q, Vector3(w.Rand(1.0f, 2.0f), w.Rand(0.8f, 1.5f), w.Rand(1.0f, 2.0f)), 0,
                            Shade(Color::FromHex(0x8a9a5b), w.Rand(0.85f, 1.1f)));
            else
                w.props.Add(*w.proto.sphere, q, Vector3(w.Rand(1.2f, 3.5f), w.Rand(0.8f, 2.0f), w.Rand(1.2f, 3.0f)), w.Rand(0, 180),
                            Shade(Color::FromHex(0xa07d5a), w.Rand(0.85f, 1.1f)));
        }
    }
    for (auto& s : w.sockets)
        if (s.kind == "direction") {
            Quaternion q = Euler(0, s.yaw, 0);
            // The socket sits laneOffset from the centre, so this shift puts the sign 2 beyond the
            // road's edge. The half turn reverses it against the direction of travel.
            Sign(w, s.position + q * Vector3(s.roadHalfWidth - s.laneOffset + 2.0f, 0, 0), s.yaw + 180.0f, Color::FromHex(0x2e7d4f));
        }

    // Desert between the cities: low dunes, rocks and shrubs.
    for (int i = 0; i < 900; ++i) {
        Vector3 p(w.Rand(-2300, 2300), 0, w.Rand(-2300, 2300));
        float nearest = 1e9f;
        for (int k = 0; k < count; ++k) nearest = std::min(nearest, glm::length(p - w.net.nodes[size_t(CareerTerminalNode(k))].position));
        // Village houses and trees reach at most 380 from a terminal, so a limit of 450 keeps the
        // desert pieces out of them.
        if (nearest < 450.0f || w.RoadClearance(p) < 25.0f || w.NearKept(p, 60.0f)) continue;
        int kind = i % 3;
        if (kind == 0) {
            Vector3 size(w.Rand(20, 60), w.Rand(2, 6), w.Rand(14, 40));
            // Tinted from the ground colour at the same point, so that a dune blends into the
            // terrain around it.
            w.props.Add(*w.proto.sphere, p, size, w.Rand(0, 180), Shade(CareerGround(p, w.net), w.Rand(0.92f, 1.05f)));
        } else if (kind == 1) {
            w.props.Add(*w.proto.sphere, p, Vector3(w.Rand(1.5f, 4.0f), w.Rand(1.0f, 2.5f), w.Rand(1.5f, 3.5f)), w.Rand(0, 180),
                        Color::FromHex(0x9c7b5b));
        } else {
            w.props.Add(*w.proto.sphere, p, Vector3(w.Rand(1.2f, 2.2f)), 0, Color::FromHex(0x8a9a5b));
        }
    }
    Ground(w, &root->transform(), 2400.0f, 96, [&](Vector3 p) { return CareerGround(p, w.net); });
    Finish(w, out, root, false);
    // Moving empties the build's list, so this comes after the last step that is handed w.
    out.sockets = std::move(w.sockets);
    return out;
}

}  // namespace busway::content
