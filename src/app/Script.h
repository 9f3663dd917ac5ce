#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace busway::app {

// The scenario language: one command a line.
//   wait S | press TARGET | type TEXT | hold gas|brake|left|right S | expect QUERY OP VALUE | dump QUERY
//   screenshot FILE.png | app focus|blur|background|foreground|offline|online
//   teleport OBJECT | set vehicle.fuel|save.<path> VALUE | quit
//   ('#' starts a comment)
struct ScriptLine {
    int number = 0;
    std::string command;
    std::vector<std::string> args;  // expect: query, op, value (value may contain blanks)
};

struct ScriptError {
    int line;
    std::string message;
};

// Parses a whole script; the first bad line is reported with its number.
std::optional<ScriptError> ParseScript(const std::string& text, std::vector<ScriptLine>& out);

// Answers queries and performs the commands that need a subsystem. A subsystem that is not built
// yet leaves its handler unset, and its queries answer "not available yet".
class ScriptHost {
public:
    using Query = std::function<std::optional<std::string>(const std::string& rest)>;
    // Queries are matched by the longest registered prefix ("save.", "text:", "scene").
    void RegisterQuery(const std::string& prefix, Query q) { queries_[prefix] = std::move(q); }
    std::string Evaluate(const std::string& query) const;

    // Returns an error text, or empty on success.
    std::function<std::string(const std::string& target)> press;
    std::function<std::string(const std::string& control, float seconds)> hold;  // starts holding
    std::function<void()> releaseHolds;
    std::function<std::string(const std::string& text)> type;  // keyboard text for the focused field
    std::function<std::string(const std::string& file)> screenshot;
    // Simulates what the platform tells the app: focus, foreground, network.
    std::function<std::string(const std::string& event)> app;
    // Test set-up: puts the player's bus at rest on an object's place, facing its way.
    std::function<std::string(const std::string& target)> teleport;
    // Test set-up: writes a value (vehicle.fuel, or a member of the save, which is saved).
    std::function<std::string(const std::string& what, const std::string& value)> set;

private:
    std::map<std::string, Query> queries_;
};

inline constexpr const char* kNotAvailable = "not available yet";

// Compares a query's answer with an expected value: numbers numerically, text exactly.
bool Compare(const std::string& actual, const std::string& op, const std::string& expected);

// Runs a parsed script against the running game, one step per frame.
class ScriptRunner {
public:
    ScriptRunner(std::vector<ScriptLine> lines, ScriptHost& host, std::string fileName);
    // Called once before each frame. Returns false when the script has finished or quit.
    bool Step();
    int exitCode() const { return exitCode_; }

private:
    std::vector<ScriptLine> lines_;
    ScriptHost& host_;
    std::string file_;
    size_t pc_ = 0;
    double waitUntil_ = -1;
    int exitCode_ = 0;
    bool finished_ = false;
};

}  // namespace busway::app
