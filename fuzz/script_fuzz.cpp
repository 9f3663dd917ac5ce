// Any bytes as a scenario script: the parser answers with lines or with one error naming a line
// of the text, and every number it lets through is one the runner can use as it is.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzKit.h"
#include "app/Script.h"

const char* const fuzzkit::kTarget = "script_fuzz";
using fuzzkit::Finding;

namespace {
bool Seconds(const std::string& s) {
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    return *end == 0 && std::isfinite(v) && v >= 0 && v <= 1e6;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    int lines = 1;
    for (char c : text) lines += c == '\n';
    std::vector<busway::app::ScriptLine> out;
    if (auto err = busway::app::ParseScript(text, out)) {
        if (err->line < 1 || err->line > lines) Finding("an error on line " + std::to_string(err->line) + " of " + std::to_string(lines));
        if (err->message.empty()) Finding("an error without a message");
        return 0;
    }
    for (const auto& l : out) {
        if (l.number < 1 || l.number > lines || l.command.empty()) Finding("a line without its number or command");
        if (l.command == "wait" && (l.args.size() != 1 || !Seconds(l.args[0]))) Finding("wait with bad seconds");
        if (l.command == "hold" && (l.args.size() != 2 || !Seconds(l.args[1]))) Finding("hold with bad seconds");
        if (l.command == "expect" && l.args.size() != 3) Finding("expect without query, op and value");
        for (const auto& a : l.args)
            if (l.command != "expect" && l.command != "type" && a.empty()) Finding(l.command + " with an empty argument");
    }
    return 0;
}
