#pragma once
// The road network as data: nodes, two-way roads with lanes, and the lanes traffic drives.
// Everything lies on the flat ground plane (y = 0); the builders lift surfaces a little.
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "game/modes/CareerMap.h"

namespace busway::content::world {

using engine::Vector3;

struct RoadNode {
    std::string name;
    Vector3 position{0.0f};
    float radius = 0.0f;  // junction surface; 0 for a dead end
    bool lights = false;  // approaches get traffic-light stop lines
};

struct Road {
    std::string name;
    int a = 0, b = 0;           // nodes; points run from a to b
    int lanes = 1;              // per direction
    float laneWidth = 3.5f;
    float shoulder = 1.0f;
    float speedLimit = 50.0f;   // km/h
    bool highway = false;
    bool traffic = true;        // traffic cars use it
    std::vector<Vector3> points;  // centre line from node a's centre to node b's centre

    float halfWidth() const { return lanes * laneWidth + shoulder; }
};

struct RoadNetwork {
    std::vector<RoadNode> nodes;
    std::vector<Road> roads;

    int AddNode(std::string name, Vector3 p, float radius = 0.0f, bool lights = false);
    // A road between two nodes: straight, or with a gentle S-bend of `bend` units sideways.
    int AddRoad(std::string name, int a, int b, int lanes, bool highway, float bend = 0.0f, int waves = 1);
    std::vector<int> RoadsAt(int node) const;

    // The centre line cut back to the junction edges at both ends.
    std::vector<Vector3> Trimmed(int road) const;
    // A lane's line in driving order: direction 0 runs a -> b, 1 runs b -> a; lane 0 is next to
    // the centre line. Sampled about every `step` units.
    std::vector<Vector3> LaneLine(int road, int direction, int lane, float step = 10.0f) const;
    float LaneOffset(int road, int lane) const;

    // One leg of a trip: a road driven in a direction.
    struct Leg {
        int road;
        int direction;
    };
    // Shortest legs from node to node (empty when unreachable or the same).
    std::vector<Leg> Route(int from, int to) const;
    bool Connected() const;
};

// A lane of the traffic graph with where it came from.
struct LaneInfo {
    int road, direction, lane;
    int fromNode, toNode;
};

// Polyline helpers.
float Length(const std::vector<Vector3>& pts);
std::vector<Vector3> Resample(const std::vector<Vector3>& pts, float step);
std::vector<Vector3> Offset(const std::vector<Vector3>& pts, float right);
std::vector<Vector3> Cut(const std::vector<Vector3>& pts, float fromStart, float fromEnd);
// Point and heading (unit, flat) at distance d along the line.
Vector3 PointAt(const std::vector<Vector3>& pts, float d, Vector3* dir = nullptr);
Vector3 RightOf(Vector3 dir);
float YawOf(Vector3 dir);
float DistanceToLine(const std::vector<Vector3>& pts, Vector3 p);

// The two maps. The career map's follows its table: a ring of highways through the stations'
// junctions, a spoke from each to the interchange in the middle, and an access road out to each
// station's terminal.
RoadNetwork CareerNetwork(const CareerMap& map = TheCareerMap());
RoadNetwork CityNetwork();

// Career layout: the node of a station's terminal, by station index.
inline constexpr int CareerTerminalNode(int station) { return station; }
// City layout numbers.
inline constexpr int kCityGrid = 6;          // junctions per side
inline constexpr float kCitySpacing = 100.0f;
inline constexpr float kCityHalfExtent = kCitySpacing * (kCityGrid - 1) * 0.5f;
// City node of the final station's terminal.
int CityFinalNode(const RoadNetwork& n);

}  // namespace busway::content::world
