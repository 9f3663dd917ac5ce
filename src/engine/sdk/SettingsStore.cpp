/*
 * Keeps whole-number settings in an in-memory map, filled from a JSON file and written back only
 * by Save. Reads, changes and Save go through Loaded, which reads the file on first use, after
 * Reload, or when the data path has changed.
 */
#include "engine/sdk/SettingsStore.h"

#include <filesystem>
#include <map>


#include "engine/app/Application.h"
#include "engine/core/Debug.h"
#include "engine/data/DataFile.h"
#include "engine/data/FileIO.h"

namespace engine::sdk {
namespace {
struct Store {
    bool loaded = false;
    std::string path;
    std::map<std::string, int> values;
    bool blocked = false;  // an unreadable file that could not be kept aside: never written over
};
Store& S() {
    static Store s;
    return s;
}
Store& Loaded() {
    Store& s = S();
    std::string path = SettingsStore::FilePath();
    // Anything below this line discards the map, including values set but not saved.
    if (s.loaded && s.path == path) return s;
    s.loaded = true;
    s.path = path;
    s.values.clear();
    // Filled on the side because the check may fail half way: {"a": 1, "b": "x"} stores a, then is
    // rejected at b, and the settings stay empty.
    std::map<std::string, int> read;
    auto check = [&read](const Json& j, std::string& reason) {
        if (!j.is_object()) {
            reason = "not a JSON object";
            return false;
        }
        for (auto& [k, v] : j.items()) {
            if (!JsonInt(v, read[k])) {
                reason = "the value of " + k + " is not a whole number";
                return false;
            }
        }
        return true;
    };
    DataFileRead r = ReadDataFile(path, "Settings", check);
    if (r.outcome == DataFileRead::Outcome::Read) s.values = std::move(read);
    // Stays set until the next read of the file, and Save refuses to write meanwhile; values in
    // memory still work.
    s.blocked = r.blocked;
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
    Json j = Json::object();
    for (auto& [k, v] : s.values) j[k] = v;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(s.path).parent_path(), ec);
    std::string err;
    if (s.blocked) {
        Debug::LogWarning("Settings: not written, an unreadable " + s.path + " is in the way");
        return;
    }
    if (!WriteFileAtomic(s.path, j.dump(2) + "\n", err)) Debug::LogWarning("Settings: cannot write " + s.path + ": " + err);
}

// Only lowers the flag; Loaded clears and rereads at the next access, so a Save straight after
// this writes the file's values, not the unsaved ones.
void SettingsStore::Reload() { S().loaded = false; }

}  // namespace engine::sdk
