#pragma once
// The career map as data: its stations by station index and the routes between them, from which
// every station count, name and route order of the game and its scenes comes.
#include <array>
#include <cstddef>
#include <string>

namespace busway {

struct CareerStation {
    const char* id;           // in route ids, socket and object names ("AbuDhabi")
    const char* displayName;  // the station's stationName, which also picks its job card set
};
inline constexpr CareerStation kCareerStations[] = {
    {"Dubai", "DUBAI"},
    {"AbuDhabi", "ABU DHABI"},
    {"Sharjah", "Sharjah"},
    {"Ajman", "Ajman"},
};
inline constexpr int kCareerStationCount = int(std::size(kCareerStations));

struct CareerRoute {
    int from, to;  // station indices
};
// In the order of the route instructions (PathInstruction index).
inline constexpr CareerRoute kCareerRoutes[] = {{0, 1}, {1, 0}, {1, 2}, {2, 0}, {0, 2}, {2, 1},
                                                {3, 2}, {3, 1}, {3, 0}, {0, 3}, {1, 3}, {2, 3}};
inline constexpr int kCareerRouteCount = int(std::size(kCareerRoutes));

// "DubaiSharjah": the start station's id followed directly by the destination's.
inline std::string CareerRouteId(const CareerRoute& r) {
    return std::string(kCareerStations[r.from].id) + kCareerStations[r.to].id;
}

// The stations' ids and display names as lists by station index.
template <const char* CareerStation::*Field> constexpr std::array<const char*, kCareerStationCount> CareerStationField() {
    std::array<const char*, kCareerStationCount> out{};
    for (int i = 0; i < kCareerStationCount; ++i) out[size_t(i)] = kCareerStations[i].*Field;
    return out;
}

}  // namespace busway
