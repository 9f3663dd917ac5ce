/*
 * Resolves the integrity key afresh at each call. The first source present decides, even when its
 * value is bad: an invalid environment variable leads straight to the built-in key, without trying
 * the key file. SaveKey and ReportInvalid share the last reported setting, which keeps a repeated
 * complaint out of the log.
 */
#include "game/state/SaveKey.h"

#include <cstdlib>
#include <filesystem>

#include "engine/app/Application.h"
#include "engine/core/Debug.h"
#include "engine/data/FileIO.h"

namespace busway {
namespace {

std::string_view Trim(std::string_view s) {
    const char* blanks = " \t\r\n\v\f";
    size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    size_t last = s.find_last_not_of(blanks);
    return s.substr(first, last - first + 1);
}

// Every default record asks for the key, so an invalid setting is reported once while it lasts,
// not at every save.
std::string& LastReported() {
    static std::string last;
    return last;
}

void ReportInvalid(const std::string& source, std::string_view value) {
    // Source and value together identify a complaint, so a different bad value in the same place
    // is logged anew. The value itself is compared but not logged.
    std::string seen = source + '\n' + std::string(value);
    if (LastReported() == seen) return;
    LastReported() = seen;
    engine::Debug::LogError("<color=Red>Invalid Save Key</color> in " + source +
                            ": expected eight lowercase letters; using the built-in key");
}

}  // namespace

bool IsValidSaveKey(std::string_view key) {
    if (key.size() != 8) return false;
    for (char c : key)
        if (c < 'a' || c > 'z') return false;
    return true;
}

std::string SaveKey() {
    // A variable set to an empty string counts as unset and falls through to the file.
    if (const char* env = std::getenv("BUSWAY_SAVE_KEY"); env && *env) {
        if (IsValidSaveKey(env)) {
            // Forgetting the last complaint here lets the same bad setting be reported again if it
            // returns.
            LastReported().clear();
            return env;
        }
        ReportInvalid("BUSWAY_SAVE_KEY", env);
        return std::string(kDefaultSaveKey);
    }
    std::string path = (std::filesystem::path(engine::Application::persistentDataPath()) / "save-key").string();
    if (engine::FileExists(path)) {
        std::string text, error;
        if (!engine::ReadFile(path, text, error)) {
            ReportInvalid(path + " (" + error + ")", {});
            return std::string(kDefaultSaveKey);
        }
        // Without a newline, find gives npos and substr takes the whole text. From "abcdefgh\r\n"
        // the line keeps its '\r', which Trim removes.
        std::string_view firstLine = std::string_view(text).substr(0, text.find('\n'));
        std::string_view key = Trim(firstLine);
        if (IsValidSaveKey(key)) {
            LastReported().clear();
            return std::string(key);
        }
        ReportInvalid(path, key);
        return std::string(kDefaultSaveKey);
    }
    LastReported().clear();
    return std::string(kDefaultSaveKey);
}

}  // namespace busway
