/*
 * Turns scenario text into checked commands and plays them against the running game. ParseScript
 * validates each line and keeps its arguments as text; ScriptRunner::Step then walks the commands
 * in order, calls the ScriptHost handlers and gives control back whenever a frame has to pass. The
 * runner relies on the parser for argument counts and number ranges and doesn't check them again.
 * Queries are answered by ScriptHost::Evaluate, and Compare judges the answer for expect. The
 * first failure ends the run with exit code 1.
 */
#include "app/Script.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"

namespace busway::app {
namespace {

// Every blank a line may hold: a stray \r, \v or \f is a blank, not a word.
constexpr const char* kBlanks = " \t\r\v\f";

// The offset is kept so that From can cut the rest of a line unchanged, inner blanks included.
struct Word {
    std::string text;
    size_t at;  // where it starts in the line
};

// When the last word touches the end of the line, pos becomes npos; a search from there finds
// nothing, and the loop ends.
std::vector<Word> Words(const std::string& s) {
    std::vector<Word> w;
    for (size_t pos = s.find_first_not_of(kBlanks); pos != std::string::npos; pos = s.find_first_not_of(kBlanks, pos)) {
        size_t end = s.find_first_of(kBlanks, pos);
        w.push_back({s.substr(pos, end == std::string::npos ? std::string::npos : end - pos), pos});
        pos = end;
    }
    return w;
}

// The line from word k to its end, without the blanks after it.
std::string From(const std::string& line, const std::vector<Word>& w, size_t k) {
    // w must have been split from this same line and k must be a valid index, or the offset cuts
    // in the wrong place. The rest starts with a word, so a last non-blank is always found.
    std::string rest = line.substr(w[k].at);
    return rest.substr(0, rest.find_last_not_of(kBlanks) + 1);
}

// Takes off one outer pair of quotes, which lets a value be empty or keep blanks at its edges. A
// single quote character is too short to be a pair and stays.
std::string Unquoted(std::string s) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
    return s;
}

// The whole text must be a number: "12px" gives nothing. "nan" and "inf" do get through here, so
// limits belong in InRange.
std::optional<double> Number(const std::string& s) {
    if (s.empty()) return std::nullopt;
    double v = 0;
    const char* b = s.data();
    const char* e = s.data() + s.size();
    // from_chars takes no leading plus sign, so it is stepped over first.
    if (*b == '+') ++b;
#ifdef __EMSCRIPTEN__
    // This libc++ reads no floating point with from_chars; strtod, minus what it accepts beyond.
    if (b == e || std::isspace(static_cast<unsigned char>(*b))) return std::nullopt;
    char* end = nullptr;
    v = std::strtod(b, &end);
    if (end != e) return std::nullopt;
#else
    auto [p, ec] = std::from_chars(b, e, v);
    // For "3s" the conversion succeeds but stops at the s; the pointer test is what refuses it.
    if (ec != std::errc() || p != e) return std::nullopt;
#endif
    return v;
}

// A number in [least, most]; NaN and infinities are never in range.
std::optional<double> InRange(const std::string& s, double least, double most) {
    auto v = Number(s);
    // Written as "not inside" on purpose: a NaN fails both comparisons and is refused, while a
    // test for "below or above" would let it through.
    if (!v || !(*v >= least && *v <= most)) return std::nullopt;
    return v;
}

constexpr double kMaxSeconds = 1e6;  // a scenario of more than eleven days is a typo
// Spells out kMaxSeconds for the error messages, so the two must change together.
constexpr const char* kSecondsRange = "from 0 to 1000000";

// The operators the parser lets through. Compare needs a branch for each, as it answers false for
// one it doesn't know.
const char* kOps[] = {"==", "!=", "<", "<=", ">", ">=", "contains"};

}  // namespace

