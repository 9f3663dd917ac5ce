/*
 * Turns a JSON file into a checked value, or into an outcome that lets the caller fall back to
 * defaults. Reading, parsing and the shape check run in that order, and the first to fail leaves
 * its reason; the bad file is then moved out of the way so that a later write cannot destroy it.
 */
#include "engine/data/DataFile.h"

#include <limits>
#include <map>

#include "engine/core/Debug.h"
#include "engine/data/FileIO.h"

namespace engine {
namespace {
// A file left in place is met again at every read; it is reported once while it lasts.
std::map<std::string, std::string>& Reported() {
    static std::map<std::string, std::string> reported;
    return reported;
}
}  // namespace

DataFileRead ReadDataFile(const std::string& path, const std::string& what, const JsonCheck& check) {
    DataFileRead r;
    if (!FileExists(path)) {
        // Forgetting the path here and after a good read lets a later failure be logged again,
        // even for the same reason.
        Reported().erase(path);
        return r;
    }
    std::string text;
    Json parsed;
    if (ReadFile(path, text, r.reason) && ParseJson(text, parsed, r.reason) && (!check || check(parsed, r.reason))) {
        r.outcome = DataFileRead::Outcome::Read;
        r.json = std::move(parsed);
        Reported().erase(path);
        return r;
    }
    r.outcome = DataFileRead::Outcome::Unreadable;
    std::string moveError;
    r.keptAs = KeepAside(path, moveError);
    if (r.keptAs.empty()) {
        r.blocked = true;
        std::string& last = Reported()[path];
        // Still blocked for the same reason as last time: the result says so, but nothing is
        // logged.
        if (last == r.reason) return r;
        last = r.reason;
        Debug::LogWarning(what + ": " + path + " is unreadable (" + r.reason + ") and could not be kept aside (" +
                          moveError + "); defaults in use, the file is left as it is");
    } else {
        Reported().erase(path);
        Debug::LogWarning(what + ": " + path + " is unreadable (" + r.reason + "); kept aside as " + r.keptAs +
                          ", defaults in use");
    }
    return r;
}

bool JsonInt(const Json& value, int& out) {
    // Unsigned values also count as integers in this library, so they are tested first; 3000000000
    // is refused here rather than narrowed, and 2.0 is refused below as a float.
    if (value.is_number_unsigned()) {
        auto v = value.get<std::uint64_t>();
        if (v > std::uint64_t(std::numeric_limits<int>::max())) return false;
        out = int(v);
        return true;
    }
    if (!value.is_number_integer()) return false;
    auto v = value.get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = int(v);
    return true;
}

}  // namespace engine
