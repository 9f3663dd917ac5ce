#pragma once
#include <string>

namespace busway {

// The game's analytics events: bare names, prefix + number + suffix.
struct Analytics {
    // Hands one event to the analytics service.
    static void LogEvent(const std::string& name);

    static inline const char* CareerModeStarted = "Career_Mode_Started";
    static inline const char* CourtesyModeStarted = "Courtesy_Mode_Started";

    // "Route_" + n or "Courtesy_Level_" + n: the stem of a level's events.
    static std::string RouteTag(int routeNumber);
    static std::string CourtesyTag(int levelNumber);
    // The pause-panel rows: courtesy picks "Courtesy_Level_" + level, else "Route_" + route.
    static std::string LevelTag(bool courtesy, int currentLevel, int routeNumber);

    static std::string RouteStarted(int jobId);              // Route_<n>_Started
    static std::string RouteCompleted(int sat2);             // Route_<n>_Completed
    static std::string CourtesyLevelCompleted(int level);    // Courtesy_Level_<n>_Completed
    static std::string Paused(const std::string& tag);       // <tag>_Paused
    static std::string Resumed(const std::string& tag);      // <tag>_Resumed
    static std::string BackToMainMenu(const std::string& tag);  // <tag>_BackToMainMenu
    static std::string Restarted(const std::string& tag);    // <tag>_Restarted
    static std::string CourtesyNextLevel(int level);         // Courtesy_Level_<n>_NextLevel
    static std::string ActivityCompleted(int sat2, int count);  // Route_<n>_Activity_<c>_Completed

    // The second analytics service's one call (the sound manager makes it on every music request).
    static void InitializeSecondService();
};

}  // namespace busway
