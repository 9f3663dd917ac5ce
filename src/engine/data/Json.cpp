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
