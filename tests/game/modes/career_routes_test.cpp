// The career map table: every trip between two stations has exactly one route instruction, the
// level finds each route id at its place in the table, and every index the table holds points
// at a station it has.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "game/modes/CareerMap.h"
#include "game/modes/GameplayCarrerMode.h"

using namespace busway;

TEST(CareerRoutes, EachTripBetweenTwoStationsHasOneRouteFoundAtItsIndex) {
    const CareerMap& map = TheCareerMap();
    const int n = map.StationCount();
    std::set<std::pair<int, int>> trips;
    for (int i = 0; i < map.RouteCount(); ++i) {
        const CareerRoute& r = map.routes[size_t(i)];
        ASSERT_TRUE(r.from >= 0 && r.from < n && r.to >= 0 && r.to < n) << i;
        EXPECT_NE(r.from, r.to) << i;
        EXPECT_TRUE(trips.insert({r.from, r.to}).second) << "route " << i << " is listed twice";
        EXPECT_EQ(GameplayCarrerMode::InstructionIndex(map.RouteId(r)), i);
    }
    EXPECT_EQ(int(trips.size()), n * (n - 1));
    EXPECT_EQ(map.RouteId({0, 2}), "DubaiSharjah");
    EXPECT_EQ(GameplayCarrerMode::InstructionIndex("Dubai"), -1);
}

TEST(CareerRoutes, JobCardsSendTheBusToStationsOfTheTableAndSetsAreNamedOnce) {
    const CareerMap& map = TheCareerMap();
    std::set<std::string> ids, sets;
    for (const CareerStation& s : map.stations) {
        EXPECT_TRUE(ids.insert(s.id).second) << s.id;
        // A set is found by the station's display name: a second station of that name would never get its own.
        EXPECT_TRUE(sets.insert(s.displayName).second) << s.displayName;
        for (const CareerJobCard& c : s.jobCards) EXPECT_TRUE(c.station >= -1 && c.station < map.StationCount()) << s.id;
        EXPECT_EQ(map.StationNamed(s.displayName), &s);
    }
    EXPECT_EQ(map.StationNamed("Nowhere"), nullptr);
    EXPECT_FALSE(map.courtesyLevels.empty());
}
