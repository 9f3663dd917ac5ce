#include "content/world/World.h"

#include <cmath>
#include <random>

#include "content/common/Kit.h"
#include "content/world/MeshBatch.h"
#include "content/world/RoadNetwork.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/traffic/TrafficSystem.h"

namespace busway::content {

std::vector<const Socket*> BuiltWorld::OfKind(const std::string& kind) const {
    std::vector<const Socket*> out;
    for (const auto& s : sockets)
        if (s.kind == kind) out.push_back(&s);
    return out;
}

const Socket* BuiltWorld::Find(const std::string& name) const {
    for (const auto& s : sockets)
        if (s.name == name) return &s;
    return nullptr;
}

namespace {
using namespace engine;
using namespace world;

Color Shade(Color c, float f) { return {std::clamp(c.r * f, 0.0f, 1.0f), std::clamp(c.g * f, 0.0f, 1.0f), std::clamp(c.b * f, 0.0f, 1.0f), c.a}; }

const Color kBuildingColors[] = {palette::wall, Color::FromHex(0xe8d5b7), Color::FromHex(0xd7c4a3), Color::FromHex(0xc9d6df),
                                 Color::FromHex(0xf2e2c4), Color::FromHex(0xb8c4bb), Color::FromHex(0xe3c9c9)};
const Color kShoulder = Color::FromHex(0x8d8a80);
// The lit vertex colours read brighter than flat ones; pavements need a step down to stay grey.
const Color kPavement = Color::FromHex(0xa39d92);
const Color kKerb = Color::FromHex(0xc4beb2);
const Color kRail = Color::FromHex(0x6b6e73);
const Color kSleeper = Color::FromHex(0x6d4c35);
const Color kBallast = Color::FromHex(0x9b948a);

// Lift of each surface layer above the ground, so nothing flickers.
constexpr float kRoadY = 0.05f;
constexpr float kMarkY = 0.09f;

// Everything a builder collects before it makes objects.
struct Build {
    RoadNetwork net;
    MeshBatch roads{200.0f};   // drivable surfaces: drawn and collided
    MeshBatch props{200.0f};   // everything else static
    Protos proto;
    NavMeshSources nav;
    std::vector<Socket> sockets;
    std::vector<TrafficLane> lanes;
    std::vector<LaneInfo> laneInfo;
    std::mt19937 rng{7u};
    std::vector<Vector3> keepClear;  // places props stay away from (sockets beside roads)
    std::vector<Vector3> sideClear;  // roadside builds (fuel, stations, police, tolls)

    float Rand(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
    int RandInt(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); }

    // Distance from p to the nearest road edge (negative on a road).
    float RoadClearance(Vector3 p) const {
        float best = 1e9f;
        for (auto& r : net.roads) {
            Vector3 a = r.points.front(), b = r.points.back();
            // Cheap reject against the road's bounding box.
            float pad = 120.0f;
            if (p.x < std::min(a.x, b.x) - pad || p.x > std::max(a.x, b.x) + pad || p.z < std::min(a.z, b.z) - pad ||
                p.z > std::max(a.z, b.z) + pad)
                continue;
            best = std::min(best, DistanceToLine(r.points, p) - r.halfWidth());
        }
        for (auto& n : net.nodes)
            if (n.radius > 0) best = std::min(best, glm::length(p - n.position) - n.radius * 1.4f);
        return best;
    }
    bool NearKept(Vector3 p, float r) const {
        for (auto& k : keepClear)
            if (glm::length(Vector3(p.x - k.x, 0, p.z - k.z)) < r) return true;
        return false;
    }

