#pragma once
// The driving worlds: a road network turned into meshes, colliders, traffic lanes and, where a
// mini-map routes on it, a navigation mesh, plus named sockets where stations, stops, zones and
// road props are placed.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Math.h"
#include "game/modes/CareerMap.h"

namespace engine {
class TrafficSystem;
}

namespace busway::content {

// A named place in the world where later content (stations, stops, zones, props) goes.
struct Socket {
    std::string name;
    std::string kind;
    engine::Vector3 position{0.0f};
    float yaw = 0.0f;  // degrees; 0 = +Z; facing the direction of travel
    float roadHalfWidth = 0.0f;
    std::vector<int> stopLines;  // traffic stop-line ids of a junction approach
    int station = -1;
    // Sideways distance from the road's centre line to `position` (+ is right of yaw): sockets
    // sit on the middle of the carriageway they serve, so the right kerb is at
    // position + right * (roadHalfWidth - laneOffset).
    float laneOffset = 0.0f;
    // Zones that cover a stretch ("reset", "leaves", density): size along yaw and across.
    float length = 0.0f;
    float width = 0.0f;
    // Highway zones and signs: the carriageway they stand on ("<Road>_A" or "<Road>_B") and
    // which way along its road that is (0 for A, 1 for B).
    std::string road;
    int direction = -1;
    int speedLimit = 0;  // km/h, on "speedLimit" sockets
};

struct BuiltWorld {
    engine::GameObject* root = nullptr;
    engine::TrafficSystem* traffic = nullptr;  // on the object "TrafficSystem" under root
    std::vector<Socket> sockets;
    std::vector<const Socket*> OfKind(const std::string& kind) const;
    const Socket* Find(const std::string& name) const;
};

// "CarrerMode": the career map's stations (the game's four at the corners of a 2.8 km square)
// on a ring of highways, each with a spoke to an interchange in the middle. Socket names:
// "<Station>Start" / "<Station>Arrival" / "<Station>Passengers" (Station = the station's id);
// along every highway carriageway
// "<kind>_<Road>_A|B" for announcement, densityLow, activity, fuel, toll, speedLimit_<kmh>,
// checkpost, densityHigh and direction; "TrafficLight_<n>", "reset_...", "animalCrossing_0",
// "schoolCrossing_0", "levelCrossing_0" (railway built), "sceneSwitch_0/1", "leaves_0".
// The fog is set when the scene starts (a component on the root).
BuiltWorld BuildCareerWorld();
// "CourtesyModeNew": a 6 x 6 junction grid, 100 units apart, centred on the origin.
// "BusStop_<n>" (20), "CourtesyStart", "FinalStation", "MinimapCenter", "TrafficLight_<n>",
// "reset_<n>" round the edge. With navigation, the streets, crossings and sidewalks become the
// scene's navigation mesh (the courtesy mini-map's routes).
BuiltWorld BuildCityWorld(bool navigation = false);

// Points along the road from station `from`'s start to station `to`'s arrival, about every 20
// units, on the driving lane. Empty when from == to or out of range.
std::vector<engine::Vector3> CareerRoutePath(int from, int to);

// Look-only scenes: "WorldPreviewStation", "WorldPreviewHighway", "WorldPreviewRailway",
// "WorldPreviewCity", "WorldPreviewStreet".
void RegisterWorldScenes();

}  // namespace busway::content
