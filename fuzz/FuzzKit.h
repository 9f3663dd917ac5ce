#pragma once
// What every fuzz target shares: reporting a finding, and reading a file whole.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace fuzzkit {

// Each target names itself; the name opens every finding it reports.
extern const char* const kTarget;

// A broken rule: said on stderr, then an abort, which libFuzzer keeps as a crash input.
[[noreturn]] inline void Finding(const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", kTarget, what.c_str());
    std::fflush(stderr);
    std::abort();
}

// The file's bytes, or nothing when it cannot be read.
inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace fuzzkit