    Socket& Add(std::string name, std::string kind, Vector3 pos, float yaw, float halfWidth) {
        Socket s;
        s.name = std::move(name);
        s.kind = std::move(kind);
        s.position = pos;
        s.yaw = yaw;
        s.roadHalfWidth = halfWidth;
        sockets.push_back(std::move(s));
        return sockets.back();
    }
    // A socket on the carriageway of a road direction, `d` units along it.
    Socket& OnRoad(std::string name, std::string kind, int road, int dir, float d) {
        const Road& r = net.roads[size_t(road)];
        auto line = net.Trimmed(road);
        if (dir == 1) std::reverse(line.begin(), line.end());
        Vector3 fwd;
        Vector3 c = PointAt(line, d, &fwd);
        float off = r.lanes * r.laneWidth * 0.5f;
        Socket& s = Add(std::move(name), std::move(kind), c + RightOf(fwd) * off, YawOf(fwd), r.halfWidth());
        s.laneOffset = off;
        return s;
    }
};

// --- Roads ---------------------------------------------------------------------------------

void Strip(MeshBatch& b, const std::vector<Vector3>& line, float width, float lift, float offset, Color c) {
    // Chunks, so each lands in its own cell and is culled with it.
    const size_t chunk = 12;
    for (size_t s = 0; s + 1 < line.size(); s += chunk) {
        std::vector<Vector3> part(line.begin() + long(s), line.begin() + long(std::min(line.size(), s + chunk + 1)));
        auto m = Mesh::Ribbon(part, width, 1.0f, lift, offset);
        b.Add(*m, Matrix4(1.0f), c);
    }
}

void Dashes(MeshBatch& b, const std::vector<Vector3>& line, float width, float dash, float gap, float offset, Color c) {
    const size_t chunk = 12;
    for (size_t s = 0; s + 1 < line.size(); s += chunk) {
        std::vector<Vector3> part(line.begin() + long(s), line.begin() + long(std::min(line.size(), s + chunk + 1)));
        auto m = Mesh::DashedRibbon(part, width, dash, gap, kMarkY, offset);
        if (!m->indices.empty()) b.Add(*m, Matrix4(1.0f), c);
    }
}

// A flat quad for the navigation input and the drawn surface at once.
void SurfaceQuad(Build& w, Vector3 centre, Vector2 half, float yaw, Color c, bool nav) {
    w.roads.Box(centre + Vector3(0, kRoadY - 0.2f, 0), {half.x * 2, 0.2f, half.y * 2}, yaw, c);
    if (!nav) return;
    Quaternion q = Euler(0, yaw, 0);
    Vector3 x = q * Vector3(half.x, 0, 0), z = q * Vector3(0, 0, half.y);
    Vector3 p = centre + Vector3(0, kRoadY, 0);
    w.nav.AddQuad(p - x - z, p + x - z, p + x + z, p - x + z);
}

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
        float paved = r.lanes * r.laneWidth;
        Strip(w.roads, line, hw * 2, kRoadY, 0, r.highway ? kShoulder : palette::asphalt);
        if (r.highway) Strip(w.roads, line, paved * 2, kRoadY + 0.01f, 0, palette::asphalt);
        if (navAll) AddNavStrip(w, line, hw);
        // Markings.
        if (r.highway) {
            Strip(w.props, line, 0.2f, kMarkY, -0.2f, palette::markingYellow);
            Strip(w.props, line, 0.2f, kMarkY, 0.2f, palette::markingYellow);
            for (float s : {-1.0f, 1.0f}) {
                Strip(w.props, line, 0.22f, kMarkY, s * (paved - 0.25f), palette::marking);
                for (int k = 1; k < r.lanes; ++k) Dashes(w.props, line, 0.18f, 4.0f, 8.0f, s * k * r.laneWidth, palette::marking);
            }
        } else {
            Dashes(w.props, line, 0.16f, 3.0f, 4.0f, 0.0f, palette::marking);
            if (!city) for (float s : {-1.0f, 1.0f}) Strip(w.props, line, 0.18f, kMarkY, s * (hw - 0.4f), palette::marking);
        }
    }
    // Junction surfaces.
    for (auto& n : w.net.nodes) {
        if (n.radius <= 0) continue;
        if (city) {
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
        if (r.b == node) std::reverse(line.begin(), line.end());
        Vector3 dir;
        PointAt(line, 0.0f, &dir);
        Vector3 side = RightOf(dir);
        float yaw = YawOf(dir);
        Vector3 c = n.position + dir * (n.radius + 2.0f) + Vector3(0, kMarkY, 0);
        float hw = r.halfWidth() - 0.6f;
        for (float s = -hw + 0.4f; s < hw; s += 1.1f) w.props.Box(c + side * s, {0.55f, 0.02f, 3.0f}, yaw, palette::marking);
        // Stop bar on the incoming half.
        Vector3 bar = n.position + dir * (n.radius + 4.0f) - side * (r.lanes * r.laneWidth * 0.5f) + Vector3(0, kMarkY, 0);
        w.props.Box(bar, {r.lanes * r.laneWidth, 0.02f, 0.4f}, yaw, palette::marking);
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
    for (size_t i = 0; i < w.lanes.size(); ++i) {
        const LaneInfo& a = w.laneInfo[i];
        for (size_t j = 0; j < w.lanes.size(); ++j) {
            const LaneInfo& b = w.laneInfo[j];
            if (b.fromNode != a.toNode || b.road == a.road) continue;
            int lanesB = w.net.roads[size_t(b.road)].lanes;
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

// --- Props ----------------------------------------------------------------------------------

void Tree(Build& w, Vector3 p, float s, bool palm) {
    Color leaves = w.Rand(0, 1) < 0.5f ? palette::leaf1 : palette::leaf2;
    leaves = Shade(leaves, w.Rand(0.85f, 1.1f));
    if (palm) {
        w.props.Add(*w.proto.cylinder, p + Vector3(0, 3.5f * s, 0), {0.35f * s, 7.0f * s, 0.35f * s}, 0, palette::trunk);
        for (int k = 0; k < 5; ++k) {
            float yaw = k * 72.0f + w.Rand(0, 30);
            Quaternion q = Euler(20, yaw, 0);
            Matrix4 at = glm::translate(Matrix4(1.0f), p + Vector3(0, 7.0f * s, 0) + q * Vector3(0, 0, 1.4f * s)) *
                         glm::mat4_cast(q) * glm::scale(Matrix4(1.0f), Vector3(1.0f * s, 0.12f * s, 3.0f * s));
            w.props.Add(*w.proto.box, at, leaves);
        }
        return;
    }
    w.props.Add(*w.proto.cylinder, p + Vector3(0, 1.2f * s, 0), {0.35f * s, 2.4f * s, 0.35f * s}, 0, palette::trunk);
    w.props.Add(*w.proto.sphere, p + Vector3(0, 3.2f * s, 0), Vector3(2.8f * s), w.Rand(0, 90), leaves);
    w.props.Add(*w.proto.sphere, p + Vector3(0.4f * s, 4.3f * s, 0.2f * s), Vector3(1.9f * s), 0, Shade(leaves, 1.08f));
}

void Lamp(Build& w, Vector3 p, Vector3 towardRoad) {
    float yaw = YawOf(towardRoad);
    w.props.Add(*w.proto.cylinder, p + Vector3(0, 3.5f, 0), {0.18f, 7.0f, 0.18f}, 0, palette::metal);
    w.props.Add(*w.proto.box, p + Vector3(0, 7.0f, 0) + towardRoad * 0.9f, {0.14f, 0.14f, 1.9f}, yaw, palette::metal);
    w.props.Add(*w.proto.box, p + Vector3(0, 6.9f, 0) + towardRoad * 1.8f, {0.45f, 0.18f, 0.8f}, yaw, Color::FromHex(0xfff3c4));
}

void Bench(Build& w, Vector3 p, float yaw) {
    Quaternion q = Euler(0, yaw, 0);
    w.props.Box(p, {1.8f, 0.45f, 0.5f}, yaw, palette::trunk);
    w.props.Box(p + q * Vector3(0, 0.45f, -0.25f), {1.8f, 0.5f, 0.08f}, yaw, palette::trunk);
}

void Sign(Build& w, Vector3 p, float yaw, Color board) {
    w.props.Add(*w.proto.cylinder, p + Vector3(0, 1.6f, 0), {0.12f, 3.2f, 0.12f}, 0, palette::metal);
    w.props.Box(p + Vector3(0, 2.6f, 0), {2.4f, 1.3f, 0.1f}, yaw, board);
    w.props.Box(p + Vector3(0, 2.75f, 0) + Euler(0, yaw, 0) * Vector3(0, 0, -0.06f), {2.0f, 0.18f, 0.02f}, yaw, palette::marking);
}

void Fence(Build& w, const std::vector<Vector3>& line, float offset) {
    auto l = Resample(Offset(line, offset), 4.0f);
    for (size_t i = 0; i < l.size(); ++i) {
        w.props.Box(l[i], {0.12f, 1.2f, 0.12f}, 0, palette::metal);
        if (i + 1 < l.size()) {
            Vector3 d = l[i + 1] - l[i];
            for (float y : {0.5f, 1.0f})
                w.props.Box((l[i] + l[i + 1]) * 0.5f + Vector3(0, y, 0), {0.06f, 0.08f, glm::length(d)}, YawOf(d), palette::metal);
        }
    }
}

// A fixed box collider standing on its foot, for scenery the mesh batch draws.
void Solid(Transform* colliders, const char* name, Vector3 foot, Vector3 size, float yaw) {
    auto* go = GameObject::Create(name, colliders);
    go->transform().localPosition = foot + Vector3(0, size.y * 0.5f, 0);
    go->transform().localRotation = Euler(0, yaw, 0);
    go->AddComponent<BoxCollider>(Vector3(0.0f), size);
}

// A low-poly block with window bands and a roof, with a collider.
void Building(Build& w, Transform* colliders, Vector3 foot, Vector3 size, float yaw, Color wall) {
    w.props.Box(foot, size, yaw, wall);
    Quaternion q = Euler(0, yaw, 0);
    int floors = std::max(1, int(size.y / 3.2f));
    for (int f = 0; f < floors; ++f) {
        float y = 1.2f + f * 3.2f;
        if (y + 1.3f > size.y) break;
        w.props.Box(foot + Vector3(0, y, 0), {size.x + 0.08f, 1.3f, size.z + 0.08f}, yaw, palette::glass);
    }
    Color roof = size.y > 14 ? Shade(wall, 0.7f) : palette::roof;
    w.props.Box(foot + Vector3(0, size.y, 0), {size.x + 0.6f, 0.5f, size.z + 0.6f}, yaw, roof);
    if (size.y > 14) w.props.Box(foot + Vector3(0, size.y + 0.5f, 0) + q * Vector3(size.x * 0.2f, 0, 0), {size.x * 0.3f, 2.0f, size.z * 0.3f}, yaw, palette::metal);
    Solid(colliders, "Building", foot, size, yaw);
}

// A bus terminal: paved plaza, the hall, platform canopies, bay markings.
// With `baysRight` the station's own bays stand on the right of the approach, so only the left
// gets a platform: one there would wall the bays off from the road.
void Terminal(Build& w, Transform* colliders, Vector3 end, Vector3 out, float roadHalf, const std::string& name,
              bool baysRight = false) {
    float yaw = YawOf(out);
    Vector3 side = RightOf(out);
    Vector3 plaza = end + out * 24.0f;
    SurfaceQuad(w, plaza, {30.0f, 24.0f}, yaw, palette::asphalt, true);
    // Bays.
    for (int k = -2; k <= 2; ++k) {
        Vector3 c = plaza + side * (k * 8.0f) + Vector3(0, kMarkY, 0);
        w.props.Box(c + side * 4.0f, {0.2f, 0.02f, 16.0f}, yaw, palette::marking);
        if (k == -2) w.props.Box(c - side * 4.0f, {0.2f, 0.02f, 16.0f}, yaw, palette::marking);
    }
    // Hall at the far end.
    Building(w, colliders, plaza + out * 33.0f, {46.0f, 9.0f, 14.0f}, yaw, palette::wall);
    w.props.Box(plaza + out * 25.5f + Vector3(0, 9.0f, 0), {40.0f, 0.5f, 3.5f}, yaw, palette::busStripe);
    Sign(w, plaza + out * 25.0f + side * 18.0f, yaw + 180.0f, palette::accent);
    // Platforms with canopies on both sides of the approach.
    for (float s : {-1.0f, 1.0f}) {
        if (baysRight && s > 0) continue;
        Vector3 base = end - out * 26.0f + side * s * (roadHalf + 2.5f);
        w.roads.Box(base + Vector3(0, -0.0f, 0), {5.0f, 0.25f, 54.0f}, yaw, kPavement);
        w.props.Box(base - side * s * 2.4f, {0.3f, 0.3f, 54.0f}, yaw, kKerb);
        // The canopy is solid, so the chase and intro cameras keep out of it.
        for (float d : {-22.0f, -8.0f, 8.0f, 22.0f}) {
            w.props.Box(base + out * d + side * s * 1.6f, {0.25f, 3.6f, 0.25f}, 0, palette::metal);
            Solid(colliders, "CanopyPillar", base + out * d + side * s * 1.6f, {0.25f, 3.6f, 0.25f}, 0);
        }
        w.props.Box(base + Vector3(0, 3.6f, 0), {5.4f, 0.3f, 50.0f}, yaw, palette::busStripe);
        Solid(colliders, "Canopy", base + Vector3(0, 3.6f, 0), {5.4f, 0.3f, 50.0f}, yaw);
        for (float d : {-12.0f, 0.0f, 12.0f}) Bench(w, base + out * d + side * s * 1.4f, yaw + s * 90.0f);
        w.nav.AddQuad(base + out * -27.0f - side * 2.5f + Vector3(0, 0.25f, 0), base + out * -27.0f + side * 2.5f + Vector3(0, 0.25f, 0),
                      base + out * 27.0f + side * 2.5f + Vector3(0, 0.25f, 0), base + out * 27.0f - side * 2.5f + Vector3(0, 0.25f, 0));
    }
    (void)name;
}

void Ground(Build& w, Transform* root, float half, int cells, const std::function<Color(Vector3)>& colour) {
    auto m = Mesh::Plane({half * 2, half * 2}, cells);
    m->colors.resize(m->vertices.size());
    for (size_t i = 0; i < m->vertices.size(); ++i) m->colors[i] = colour(m->vertices[i]);
    m->MarkChanged();
    auto* go = GameObject::Create("Ground", root);
    go->AddComponent<MeshRenderer>(m, Material::Create(Color::white()))->castShadows = false;
    go->AddComponent<BoxCollider>(Vector3(0, -0.5f, 0), Vector3(half * 2, 1.0f, half * 2));
    // Unseen walls round the edge, so nothing drives off the end of the world.
    for (int side = 0; side < 4; ++side) {
        bool alongX = side < 2;
        float sign = side % 2 ? 1.0f : -1.0f;
        auto* wall = GameObject::Create("EdgeWall", &go->transform());
        Vector3 centre = alongX ? Vector3(0, 5, sign * half) : Vector3(sign * half, 5, 0);
        Vector3 size = alongX ? Vector3(half * 2, 10, 2) : Vector3(2, 10, half * 2);
        wall->AddComponent<BoxCollider>(centre, size);
    }
    (void)w;
}

float Noise(Vector3 p) {
    return 0.5f + 0.25f * std::sin(p.x * 0.011f + 1.3f) * std::cos(p.z * 0.013f) + 0.25f * std::sin((p.x + p.z) * 0.0037f);
}

// Scene-wide look, applied once the scene is live (a scene load resets it after building).
class WorldLook : public Component {
public:
    float fogStart = 120.0f, fogEnd = 480.0f;
    void Start() override {
        RenderSettings::fog = true;
        RenderSettings::fogStartDistance = fogStart;
        RenderSettings::fogEndDistance = fogEnd;
    }
};

GameObject* Finish(Build& w, BuiltWorld& out, GameObject* root, bool navigation) {
    auto mat = Material::Create(Color::white());
    mat->name = "WorldProps";
    auto roadMat = Material::Create(Color::white());
    roadMat->name = "WorldRoads";
    auto* statics = Empty("Statics", &root->transform());
    w.roads.castShadows = false;  // flat: nothing to cast
    // Buildings, trees and street furniture cast; only the cells near the bus reach the shadow map.
    w.props.castShadows = true;
    w.roads.Flush(&statics->transform(), "Road", roadMat, true);
    w.props.Flush(&statics->transform(), "Props", mat, false);
    out.traffic->SetLanes(w.lanes);
    // Half a scene's build work: only for a scene whose mini-map asks it for routes.
    if (navigation) {
        NavMeshBuildSettings ns;
        ns.cellSize = 0.6f;
        NavMesh::Build(w.nav.vertices, w.nav.indices, ns);
    }
    root->AddComponent<WorldLook>();
    out.root = root;
    return root;
}

// --- Career ---------------------------------------------------------------------------------

struct Along {
    const char* kind;
    float at;  // share of the carriageway's length
};
// Zones along every highway carriageway, in driving order.
const Along kHighwayZones[] = {{"announcement", 0.06f}, {"densityLow", 0.12f}, {"activity", 0.2f},  {"fuel", 0.32f},
                               {"toll", 0.46f},         {"speedLimit", 0.58f}, {"checkpost", 0.68f}, {"densityHigh", 0.86f}};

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
                if (kind == "speedLimit") name = "speedLimit_" + std::to_string(limits[zoneCount++ % 8]) + "_" + tag;
                Socket& s = w.OnRoad(name, kind, int(ri), dir, len * z.at);
                if (kind == "densityLow" || kind == "densityHigh") {
                    s.length = 20.0f;
                    s.width = r.halfWidth() * 2;
                }
                w.keepClear.push_back(s.position);
                if (kind == "fuel" || kind == "activity" || kind == "checkpost" || kind == "toll") w.sideClear.push_back(s.position);
            }
            w.OnRoad("direction_" + tag, "direction", int(ri), dir, len - 160.0f);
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
            if (dir) std::reverse(line.begin(), line.end());
            int k = 0;
            for (float d = 60.0f; d + 200.0f < len; d += 230.0f) {
                Vector3 fwd;
                Vector3 c = PointAt(line, d + 100.0f, &fwd);
                Vector3 at = c + RightOf(fwd) * (r.halfWidth() + 28.0f);
                bool clash = false;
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

void Railway(Build& w, Vector3 at, Vector3 roadDir) {
    Vector3 across = RightOf(roadDir);
    float yaw = YawOf(across);
    const float bed = 0.35f, reach = 460.0f, roadGap = 14.0f;
    // A raised ballast bed, broken where the road crosses flush.
    for (float s : {-1.0f, 1.0f}) {
        float from = roadGap, to = reach;
        Vector3 c = at + across * (s * (from + to) * 0.5f);
        w.props.Box(c, {4.2f, bed, to - from}, yaw, kBallast);
        w.props.Box(c, {2.6f, bed + 0.02f, to - from}, yaw, Shade(kBallast, 0.9f));
    }
    for (float d = -reach; d <= reach; d += 1.2f) {
        float base = std::fabs(d) < roadGap ? kRoadY : bed;
        w.props.Box(at + across * d + Vector3(0, base, 0), {2.6f, 0.12f, 0.32f}, yaw + 90.0f, kSleeper);
    }
    for (float s : {-0.72f, 0.72f})
        for (float d = -reach; d < reach; d += 20.0f) {
            float mid = d + 10.0f;
            float base = std::fabs(mid) < roadGap ? kRoadY : bed;
            w.props.Box(at + across * mid + roadDir * s + Vector3(0, base + 0.12f, 0), {0.16f, 0.16f, 20.0f}, yaw, kRail);
        }
}

// Houses, trees and lamps round a station, clear of the roads.
void Village(Build& w, Transform* colliders, Vector3 centre, Vector3 out) {
    for (int i = 0; i < 70; ++i) {
        float a = w.Rand(0, 2 * engine::Mathf::PI), d = w.Rand(60.0f, 330.0f);
        Vector3 p = centre + Vector3(std::cos(a) * d, 0, std::sin(a) * d);
        if (w.RoadClearance(p) < 14.0f || w.NearKept(p, 40.0f)) continue;
        float yaw = std::round(YawOf(out) / 90.0f) * 90.0f + w.Rand(-8, 8);
        Vector3 size{w.Rand(8, 16), w.Rand(4, 11), w.Rand(8, 14)};
        Building(w, colliders, p, size, yaw, kBuildingColors[w.RandInt(0, 6)]);
    }
    for (int i = 0; i < 120; ++i) {
        float a = w.Rand(0, 2 * engine::Mathf::PI), d = w.Rand(30.0f, 380.0f);
        Vector3 p = centre + Vector3(std::cos(a) * d, 0, std::sin(a) * d);
        if (w.RoadClearance(p) < 4.0f || w.NearKept(p, 30.0f)) continue;
        Tree(w, p, w.Rand(0.8f, 1.3f), w.Rand(0, 1) < 0.5f);
    }
}

Color CareerGround(Vector3 p, const RoadNetwork& net) {
    // Sand between cities, green round them.
    float nearest = 1e9f;
    for (int i = 0; i < kCareerStationCount; ++i) nearest = std::min(nearest, glm::length(p - net.nodes[size_t(i)].position));
    float green = Mathf::Clamp01(1.0f - (nearest - 250.0f) / 350.0f);
    float n = Noise(p);
    Color sand = Shade(Color::Lerp(palette::sand, Color::FromHex(0xd2a86a), n), 0.74f);
    Color grass = Shade(Color::Lerp(palette::grass, palette::grassDark, n), 0.8f);
    return Color::Lerp(sand, grass, green);
}

}  // namespace

// The career map's network, shared by the builder and the route queries.
static const RoadNetwork& CareerNet() {
    static const RoadNetwork n = CareerNetwork();
    return n;
}

std::vector<Vector3> CareerRoutePath(int from, int to) {
    if (from < 0 || to < 0 || from > 3 || to > 3 || from == to) return {};
    const RoadNetwork& n = CareerNet();
    auto legs = n.Route(kCareerTerminal[from], kCareerTerminal[to]);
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
    w.net = CareerNet();
    auto* root = GameObject::Create("World");
    auto* colliders = Empty("Colliders", &root->transform());
    auto* tgo = GameObject::Create("TrafficSystem", &root->transform());
    out.traffic = tgo->AddComponent<TrafficSystem>();

    BuildRoads(w, false, false);
    BuildLanes(w);

    // Stations.
    for (int i = 0; i < kCareerStationCount; ++i) {
        int t = kCareerTerminal[i];
        int access = -1;
        for (int ri : w.net.RoadsAt(t)) access = ri;
        const Road& r = w.net.roads[size_t(access)];  // runs from the junction to the terminal
        float len = Length(w.net.Trimmed(access));
        Vector3 end = w.net.nodes[size_t(t)].position;
        Vector3 out3 = glm::normalize(end - w.net.nodes[size_t(r.a)].position);
        std::string nm = kStationNames[i];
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
                if (d > len - 60.0f) continue;  // platforms there
                Lamp(w, p + RightOf(fwd) * s * (r.halfWidth() + 1.5f), RightOf(fwd) * -s);
            }
        Village(w, &colliders->transform(), end, out3);
    }

    HighwayZones(w);
    // One of each scripted scene somewhere on the map.
    auto roadNamed = [&](const std::string& n) {
        for (size_t i = 0; i < w.net.roads.size(); ++i)
            if (w.net.roads[i].name == n) return int(i);
        return 0;
    };
    int animalRoad = roadNamed("SpokeDubai"), railRoad = roadNamed("HighwaySharjahAjman"), leafRoad = roadNamed("HighwayAjmanDubai");
    float animalLen = Length(w.net.Trimmed(animalRoad));
    w.keepClear.push_back(w.OnRoad("animalCrossing_0", "animalCrossing", animalRoad, 0, animalLen * 0.78f).position);
    {
        float len = Length(w.net.Trimmed(railRoad));
        Socket& lc = w.OnRoad("levelCrossing_0", "levelCrossing", railRoad, 0, len * 0.76f);
        Vector3 fwd;
        Vector3 c = PointAt(w.net.Trimmed(railRoad), len * 0.76f, &fwd);
        lc.laneOffset = 0;
        lc.position = c;
        w.keepClear.push_back(c);
        Railway(w, c, fwd);
        for (int dir = 0; dir < 2; ++dir) {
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
        auto near = Cut(line, 0.0f, std::max(0.0f, len - 260.0f));
        for (float s : {-1.0f, 1.0f}) Fence(w, near, s * (r.halfWidth() + 3.0f));
        for (float d = 40.0f; d < 240.0f; d += 50.0f) {
            Vector3 fwd;
            Vector3 p = PointAt(line, d, &fwd);
            for (float s : {-1.0f, 1.0f}) Lamp(w, p + RightOf(fwd) * s * (r.halfWidth() + 1.5f), RightOf(fwd) * -s);
        }
        for (int i = 0; i < int(len / 45.0f); ++i) {
            Vector3 fwd;
            Vector3 p = PointAt(line, w.Rand(0, len), &fwd);
            float side = w.Rand(0, 1) < 0.5f ? -1.0f : 1.0f;
            Vector3 q = p + RightOf(fwd) * side * (r.halfWidth() + w.Rand(14.0f, 90.0f));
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
            Sign(w, s.position + q * Vector3(s.roadHalfWidth - s.laneOffset + 2.0f, 0, 0), s.yaw + 180.0f, Color::FromHex(0x2e7d4f));
        }

    // Desert between the cities: low dunes, rocks and shrubs.
    for (int i = 0; i < 900; ++i) {
        Vector3 p(w.Rand(-2300, 2300), 0, w.Rand(-2300, 2300));
        float nearest = 1e9f;
        for (int k = 0; k < kCareerStationCount; ++k) nearest = std::min(nearest, glm::length(p - w.net.nodes[size_t(k)].position));
        if (nearest < 450.0f || w.RoadClearance(p) < 25.0f || w.NearKept(p, 60.0f)) continue;
        int kind = i % 3;
        if (kind == 0) {
            Vector3 size(w.Rand(20, 60), w.Rand(2, 6), w.Rand(14, 40));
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
    out.sockets = std::move(w.sockets);
    return out;
}

BuiltWorld BuildCityWorld(bool navigation) {
    BuiltWorld out;
    Build w;
    w.net = CityNetwork();
    auto* root = GameObject::Create("World");
    auto* colliders = Empty("Colliders", &root->transform());
    auto* tgo = GameObject::Create("TrafficSystem", &root->transform());
    out.traffic = tgo->AddComponent<TrafficSystem>();
    for (auto& n : w.net.nodes)
        if (n.radius > 0) n.radius = 5.0f;

    BuildRoads(w, true, true);
    BuildLanes(w);
    for (size_t i = 0; i < w.net.nodes.size(); ++i)
        if (w.net.nodes[i].radius > 0 && w.net.RoadsAt(int(i)).size() >= 3) Zebras(w, int(i));
    LightSockets(w, out.traffic, "");

    // Bus stops on every third street, one side each.
    int stop = 0;
    for (size_t ri = 0; ri < w.net.roads.size(); ++ri) {
        const Road& r = w.net.roads[ri];
        if (!r.traffic || ri % 3 != 1) continue;
        float len = Length(w.net.Trimmed(int(ri)));
        Socket& s = w.OnRoad("BusStop_" + std::to_string(stop++), "busStop", int(ri), int(ri / 3) % 2, len * 0.5f);
        w.keepClear.push_back(s.position);
    }
    {
        // Start on the west avenue heading north; the final station east of the grid.
        int startRoad = 0;
        for (size_t i = 0; i < w.net.roads.size(); ++i)
            if (w.net.roads[i].name == "Avenue0_1") startRoad = int(i);
        w.keepClear.push_back(w.OnRoad("CourtesyStart", "courtesyStart", startRoad, 0, 20.0f).position);
        int t = CityFinalNode(w.net);
        int road = w.net.RoadsAt(t)[0];
        const Road& r = w.net.roads[size_t(road)];
        float len = Length(w.net.Trimmed(road));
        w.OnRoad("FinalStation", "finalStation", road, 0, len - 22.0f);
        Vector3 end = w.net.nodes[size_t(t)].position;
        Terminal(w, &colliders->transform(), end, glm::normalize(end - w.net.nodes[size_t(r.a)].position), r.halfWidth(), "Final", true);
        w.Add("MinimapCenter", "minimapCenter", Vector3(0.0f), 0.0f, 0.0f);
    }
    // Reset zones round the edge, just outside the outer streets; the road to the final
    // station leaves a gap on the east side.
    {
        float e = kCityHalfExtent + 5.0f + 25.0f, full = kCityHalfExtent * 2 + 110.0f;
        // The gap is centred on the street that leads out to the station.
        float gz = w.net.nodes[size_t(CityFinalNode(w.net))].position.z, lo = -full * 0.5f, hi = full * 0.5f;
        float below = (gz - 45.0f) - lo, above = hi - (gz + 45.0f);
        const struct { Vector3 c; float yaw, length; } zones[] = {
            {{0, 0, -e}, 90.0f, full},  {{0, 0, e}, 270.0f, full}, {{-e, 0, 0}, 180.0f, full},
            {{e, 0, lo + below * 0.5f}, 0.0f, below}, {{e, 0, hi - above * 0.5f}, 0.0f, above}};
        int k = 0;
        for (auto& z : zones) {
            Socket& s = w.Add("reset_" + std::to_string(k++), "reset", z.c, z.yaw, 5.0f);
            s.length = z.length;
            s.width = 40.0f;
        }
        // An outer sidewalk round the grid.
        float o = kCityHalfExtent + 5.0f + 2.0f, len = kCityHalfExtent * 2 + 18.0f;
        for (int side = 0; side < 4; ++side) {
            Quaternion q = Euler(0, side * 90.0f, 0);
            Vector3 c = q * Vector3(0, 0, o);
            w.props.Box(c, {len, 0.15f, 4.0f}, side * 90.0f, kPavement);
            w.props.Box(q * Vector3(0, 0, o - 1.85f), {len, 0.2f, 0.3f}, side * 90.0f, kKerb);
            auto* slab = GameObject::Create("Sidewalk", &colliders->transform());
            slab->transform().localPosition = c + Vector3(0, 0.075f, 0);
            slab->transform().localRotation = q;
            slab->AddComponent<BoxCollider>(Vector3(0.0f), Vector3(len, 0.15f, 4.0f));
            Vector3 y(0, 0.15f, 0);
            w.nav.AddQuad(c + q * Vector3(-len / 2, 0, -2) + y, c + q * Vector3(len / 2, 0, -2) + y, c + q * Vector3(len / 2, 0, 2) + y,
                          c + q * Vector3(-len / 2, 0, 2) + y);
        }
    }

    // Blocks: a raised pavement slab with kerbs, then buildings or a park.
    const float h = kCityHalfExtent, road = 5.0f;
    for (int bz = 0; bz + 1 < kCityGrid; ++bz)
        for (int bx = 0; bx + 1 < kCityGrid; ++bx) {
            Vector3 c(-h + (bx + 0.5f) * kCitySpacing, 0, -h + (bz + 0.5f) * kCitySpacing);
            float half = kCitySpacing * 0.5f - road;
            w.props.Box(c, {half * 2, 0.15f, half * 2}, 0, kPavement);
            for (int s = 0; s < 4; ++s) {
                float yaw = s * 90.0f;
                Vector3 edge = c + Euler(0, yaw, 0) * Vector3(0, 0, half - 0.15f);
                w.props.Box(edge, {half * 2, 0.2f, 0.3f}, yaw, kKerb);
                // Sidewalk ring for walkers.
                Quaternion q = Euler(0, yaw, 0);
                Vector3 y(0, 0.15f, 0);
                w.nav.AddQuad(c + q * Vector3(-half, 0, half) + y, c + q * Vector3(half, 0, half) + y,
                              c + q * Vector3(half - 4, 0, half - 4) + y, c + q * Vector3(-half + 4, 0, half - 4) + y);
            }
            auto* slab = GameObject::Create("Block", &colliders->transform());
            slab->transform().localPosition = c + Vector3(0, 0.075f, 0);
            slab->AddComponent<BoxCollider>(Vector3(0.0f), Vector3(half * 2, 0.15f, half * 2));
            bool park = (bx == 1 && bz == 3) || (bx == 3 && bz == 1);
            Vector3 top = c + Vector3(0, 0.15f, 0);
            if (park) {
                w.props.Box(top, {half * 2 - 8, 0.05f, half * 2 - 8}, 0, palette::grass);
                for (int i = 0; i < 18; ++i) Tree(w, top + Vector3(w.Rand(-half + 8, half - 8), 0, w.Rand(-half + 8, half - 8)), w.Rand(0.9f, 1.4f), false);
                continue;
            }
            float centreness = 1.0f - glm::length(c) / (h * 1.2f);
            int plots = 3;
            float plot = (half * 2 - 10.0f) / plots;
            for (int px = 0; px < plots; ++px)
                for (int pz = 0; pz < plots; ++pz) {
                    if (px == 1 && pz == 1) continue;  // courtyard
                    Vector3 p = top + Vector3(-half + 5 + (px + 0.5f) * plot, 0, -half + 5 + (pz + 0.5f) * plot);
                    float height = 7.0f + std::max(0.0f, centreness) * w.Rand(15.0f, 50.0f) + w.Rand(0.0f, 8.0f);
                    Vector3 size{plot - w.Rand(2.0f, 5.0f), height, plot - w.Rand(2.0f, 5.0f)};
                    Building(w, &colliders->transform(), p, size, 0.0f, kBuildingColors[w.RandInt(0, 6)]);
                }
        }
    // Street furniture along every street, clear of the stops.
    for (size_t ri = 0; ri < w.net.roads.size(); ++ri) {
        const Road& r = w.net.roads[ri];
        auto line = w.net.Trimmed(int(ri));
        float len = Length(line);
        for (float d = 8.0f; d < len - 6.0f; d += 14.0f) {
            Vector3 fwd;
            Vector3 p = PointAt(line, d, &fwd);
            for (float s : {-1.0f, 1.0f}) {
                Vector3 at = p + RightOf(fwd) * s * (r.halfWidth() + 1.2f) + Vector3(0, 0.15f, 0);
                if (w.NearKept(at, 12.0f)) continue;
                int k = int(d / 14.0f) % 3;
                if (k == 0) Lamp(w, at, RightOf(fwd) * -s);
                else if (k == 1) Tree(w, at + RightOf(fwd) * s * 0.6f, 0.75f, false);
                else if (int(ri) % 4 == 0) Bench(w, at + RightOf(fwd) * s * 1.8f, YawOf(fwd) + (s > 0 ? -90.0f : 90.0f));
            }
        }
    }
    Ground(w, &root->transform(), 700.0f, 40, [](Vector3 p) {
        return Shade(Color::Lerp(palette::grass, palette::grassDark, Noise(p)), 0.8f);
    });
    Finish(w, out, root, navigation);
    // The city is small and seen from above on the mini-map: fog only far out.
    auto* look = root->GetComponent<WorldLook>();
    look->fogStart = 250.0f;
    look->fogEnd = 700.0f;
    out.sockets = std::move(w.sockets);
    return out;
}


}  // namespace busway::content
