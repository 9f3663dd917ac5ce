/*
 * Builds event names from a stem and a suffix and passes finished names to the analytics service.
 * RouteTag and CourtesyTag are the only places that spell the stems, so changing one there renames
 * every event built on it. The builders send nothing; the caller hands their result to LogEvent.
 */
#include "game/services/Analytics.h"

#include "engine/sdk/Analytics.h"

namespace busway {

void Analytics::LogEvent(const std::string& name) { engine::sdk::AnalyticsService::LogEvent(name); }

std::string Analytics::RouteTag(int routeNumber) { return "Route_" + std::to_string(routeNumber); }
std::string Analytics::CourtesyTag(int levelNumber) { return "Courtesy_Level_" + std::to_string(levelNumber); }
std::string Analytics::LevelTag(bool courtesy, int currentLevel, int routeNumber) {
    // Only one of the two numbers is used: with level 3 and route 7 the result is
    // "Courtesy_Level_3" for courtesy and "Route_7" otherwise. Passed on to Paused, the latter
    // becomes "Route_7_Paused".
    return courtesy ? CourtesyTag(currentLevel) : RouteTag(routeNumber);
}

std::string Analytics::RouteStarted(int jobId) { return RouteTag(jobId) + "_Started"; }
std::string Analytics::RouteCompleted(int sat2) { return RouteTag(sat2) + "_Completed"; }
std::string Analytics::CourtesyLevelCompleted(int level) { return CourtesyTag(level) + "_Completed"; }
std::string Analytics::Paused(const std::string& tag) { return tag + "_Paused"; }
std::string Analytics::Resumed(const std::string& tag) { return tag + "_Resumed"; }
std::string Analytics::BackToMainMenu(const std::string& tag) { return tag + "_BackToMainMenu"; }
std::string Analytics::Restarted(const std::string& tag) { return tag + "_Restarted"; }
std::string Analytics::CourtesyNextLevel(int level) { return CourtesyTag(level) + "_NextLevel"; }
std::string Analytics::ActivityCompleted(int sat2, int count) {
    // Route 4 with count 2 gives "Route_4_Activity_2_Completed".
    return RouteTag(sat2) + "_Activity_" + std::to_string(count) + "_Completed";
}

void Analytics::InitializeSecondService() { engine::sdk::AnalyticsService::InitializeSecond(); }

}  // namespace busway
