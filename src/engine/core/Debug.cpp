#include "engine/core/Debug.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace engine {
namespace {
struct LogState {
    std::mutex m;
    std::FILE* file = nullptr;
    std::string path;
    bool failing = false;  // the file could not be opened or written; said once on stderr
    std::chrono::steady_clock::time_point retryAt;
    bool echo = false;
    std::map<int, Debug::Listener> listeners;
    int next = 1;
};
LogState& S() {
    static LogState s;
    return s;
}
void Failed(LogState& s, const char* what) {
    if (!s.failing) std::fprintf(stderr, "busway: %s the log file %s: %s\n", what, s.path.c_str(), std::strerror(errno));
    s.failing = true;
}
// A folder that is read-only now may not be later: opening is tried again every few seconds.
void OpenLocked(LogState& s) {
    s.file = std::fopen(s.path.c_str(), "a");
    if (!s.file) {
        Failed(s, "cannot open");
        s.retryAt = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    }
}
}  // namespace

void Debug::Log(std::string_view msg) { Write(Level::Info, msg); }
void Debug::LogWarning(std::string_view msg) { Write(Level::Warning, msg); }
void Debug::LogError(std::string_view msg) { Write(Level::Error, msg); }

void Debug::Write(Level level, std::string_view msg) {
    auto& s = S();
    std::map<int, Listener> listeners;
    {
        std::lock_guard lock(s.m);
        const char* tag = level == Level::Info ? "" : level == Level::Warning ? "warning: " : "error: ";
        if (!s.file && !s.path.empty() && std::chrono::steady_clock::now() >= s.retryAt) OpenLocked(s);
        if (s.file) {
            std::fprintf(s.file, "%s%.*s\n", tag, int(msg.size()), msg.data());
            if (std::fflush(s.file) != 0 || std::ferror(s.file)) {
                // A full disk: the lines are lost until it has room; the game goes on.
                std::clearerr(s.file);
                Failed(s, "cannot write");
            } else if (s.failing) {
                s.failing = false;
                std::fprintf(stderr, "busway: writing the log file %s again\n", s.path.c_str());
            }
        }
        if (s.echo) std::fprintf(stderr, "%s%.*s\n", tag, int(msg.size()), msg.data());
        listeners = s.listeners;
    }
    for (auto& [_, l] : listeners) l(level, msg);
}

void Debug::SetLogFile(const std::string& path) {
    auto& s = S();
    std::lock_guard lock(s.m);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    s.path = path;
    s.failing = false;
    if (!path.empty()) OpenLocked(s);
}

void Debug::SetEcho(bool toStderr) {
    std::lock_guard lock(S().m);
    S().echo = toStderr;
}

int Debug::AddListener(Listener l) {
    auto& s = S();
    std::lock_guard lock(s.m);
    int t = s.next++;
    s.listeners[t] = std::move(l);
    return t;
}

void Debug::RemoveListener(int token) {
    std::lock_guard lock(S().m);
    S().listeners.erase(token);
}

}  // namespace engine
