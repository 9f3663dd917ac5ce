/*
 * Registers a log listener for the object's lifetime and keeps Error messages that start with
 * "wiring:" in misses.
 */
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Debug.h"

// Collects the wiring errors of the development log while it lives.
class WiringLog {
public:
    WiringLog()
        : token_(engine::Debug::AddListener([this](engine::Debug::Level level, std::string_view msg) {
              if (level == engine::Debug::Level::Error && msg.rfind("wiring:", 0) == 0) misses.emplace_back(msg);
          })) {}
    ~WiringLog() { engine::Debug::RemoveListener(token_); }
    // The lambda holds this and token_ must be removed once, so copying is forbidden.
    WiringLog(const WiringLog&) = delete;
    WiringLog& operator=(const WiringLog&) = delete;
    std::vector<std::string> misses;

private:
    int token_;
};
