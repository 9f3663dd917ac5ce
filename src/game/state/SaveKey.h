#pragma once
#include <string>
#include <string_view>

namespace busway {

// The integrity key mixed into the save file's hash. Every build that shares save files must use
// the same key, so it is a setting rather than a literal in the loader.
inline constexpr std::string_view kDefaultSaveKey = "qbmhtrzk";

// The key in force: $BUSWAY_SAVE_KEY, else the first line of "save-key" in the data folder
// (trimmed), else kDefaultSaveKey. An invalid setting is logged and the default is used.
std::string SaveKey();

// Eight lowercase ASCII letters.
bool IsValidSaveKey(std::string_view key);

}  // namespace busway
