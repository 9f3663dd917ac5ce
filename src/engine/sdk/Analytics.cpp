/*
 * Turns each event into one JSON line and appends it to a file, holding lines in memory while the
 * disk refuses them. LogEvent queues the new line behind the held ones and writes the whole queue
 * in one append, so file order is event order. All state sits in one function-static State without
 * a lock, so calls belong on one thread. The dependency check answers through SdkLoop rather than
 * inside the call.
 */
#include "engine/sdk/Analytics.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/data/FileIO.h"
#include "engine/sdk/SdkLoop.h"

namespace engine::sdk {
namespace {
struct State {
    bool statusSet = false;
    AnalyticsService::DependencyStatus status = AnalyticsService::DependencyStatus::Available;
    int logged = 0;
    int secondInits = 0;
    // Lines not yet on disk (the folder full or read-only); the oldest go first past the cap.
    std::deque<std::string> unwritten;
    bool failing = false;
    int appHandle = 0;
};
State& S() {
    static State s;
    return s;
}
AnalyticsService::DependencyStatus CurrentStatus() {
    // The environment counts only until SetDependencyStatus has been called; after that the set
    // value wins, even when it is Available.
    if (!S().statusSet) {
        const char* env = std::getenv("BUSWAY_ANALYTICS_DEPS");
        if (env && std::string(env) == "0") return AnalyticsService::DependencyStatus::UnavailableMissing;
    }
    return S().status;
}
}  // namespace

const char* AnalyticsService::ToString(DependencyStatus s) {
    switch (s) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

void AnalyticsService::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    // Read now and captured by value: a SetDependencyStatus call made before the callback runs
    // does not change this answer.
    DependencyStatus st = CurrentStatus();
    SdkLoop::Post(0.0f, [done = std::move(done), st] {
        if (done) done(st);
    });
}

void AnalyticsService::SetDependencyStatus(DependencyStatus s) {
    S().statusSet = true;
    S().status = s;
}

void* AnalyticsService::DefaultInstance() { return &S().appHandle; }

std::string AnalyticsService::EventsPath() {
    return (std::filesystem::path(Application::persistentDataPath()) / "analytics" / "events.jsonl").string();
}

void AnalyticsService::LogEvent(const std::string& name) {
    std::string path = EventsPath();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    nlohmann::json line = {{"t", Time::realtimeSinceStartup}, {"name", name}};
    State& s = S();
    constexpr size_t kMaxUnwritten = 1000;
    s.unwritten.push_back(line.dump() + "\n");
    // With 1000 lines held, the next event makes 1001 and the oldest is dropped; dropped lines
    // never reach the logged count.
    if (s.unwritten.size() > kMaxUnwritten) s.unwritten.pop_front();
    std::string text, error;
    for (const std::string& l : s.unwritten) text += l;
    // On failure the queue stays as it is, and the next LogEvent tries all of it again; no timer
    // retries in between.
    if (!AppendFileWhole(path, text, error)) {
        // One line per spell of failures, not one per event.
        if (!s.failing) Debug::LogWarning("Analytics: cannot append to " + path + ": " + error + "; events are held");
        s.failing = true;
        return;
    }
    if (s.failing) Debug::Log("Analytics: " + std::to_string(s.unwritten.size()) + " held events written to " + path);
    s.failing = false;
    // Adds the whole queue, not one: after three failed appends, a fourth that works adds 4.
    s.logged += int(s.unwritten.size());
    s.unwritten.clear();
}

int AnalyticsService::eventsLogged() { return S().logged; }

void AnalyticsService::InitializeSecond() { S().secondInits++; }
int AnalyticsService::secondInitializeCount() { return S().secondInits; }

void AnalyticsService::ResetForTests() { S() = State{}; }

}  // namespace engine::sdk
