#include "game/modes/CareerMap.h"

#include <utility>

namespace busway {

namespace {

CareerMap MakeGameCareerMap() {
    CareerMap m;
    // Ring order: south-west, south-east, north-east, north-west corners of a 2.8 km square.
    m.stations = {
        {"Dubai", "DUBAI", {-1400, -1400, 90, 1, -45}, {-40, -30, 0, -95},
         {{{"London", "139 KM", 1}, {"Miami", "44 KM", 3}, {"Madrid", "30 KM", 2}, {"Leeds", "120 KM", 1},
           {"Paris", "123 KM", 3}, {"Bradford", "69 KM", 1}, {"Carlisle", "139 KM", 2}}}},
        {"AbuDhabi", "ABU DHABI", {1400, -1400, -70, 2, 45}, {-330, -250, 0, -95},
         {{{"Dubai", "139 KM", 0}, {"Ajman", "200 KM", 3}, {"Sharjah", "198 KM", 2}, {"Al Khoor", "254 KM", -1},
           {"Fujariah", "254 KM", -1}, {"Quwain", "213 KM", -1}, {"Dubai", "139 KM", -1}}}},
        {"Sharjah", "Sharjah", {1400, 1400, 80, 1, -45}, {130, 110, 200, 0},
         {{{"Dubai", "30 KM", 0}, {"Ajman", "19 KM", 3}, {"Abu Dhabi", "198 KM", 1}, {"Al Khoor", "80 KM", -1},
           {"Fujariah", "113 KM", -1}, {"Quwain", "32 KM", -1}, {"Dubai", "30 KM", -1}}}},
        {"Ajman", "Ajman", {-1400, 1400, -60, 2, 45}, {250, 250, 0, 95},
         {{{"Dubai", "30 KM", 0}, {"Sharjah", "19 KM", 2}, {"Abu Dhabi", "198 KM", 1}, {"Al Khoor", "80 KM", -1},
           {"Fujariah", "113 KM", -1}, {"Quwain", "32 KM", -1}, {"Dubai", "30 KM", -1}}}},
    };
    m.routes = {{0, 1}, {1, 0}, {1, 2}, {2, 0}, {0, 2}, {2, 1}, {3, 2}, {3, 1}, {3, 0}, {0, 3}, {1, 3}, {2, 3}};
    // Stops to serve, seconds, coins, stop picks. A pick may repeat a stop, so picks run above
    // the target; the spare stops are optional and close once the target is met. The two levels
    // of a pair serve as many stops and the second has less time: it is the tighter one. Times fit the longest tour the autopilot drove over many seeds (it waits at every red
    // light and takes the nearest stop by road), with 5 % or more to spare on the second level of
    // each pair and half a minute more on the first. The times before (330, 280, 440, 400, 490,
    // 450, 575, 540, 675 and 625 s) failed about one seed in ten on its longest tours.
    m.courtesyLevels = {
        {2, 390, 500, 3},  {2, 360, 650, 4},  {3, 500, 800, 5},  {3, 470, 1000, 5},  {4, 555, 1200, 7},
        {4, 520, 1400, 7}, {5, 630, 1700, 8}, {5, 595, 2000, 8}, {6, 720, 2400, 10}, {6, 690, 3000, 10},
    };
    return m;
}

const CareerMap* g_inUse = nullptr;
int g_version = 0;

}  // namespace

int CareerMap::RouteIndex(const std::string& routeId) const {
    for (int i = 0; i < RouteCount(); ++i)
        if (routeId == RouteId(routes[size_t(i)])) return i;
    return -1;
}

std::vector<std::string> CareerMap::StationIds() const {
    std::vector<std::string> out;
    for (const CareerStation& s : stations) out.push_back(s.id);
    return out;
}

std::vector<std::string> CareerMap::StationDisplayNames() const {
    std::vector<std::string> out;
    for (const CareerStation& s : stations) out.push_back(s.displayName);
    return out;
}

const CareerStation* CareerMap::StationNamed(const std::string& displayName) const {
    for (const CareerStation& s : stations)
        if (s.displayName == displayName) return &s;
    return nullptr;
}

const CareerMap& GameCareerMap() {
    static const CareerMap m = MakeGameCareerMap();
    return m;
}

const CareerMap& TheCareerMap() { return g_inUse ? *g_inUse : GameCareerMap(); }

int CareerMapVersion() { return g_version; }

UseCareerMap::UseCareerMap(CareerMap map) : map_(std::move(map)), previous_(g_inUse) {
    g_inUse = &map_;
    ++g_version;
}

UseCareerMap::~UseCareerMap() {
    g_inUse = previous_;
    ++g_version;
}

}  // namespace busway
