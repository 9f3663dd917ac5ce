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
    // the target; the spare stops are optional. Times allow a careful driver, who waits at every
    // red light, about 26 km/h on average over the longest of many drawn tours, plus half a
    // minute at each stop. Levels 0 and 3 have had more (300 and 360 s were): the autopilot,
    // which waits at every red lamp, needed over 85 % of those in half its runs. Level 2 has had
    // more with them (395 s was), so that the second level of each pair stays the tighter one.
    m.courtesyLevels = {
        {2, 330, 500, 3},  {2, 280, 650, 4},  {3, 440, 800, 5},  {3, 400, 1000, 5},  {4, 490, 1200, 7},
        {4, 450, 1400, 7}, {5, 575, 1700, 8}, {5, 540, 2000, 8}, {6, 675, 2400, 10}, {6, 625, 3000, 10},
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
