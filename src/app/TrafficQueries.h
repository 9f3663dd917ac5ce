#pragma once
#include "app/Script.h"

namespace busway::app {

// traffic.cars (cars on the road), traffic.moving (faster than 1 km/h), traffic.stuck (stood
// over 60 s, not at a red stop line or in the queue behind one), traffic.longest (the longest
// stand of this run not at a red lamp, seconds), traffic.kinematic (cars driven as lane
// followers away from the bus), traffic.deadlocks (mutual waits broken), traffic.recycled (cars
// taken off after a long stand out of sight).
void RegisterTrafficQueries(ScriptHost& host);

}  // namespace busway::app