// Appends to out without clearing it, so after an error out still holds the good lines before the
// bad one. Blank and comment lines are counted in n too, which keeps the reported numbers equal to
// those in the file. A '#' starts a comment only at the first word; later in a line it is ordinary
// text.
std::optional<ScriptError> ParseScript(const std::string& text, std::vector<ScriptLine>& out) {
    size_t start = 0;
    int n = 0;
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        std::string raw = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        start = nl == std::string::npos ? text.size() : nl + 1;
        ++n;
        auto w = Words(raw);
        if (w.empty() || w[0].text[0] == '#') continue;
        const std::string body = From(raw, w, 0);
        // Split again so that the offsets count from the start of body, not raw. With two leading
        // blanks the command moves from offset 2 to 0, and From(body, w, k) would otherwise cut
        // two characters too late.
        w = Words(body);
        ScriptLine l{n, w[0].text, {}};
        // k includes the command word itself, so need(2, ...) means one argument.
        auto need = [&](size_t k, const char* usage) -> std::optional<ScriptError> {
            if (w.size() != k) return ScriptError{n, std::string("usage: ") + usage};
            return std::nullopt;
        };
        auto seconds = [&](const std::string& what, const std::string& v) -> std::optional<ScriptError> {
            if (InRange(v, 0, kMaxSeconds)) return std::nullopt;
            return ScriptError{n, what + " needs a number of seconds " + kSecondsRange + ", got '" + v + "'"};
        };
        if (l.command == "wait") {
            if (auto e = need(2, "wait SECONDS")) return e;
            if (auto e = seconds("wait", w[1].text)) return e;
            l.args = {w[1].text};
        } else if (l.command == "press") {
            if (w.size() < 2) return ScriptError{n, "usage: press TARGET"};
            // The target is everything after the command, so object names with blanks need no
            // quotes.
            l.args = {From(body, w, 1)};
        } else if (l.command == "hold") {
            if (auto e = need(3, "hold gas|brake|left|right SECONDS")) return e;
            const std::string& c = w[1].text;
            if (c != "gas" && c != "brake" && c != "left" && c != "right")
                return ScriptError{n, "hold takes gas, brake, left or right, got '" + c + "'"};
            if (auto e = seconds("hold", w[2].text)) return e;
            l.args = {c, w[2].text};
        } else if (l.command == "expect") {
            // A value is required, so an empty one has to be written as "".
            if (w.size() < 4) return ScriptError{n, "usage: expect QUERY OP VALUE"};
            bool okOp = false;
            for (auto* o : kOps) okOp |= w[2].text == o;
            if (!okOp) return ScriptError{n, "unknown comparison '" + w[2].text + "' (use == != < <= > >= contains)"};
            // The value is the rest of the line after the operator.
            l.args = {w[1].text, w[2].text, Unquoted(From(body, w, 3))};
        } else if (l.command == "dump") {
            if (auto e = need(2, "dump QUERY")) return e;
            l.args = {w[1].text};
        } else if (l.command == "screenshot") {
            if (auto e = need(2, "screenshot FILE.png")) return e;
            l.args = {w[1].text};
        } else if (l.command == "type") {
            if (w.size() < 2) return ScriptError{n, "usage: type TEXT"};
            l.args = {Unquoted(From(body, w, 1))};
        } else if (l.command == "app") {
            if (auto e = need(2, "app focus|blur|background|foreground|offline|online|back")) return e;
            static const char* kEvents[] = {"focus", "blur", "background", "foreground", "offline", "online", "back"};
            bool ok = false;
            for (auto* ev : kEvents) ok |= w[1].text == ev;
            if (!ok)
                return ScriptError{n, "app takes focus, blur, background, foreground, offline, online or back, got '" +
                                          w[1].text + "'"};
            l.args = {w[1].text};
        } else if (l.command == "teleport") {
            if (w.size() < 2) return ScriptError{n, "usage: teleport OBJECT"};
            l.args = {From(body, w, 1)};
        } else if (l.command == "set") {
            if (w.size() < 3) return ScriptError{n, "usage: set vehicle.fuel|vehicle.speed|save.PATH VALUE"};
            const std::string& what = w[1].text;
            // rfind from position 0 matches only at the start. A size of 5 is the bare "save."
            // with no path behind it.
            if (what != "vehicle.fuel" && what != "vehicle.speed" && (what.rfind("save.", 0) != 0 || what.size() == 5))
                return ScriptError{n, "set takes vehicle.fuel, vehicle.speed or save.PATH, got '" + what + "'"};
            std::string value = From(body, w, 2);
            // Only the two vehicle values have limits here; a save value is passed on as written
            // for the set handler to judge.
            if (what == "vehicle.fuel" && !InRange(value, 0, 100))
                return ScriptError{n, "set vehicle.fuel needs a number from 0 to 100, got '" + value + "'"};
            if (what == "vehicle.speed" && !InRange(value, 0, 200))
                return ScriptError{n, "set vehicle.speed needs a number from 0 to 200 (km/h), got '" + value + "'"};
            l.args = {what, value};
        } else if (l.command == "quit") {
            if (auto e = need(1, "quit")) return e;
        } else {
            return ScriptError{n, "unknown command '" + l.command + "'"};
        }
        out.push_back(std::move(l));
    }
    return std::nullopt;
}

