#pragma once
#include <functional>
#include <string>

namespace engine::sdk {

// Local analytics service: one JSON line per event, {"t": seconds since start, "name": "..."},
// appended to <data-dir>/analytics/events.jsonl.
class AnalyticsService {
public:
    enum class DependencyStatus { Available, UnavailableMissing, UnavailableOther };
    static const char* ToString(DependencyStatus s);

    // Completes on the next frame (or at once when no engine loop runs) with the configured status.
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
    // The status the check reports; tests and BUSWAY_ANALYTICS_DEPS=0 make it fail.
    static void SetDependencyStatus(DependencyStatus s);
    // Opaque handle of the default app; non-null.
    static void* DefaultInstance();

    static void LogEvent(const std::string& name);
    static std::string EventsPath();
    // Events written by this process.
    static int eventsLogged();

    // The second service: one initialise call, counted.
    static void InitializeSecond();
    static int secondInitializeCount();

    static void ResetForTests();
};

}  // namespace engine::sdk
