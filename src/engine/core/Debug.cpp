#include "engine/core/Debug.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include <stdio.h>
#include <unistd.h>

#include "engine/data/FileIO.h"

namespace engine {
namespace {
struct LogState {
    std::mutex m;
    std::FILE* file = nullptr;
    std::string path;
    long maxBytes = Debug::kDefaultLogBytes;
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
// Only a regular file is appended to: a symlink in its place, a FIFO or a device is refused.
void OpenLocked(LogState& s) {
    std::string error;
    int fd = OpenAppendOnly(s.path, error);
    s.file = fd >= 0 ? ::fdopen(fd, "a") : nullptr;
    if (!s.file) {
        if (fd >= 0) ::close(fd);
        if (!s.failing) std::fprintf(stderr, "busway: cannot open the log file %s: %s\n", s.path.c_str(), error.c_str());
        s.failing = true;
        s.retryAt = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    }
}
// Past its bound the log becomes busway.log.1 (the one older file kept) and starts afresh.
void RotateIfFull(LogState& s) {
    if (!s.file || std::ftell(s.file) < s.maxBytes) return;
    std::fclose(s.file);
    s.file = nullptr;
    std::string older = s.path + ".1";
    if (std::rename(s.path.c_str(), older.c_str()) != 0 && !s.failing)
        std::fprintf(stderr, "busway: cannot rotate the log file %s: %s\n", s.path.c_str(), std::strerror(errno));
    OpenLocked(s);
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
            RotateIfFull(s);
        }
        if (s.echo) std::fprintf(stderr, "%s%.*s\n", tag, int(msg.size()), msg.data());
        listeners = s.listeners;
    }
    for (auto& [_, l] : listeners) l(level, msg);
}

void Debug::SetLogFile(const std::string& path, long maxBytes) {
    auto& s = S();
    std::lock_guard lock(s.m);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    s.path = path;
    s.maxBytes = maxBytes;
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