// The longest matching prefix wins, and its handler gets the text behind it: with "save."
// registered, "save.a.b" arrives as "a.b". A query without a matching prefix and one its handler
// declines with nullopt both answer kNotAvailable.
std::string ScriptHost::Evaluate(const std::string& query) const {
    const Query* best = nullptr;
    // Starting at 0 and comparing with >= lets an empty prefix match as well, as a fallback behind
    // the longer ones.
    size_t bestLen = 0;
    for (auto& [prefix, q] : queries_)
        if (query.compare(0, prefix.size(), prefix) == 0 && prefix.size() >= bestLen) {
            best = &q;
            bestLen = prefix.size();
        }
    if (!best) return kNotAvailable;
    auto v = (*best)(query.substr(bestLen));
    return v ? *v : std::string(kNotAvailable);
}

// An unavailable answer fails under every operator, != included, so an expect can't pass just
// because nothing answered. The comparison is numeric only if both sides are numbers: "10" > "9"
// holds, but "10a" > "9" is compared as text and does not.
bool Compare(const std::string& actual, const std::string& op, const std::string& expected) {
    if (actual == kNotAvailable) return false;
    if (op == "contains") return actual.find(expected) != std::string::npos;
    auto a = Number(actual), e = Number(expected);
    if (a && e) {
        double x = *a, y = *e;
        // The tolerance grows with the expected value but never drops below 1e-6: expecting 5000
        // allows 0.005 either way, expecting 0.5 allows 0.000001. The strict < and > leave it out,
        // so a value a hair below y passes both == and <.
        double tol = 1e-6 * std::max(1.0, std::fabs(y));
        if (op == "==") return std::fabs(x - y) <= tol;
        if (op == "!=") return std::fabs(x - y) > tol;
        if (op == "<") return x < y;
        if (op == "<=") return x <= y + tol;
        if (op == ">") return x > y;
        if (op == ">=") return x >= y - tol;
        return false;
    }
    if (op == "==") return actual == expected;
    if (op == "!=") return actual != expected;
    if (op == "<") return actual < expected;
    if (op == "<=") return actual <= expected;
    if (op == ">") return actual > expected;
    if (op == ">=") return actual >= expected;
    return false;
}

ScriptRunner::ScriptRunner(std::vector<ScriptLine> lines, ScriptHost& host, std::string fileName)
    : lines_(std::move(lines)), host_(host), file_(std::move(fileName)) {}

