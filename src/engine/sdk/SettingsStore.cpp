#include "engine/sdk/SettingsStore.h"

#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/core/Debug.h"
#include "engine/data/FileIO.h"

namespace engine::sdk {
namespace {
struct Store {
    bool loaded = false;
    std::string path;
    std::map<std::string, int> values;
};
Store& S() {
    static Store s;
    return s;
}
Store& Loaded() {
    Store& s = S();
    std::string path = SettingsStore::FilePath();
    if (s.loaded && s.path == path) return s;
    s.loaded = true;
    s.path = path;
    s.values.clear();
    std::string text, err;
    if (!FileExists(path)) return s;
    if (!ReadFile(path, text, err)) {
        Debug::LogWarning("Settings: cannot read " + path + ": " + err);
        return s;
    }
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        Debug::LogWarning("Settings: " + path + " is not a JSON object; starting empty");
        return s;
    }
    for (auto& [k, v] : j.items()) {
        if (v.is_number_integer()) s.values[k] = v.get<int>();
        else Debug::LogWarning("Settings: key " + k + " is not an integer; ignored");
    }
    return s;
}
}  // namespace

std::string SettingsStore::FilePath() {
    return (std::filesystem::path(Application::persistentDataPath()) / "settings.json").string();
}

int SettingsStore::GetInt(const std::string& key, int defaultValue) {
    auto& v = Loaded().values;
    auto it = v.find(key);
    return it == v.end() ? defaultValue : it->second;
}

void SettingsStore::SetInt(const std::string& key, int value) { Loaded().values[key] = value; }
bool SettingsStore::HasKey(const std::string& key) { return Loaded().values.count(key) > 0; }
void SettingsStore::DeleteKey(const std::string& key) { Loaded().values.erase(key); }

void SettingsStore::Save() {
    Store& s = Loaded();
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : s.values) j[k] = v;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(s.path).parent_path(), ec);
    std::string err;
    if (!WriteFileAtomic(s.path, j.dump(2) + "\n", err)) Debug::LogWarning("Settings: cannot write " + s.path + ": " + err);
}

void SettingsStore::Reload() { S().loaded = false; }

}  // namespace engine::sdk
