#include "engine/data/Json.h"

#include <charconv>
#include <cmath>

namespace engine {

std::string WriteJson(const Json& value) {
    std::string text = value.dump(2, ' ', false, Json::error_handler_t::replace);
    text += '\n';
    return text;
}

Json FloatToJson(float value) {
    if (!std::isfinite(value)) return 0.0;
    char buf[32];
    auto printed = std::to_chars(buf, buf + sizeof buf, value);
    double nearest = 0.0;
    std::from_chars(buf, printed.ptr, nearest);
    return nearest;
}

}  // namespace engine
