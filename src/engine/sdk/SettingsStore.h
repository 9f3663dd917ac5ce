#pragma once
#include <string>

namespace engine::sdk {

// Integers by key, kept in <data-dir>/settings.json. Values live in memory until Save().
class SettingsStore {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void Save();
    static std::string FilePath();
    // Drops the in-memory values so the next read comes from the file again.
    static void Reload();
};

}  // namespace engine::sdk
