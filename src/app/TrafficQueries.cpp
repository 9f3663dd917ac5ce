/*
 * Answers a scenario's traffic queries with figures from the live TrafficSystem, as text. The
 * system is looked up anew for each query, so the handler can be registered before one exists.
 * Without one, or for an unknown word, it returns nullopt and the script sees kNotAvailable.
 */
#include "app/TrafficQueries.h"

#include <cstdio>

#include "engine/traffic/TrafficSystem.h"

namespace busway::app {

void RegisterTrafficQueries(ScriptHost& host) {
    host.RegisterQuery("traffic.", [](const std::string& rest) -> std::optional<std::string> {
        engine::TrafficSystem* t = engine::TrafficSystem::Instance.get();
        if (!t) return std::nullopt;
        if (rest == "cars") return std::to_string(t->activeCarCount());
        if (rest == "moving") return std::to_string(t->movingCount());
        if (rest == "stuck") return std::to_string(t->stuckCount(60.0f));
        if (rest == "kinematic") return std::to_string(t->kinematicCount());
        if (rest == "recycled") return std::to_string(t->recycledStuck());
        if (rest == "deadlocks") return std::to_string(t->resolvedDeadlocks());
        if (rest == "longest") {
            char b[32];
            // Rounded to one decimal, so 12.34 answers "12.3", and an expect with == has to use
            // the rounded figure.
            std::snprintf(b, sizeof b, "%.1f", t->longestStand());
            return std::string(b);
        }
        return std::nullopt;
    });
}

}  // namespace busway::app
