#include "engine/data/Json.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

std::string WriteJson(const Json& value) {
    std::string text = value.dump(2, ' ', false, Json::error_handler_t::replace);
    text += '\n';
    return text;
}

bool ParseJson(const std::string& text, Json& out, std::string& error, int maxDepth) {
    bool tooDeep = false;
    // Values deeper than the bound are dropped as they come, so they cost no memory.
    auto bound = [&](int depth, Json::parse_event_t event, Json&) {
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
            depth >= maxDepth)
            tooDeep = true;
        return !tooDeep;
    };
    Json parsed = Json::parse(text, bound, /*allow_exceptions=*/false);
    if (tooDeep) {
        error = "nested deeper than " + std::to_string(maxDepth) + " levels";
        return false;
    }
    if (parsed.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    out = std::move(parsed);
    return true;
}

Json FloatToJson(float value) {
    if (!std::isfinite(value)) return 0.0;
    char buf[32];
#ifdef __EMSCRIPTEN__
    // This libc++ has no floating-point to_chars: the shortest %g that reads back the same.
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, double(value));
        if (std::strtof(buf, nullptr) == value) break;
    }
    return std::strtod(buf, nullptr);
#else
    auto printed = std::to_chars(buf, buf + sizeof buf, value);
    double nearest = 0.0;
    std::from_chars(buf, printed.ptr, nearest);
    return nearest;
#endif
}

}  // namespace engine
