#include "engine/core/Debug.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace engine {
namespace {
struct LogState {
    std::mutex m;
    std::FILE* file = nullptr;
    bool echo = false;
    std::map<int, Debug::Listener> listeners;
    int next = 1;
};
LogState& S() {
    static LogState s;
    return s;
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
        if (s.file) {
            std::fprintf(s.file, "%s%.*s\n", tag, int(msg.size()), msg.data());
            std::fflush(s.file);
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
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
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
