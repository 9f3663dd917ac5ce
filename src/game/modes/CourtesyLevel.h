#pragma once

namespace busway {

// One courtesy level's targets, as the level is authored (the levels are in the career map's
// table, CareerMap.cpp).
struct CourtesyLevel {
    int totalPassengerToPickUp = 0;  // stops to serve
    int totalTime = 0;               // countdown, seconds
    int levelReward = 0;             // coins paid on passing
    int busStopCount = 0;            // random stop picks at the start
};

}  // namespace busway
