#pragma once
// The stations, routes and courtesy levels as one table, from which every station count, name,
// route order and level count of the game and its scenes comes. Adding a station, a route or a
// level is an edit of the table in CareerMap.cpp and nothing else.
#include <array>
#include <string>
#include <vector>

#include "game/modes/CourtesyLevel.h"

namespace busway {

// A route card of a station's job card set.
struct CareerJobCard {
    std::string destination;  // shown on the card
    std::string distance;     // shown on the card, e.g. "139 KM"
    int station = -1;         // where the job sends the bus; -1 leaves the card's authored one
};
inline constexpr int kCareerJobCards = 7;

// Where a station stands in the career world: the corner of the ring of highways, and the
// shape of the highway on to the next station and of the spoke to the interchange.
struct CareerTerminal {
    float x = 0, z = 0;  // the station's junction on the ring (world units); the terminal lies outward
    float highwayBend = 0;
    int highwayWaves = 1;
    float spokeBend = 0;
};

// Where a station's marker stands on the career map screen (reference pixels from its centre).
struct CareerMapSpot {
    float x = 0, y = 0;
    float labelX = 0, labelY = 0;  // the name tag's offset from the marker
};

struct CareerStation {
    std::string id;           // in route ids, socket and object names ("AbuDhabi")
    std::string displayName;  // the station's stationName, which also names its job card set
    CareerTerminal terminal;
    CareerMapSpot mapSpot;
    std::array<CareerJobCard, kCareerJobCards> jobCards;
};

struct CareerRoute {
    int from, to;  // station indices
};

struct CareerMap {
    std::vector<CareerStation> stations;  // by station index, in ring order round the world
    // Every ordered pair of different stations once, in the order of the route instructions
    // (PathInstruction index).
    std::vector<CareerRoute> routes;
    std::vector<CourtesyLevel> courtesyLevels;

    int StationCount() const { return int(stations.size()); }
    int RouteCount() const { return int(routes.size()); }
    int CourtesyLevelCount() const { return int(courtesyLevels.size()); }
    // "DubaiSharjah": the start station's id followed directly by the destination's.
    std::string RouteId(const CareerRoute& r) const { return stations[size_t(r.from)].id + stations[size_t(r.to)].id; }
    // The route index of a route id; -1 for anything else.
    int RouteIndex(const std::string& routeId) const;
    std::vector<std::string> StationIds() const;
    std::vector<std::string> StationDisplayNames() const;
    // The station whose job card set has this name; nullptr for none.
    const CareerStation* StationNamed(const std::string& displayName) const;
};

// The game's own table.
const CareerMap& GameCareerMap();
// The table in use: the game's, unless a `UseCareerMap` is alive.
const CareerMap& TheCareerMap();
// Goes up whenever the table in use changes, so a cache of something built from it can tell.
int CareerMapVersion();

// Uses another table while it lives (scenes built meanwhile follow it).
class UseCareerMap {
public:
    explicit UseCareerMap(CareerMap map);
    ~UseCareerMap();
    UseCareerMap(const UseCareerMap&) = delete;
    UseCareerMap& operator=(const UseCareerMap&) = delete;

private:
    CareerMap map_;
    const CareerMap* previous_;
};

}  // namespace busway