// Runs commands until one needs a frame to pass, then returns true. Commands that end in continue
// share the call, so several expects in a row look at the same frame. After the end or a failure
// each further call returns false.
bool ScriptRunner::Step() {
    using engine::Time;
    if (finished_) return false;
    if (waitUntil_ >= 0) {
        // The small margin absorbs rounding in the added-up clock, which could otherwise cost one
        // more frame. A waitUntil_ of -1 means no wait is pending.
        if (Time::unscaledTime + 1e-9 < waitUntil_) return true;
        waitUntil_ = -1;
    }
    while (pc_ < lines_.size()) {
        // pc_ moves on before the command runs, so the next call resumes behind it and a command
        // is never run twice.
        const ScriptLine& l = lines_[pc_++];
        // Gives back false so that "return fail(...)" stops the script and leaves Step in one
        // statement.
        auto fail = [&](const std::string& msg) {
            std::fprintf(stderr, "%s:%d: %s\n", file_.c_str(), l.number, msg.c_str());
            exitCode_ = 1;
            finished_ = true;
            return false;
        };
        if (l.command == "wait") {
            // Even "wait 0" returns here, so it lets exactly one frame pass.
            waitUntil_ = Time::unscaledTime + Number(l.args[0]).value_or(0.0);
            return true;
        }
        if (l.command == "hold") {
            if (!host_.hold) return fail("hold: " + std::string(kNotAvailable));
            float s = float(Number(l.args[1]).value_or(0.0));
            std::string err = host_.hold(l.args[0], s);
            if (!err.empty()) return fail("hold " + l.args[0] + ": " + err);
            // The handler only starts the hold; the script then pauses for the same number of
            // seconds, so the next command comes when the hold is due to end.
            waitUntil_ = Time::unscaledTime + s;
            return true;
        }
        if (l.command == "press") {
            if (!host_.press) return fail("press: " + std::string(kNotAvailable));
            std::string err = host_.press(l.args[0]);
            if (!err.empty()) return fail("press " + l.args[0] + ": " + err);
            // The press lands in the next frame, as a tap would.
            return true;
        }
        if (l.command == "expect") {
            // Evaluated once, so the value in the failure message is the very one that was
            // compared.
            std::string v = host_.Evaluate(l.args[0]);
            if (!Compare(v, l.args[1], l.args[2]))
                return fail("expect " + l.args[0] + " " + l.args[1] + " " + l.args[2] + " failed: " + l.args[0] + " = " + v);
            continue;
        }
        if (l.command == "dump") {
            std::printf("%s = %s\n", l.args[0].c_str(), host_.Evaluate(l.args[0]).c_str());
            // Flushed at once so that dumps keep their place among the messages on stderr.
            std::fflush(stdout);
            continue;
        }
        if (l.command == "screenshot") {
            if (!host_.screenshot) return fail("screenshot: " + std::string(kNotAvailable));
            std::string err = host_.screenshot(l.args[0]);
            if (!err.empty()) return fail("screenshot: " + err);
            continue;
        }
        if (l.command == "type") {
            if (!host_.type) return fail("type: " + std::string(kNotAvailable));
            std::string err = host_.type(l.args[0]);
            if (!err.empty()) return fail("type: " + err);
            return true;  // the focused field takes it this frame
        }
        if (l.command == "app") {
            if (!host_.app) return fail("app: " + std::string(kNotAvailable));
            std::string err = host_.app(l.args[0]);
            if (!err.empty()) return fail("app " + l.args[0] + ": " + err);
            return true;  // the app sees the event in the next frame
        }
        if (l.command == "teleport") {
            if (!host_.teleport) return fail("teleport: " + std::string(kNotAvailable));
            std::string err = host_.teleport(l.args[0]);
            if (!err.empty()) return fail("teleport " + l.args[0] + ": " + err);
            return true;  // the bus settles in the next frame
        }
        if (l.command == "set") {
            if (!host_.set) return fail("set: " + std::string(kNotAvailable));
            std::string err = host_.set(l.args[0], l.args[1]);
            if (!err.empty()) return fail("set " + l.args[0] + ": " + err);
            // No frame passes after a set, so an expect on the next line runs before the game has
            // moved on.
            continue;
        }
        // Ends the run early with the exit code still 0; the lines below it are not run.
        if (l.command == "quit") {
            finished_ = true;
            return false;
        }
    }
    finished_ = true;
    return false;
}

}  // namespace busway::app
