// The career map table: every trip between two stations has exactly one route instruction, and
// the level finds each route id at its place in the table.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "game/modes/CareerMap.h"
#include "game/modes/GameplayCarrerMode.h"

using namespace busway;

TEST(CareerRoutes, EachTripBetweenTwoStationsHasOneRouteFoundAtItsIndex) {
    std::set<std::pair<int, int>> trips;
    for (int i = 0; i < kCareerRouteCount; ++i) {
        const CareerRoute& r = kCareerRoutes[i];
        ASSERT_TRUE(r.from >= 0 && r.from < kCareerStationCount && r.to >= 0 && r.to < kCareerStationCount) << i;
        EXPECT_NE(r.from, r.to) << i;
        EXPECT_TRUE(trips.insert({r.from, r.to}).second) << "route " << i << " is listed twice";
        EXPECT_EQ(GameplayCarrerMode::InstructionIndex(CareerRouteId(r)), i);
    }
    EXPECT_EQ(int(trips.size()), kCareerStationCount * (kCareerStationCount - 1));
    EXPECT_EQ(CareerRouteId({0, 2}), "DubaiSharjah");
    EXPECT_EQ(GameplayCarrerMode::InstructionIndex("Dubai"), -1);
}
