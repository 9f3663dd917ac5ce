#pragma once
// Shared pieces of the world builders: the build state, surface lifts, colours, and the roads,
// lanes, props and finishing steps both the career and the city worlds use.
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "content/common/Kit.h"
#include "content/world/MeshBatch.h"
#include "content/world/RoadNetwork.h"
#include "content/world/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/render/Light.h"
#include "engine/traffic/TrafficSystem.h"

namespace busway::content::worldkit {
using namespace engine;
using namespace world;

inline Color Shade(Color c, float f) { return {std::clamp(c.r * f, 0.0f, 1.0f), std::clamp(c.g * f, 0.0f, 1.0f), std::clamp(c.b * f, 0.0f, 1.0f), c.a}; }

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
    MeshBatch markings{200.0f};  // paint on the surfaces: flat, so it casts nothing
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

// Roads: surfaces, markings and the navigation input under them.
void Strip(MeshBatch& b, const std::vector<Vector3>& line, float width, float lift, float offset, Color c);
void Dashes(MeshBatch& b, const std::vector<Vector3>& line, float width, float dash, float gap, float offset, Color c);
// A flat quad for the navigation input and the drawn surface at once.
void SurfaceQuad(Build& w, Vector3 centre, Vector2 half, float yaw, Color c, bool nav);
void AddNavStrip(Build& w, const std::vector<Vector3>& line, float halfWidth);
void BuildRoads(Build& w, bool city, bool navAll);
// Zebra stripes across each arm of a junction, and the stop bar before it.
void Zebras(Build& w, int node);

// Traffic.
void BuildLanes(Build& w);
// Stop lines for every lane entering a junction with lights; one socket per approach.
void LightSockets(Build& w, TrafficSystem* ts, const std::string& prefix);

// Props.
void Tree(Build& w, Vector3 p, float s, bool palm);
void Lamp(Build& w, Vector3 p, Vector3 towardRoad);
void Bench(Build& w, Vector3 p, float yaw);
void Sign(Build& w, Vector3 p, float yaw, Color board);
void Fence(Build& w, const std::vector<Vector3>& line, float offset);
// A fixed box collider standing on its foot, for scenery the mesh batch draws; with
// `camerasOnly`, one that ray casts find but vehicles pass.
void Solid(Transform* colliders, const char* name, Vector3 foot, Vector3 size, float yaw, bool camerasOnly = false);
// A low-poly block with window bands and a roof, with a collider.
void Building(Build& w, Transform* colliders, Vector3 foot, Vector3 size, float yaw, Color wall);
// A bus terminal: paved plaza, the hall, platform canopies, bay markings.
// With `baysRight` the station's own bays stand on the right of the approach, so only the left
// gets a platform: one there would wall the bays off from the road.
void Terminal(Build& w, Transform* colliders, Vector3 end, Vector3 out, float roadHalf, const std::string& name,
              bool baysRight = false);

void Ground(Build& w, Transform* root, float half, int cells, const std::function<Color(Vector3)>& colour);

inline float Noise(Vector3 p) {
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

GameObject* Finish(Build& w, BuiltWorld& out, GameObject* root, bool navigation);

}  // namespace busway::content::worldkit
