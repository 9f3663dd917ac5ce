#pragma once
// What every fuzz target shares: reporting a finding, reading a file whole, and a data folder of
// its own.
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/app/Application.h"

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

// A fresh folder as the game's data folder, removed when the target exits.
inline std::string MakeDataFolder() {
    static std::string dir;
    std::string tmpl = (std::filesystem::temp_directory_path() / "busway-fuzz-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) Finding("no temporary folder");
    dir = tmpl;
    engine::Application::SetPersistentDataPath(dir);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    });
    return dir;
}

// A clean folder per input: a file kept aside by an earlier input must not matter.
inline void EmptyFolder(const std::string& dir) {
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(e.path(), ec);
}

}  // namespace fuzzkit
