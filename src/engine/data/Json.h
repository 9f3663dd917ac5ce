#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// Ordered, so a record is written member by member in its declared order.
using Json = nlohmann::ordered_json;

// The one pretty-printed writer: two-space indent, one member or element a line, a final newline.
// Deterministic, because hashes are taken over its output. Invalid UTF-8 in a string is written
// as U+FFFD instead of throwing.
std::string WriteJson(const Json& value);

// Parses the text of a data file; false with a reason when it is not JSON or nests containers
// deeper than `maxDepth` (the formats need a handful of levels; a pile of brackets needs none).
bool ParseJson(const std::string& text, Json& out, std::string& error, int maxDepth = 16);

// A float as the double nearest its shortest text, so 0.1f is written 0.1 and not
// 0.10000000149011612. JSON has no NaN or infinity; those are written as 0.
Json FloatToJson(float value);

}  // namespace engine
