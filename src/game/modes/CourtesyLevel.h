#pragma once
#include <iterator>

namespace busway {

// One courtesy level's targets, as the level is authored.
struct CourtesyLevel {
    int totalPassengerToPickUp = 0;  // stops to serve
    int totalTime = 0;               // countdown, seconds
    int levelReward = 0;             // coins paid on passing
    int busStopCount = 0;            // random stop picks at the start
};

// The ten courtesy levels: stops to serve, seconds, coins, stop picks. A pick may repeat a stop,
// so picks run above the target; the spare stops are optional. Times allow a careful driver, who
// waits at every red light, about 26 km/h on average over the longest of many drawn tours, plus
// half a minute at each stop. Levels 0 and 3 have had more (300 and 360 s were): the autopilot,
// which waits at every red lamp, needed over 85 % of those in half its runs. Level 2 has had more
// with them (395 s was), so that the second level of each pair stays the tighter one.
// Every count of levels (the menu's list, the last level a pass can reach) comes from here.
inline constexpr CourtesyLevel kCourtesyLevels[] = {
    {2, 330, 500, 3},  {2, 280, 650, 4},  {3, 440, 800, 5},  {3, 400, 1000, 5},  {4, 490, 1200, 7},
    {4, 450, 1400, 7}, {5, 575, 1700, 8}, {5, 540, 2000, 8}, {6, 675, 2400, 10}, {6, 625, 3000, 10},
};
inline constexpr int kCourtesyLevelCount = int(std::size(kCourtesyLevels));

}  // namespace busway
