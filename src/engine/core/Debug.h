#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The development log: a file in the data folder and, when asked, stderr. Never shown to the player.
class Debug {
public:
    enum class Level { Info, Warning, Error };
    static void Log(std::string_view msg);
    static void LogWarning(std::string_view msg);
    static void LogError(std::string_view msg);
    static void Write(Level level, std::string_view msg);

    // Empty: no file. Past `maxBytes` the file is renamed to path + ".1" (replacing the older one)
    // and a new one started.
    static constexpr long kDefaultLogBytes = 4L << 20;
    static void SetLogFile(const std::string& path, long maxBytes = kDefaultLogBytes);
    static void SetEcho(bool toStderr);
    // Tests listen to the log; returns a token for RemoveListener.
    using Listener = std::function<void(Level, std::string_view)>;
    static int AddListener(Listener l);
    static void RemoveListener(int token);
};

}  // namespace engine
