#include "game/state/SaveLoadManager.h"

#include <filesystem>

#include "engine/app/Application.h"
#include "engine/core/Debug.h"
#include "engine/data/FileIO.h"
#include "engine/data/Json.h"
#include "engine/data/Sha256.h"

namespace busway {

using engine::Debug;

namespace {
struct WriteState {
    // An unreadable file is in the save's place and could not be kept aside: writing would
    // destroy it, so progress stays in memory until a load manages to move it.
    bool blocked = false;
    bool reportedBlocked = false;
    std::string lastError;  // of the last write; empty when it reached the file
    int failures = 0;       // writes that did not reach the file since the start
};
WriteState& W() {
    static WriteState w;
    return w;
}
}  // namespace

std::string SaveLoadManager::GetFilePath() {
    return (std::filesystem::path(engine::Application::persistentDataPath()) / "SaveFile.json").string();
}

std::string SaveLoadManager::SaveFilePath() { return GetFilePath(); }

std::string SaveLoadManager::CanonicalText(const SaveData& record) {
    return engine::WriteJson(SaveDataToJson(record.ClassObject()));
}

std::string SaveLoadManager::HashText(const std::string& text, const std::string& password) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    auto digest = engine::Sha256(text + password);
    std::string hash;
    hash.reserve(64);
    // Each byte without its leading zero: the stored hashes have this form, so it must not change.
    for (unsigned char b : digest) {
        if (b >= 16) hash += kHex[b >> 4];
        hash += kHex[b & 15];
    }
    return hash;
}

std::string SaveLoadManager::JsonConvertor() { return CanonicalText(*SaveData::Instance); }

std::string SaveLoadManager::GetHashedData(std::string gamedatacontents) {
    return HashText(gamedatacontents, SaveData::Instance->Password);
}

bool SaveLoadManager::ParseRecord(const std::string& text, SaveData& into, std::string& reason) {
    engine::Json json;
    if (!engine::ParseJson(text, json, reason)) return false;
    return SaveDataFromJson(json, into, reason);
}

void SaveLoadManager::SaveGame() {
    std::string path = GetFilePath();
    WriteState& w = W();
    if (w.blocked) {
        w.lastError = "an unreadable save file that could not be kept aside is in the way";
        ++w.failures;
        if (!w.reportedBlocked) Debug::LogError("<color=Red>Not Saving</color>" + path + ": " + w.lastError);
        w.reportedBlocked = true;
        return;
    }
    Debug::Log("Saving Contents: <color=Green>Successful</color>" + path);
    SaveData::Instance->hashedSaveData = GetHashedData(JsonConvertor());
    std::string error;
    if (!engine::WriteFileAtomic(path, engine::WriteJson(SaveDataToJson(*SaveData::Instance)), error)) {
        Debug::LogError("<color=Red>Could Not Write Save File</color>" + path + ": " + error);
        w.lastError = error;
        ++w.failures;
        return;
    }
    w.lastError.clear();
}

void SaveLoadManager::LoadGame() {
    std::string path = GetFilePath();
    if (int n = engine::RemoveStaleTempFiles(path)) Debug::Log("Removed " + std::to_string(n) + " unfinished save file(s) beside " + path);
    if (!engine::FileExists(path)) {
        W().blocked = false;
        Debug::Log("<color=Green>New Save Game File Created</color>" + path);
        SaveGame();
        return;
    }

    // Parsed into a copy, so a wrong type half-way leaves the live record as it was.
    SaveData loaded = *SaveData::Instance;
    std::string text, error;
    if (!engine::ReadFile(path, text, error) || !ParseRecord(text, loaded, error)) {
        std::string moveError;
        std::string aside = engine::KeepAside(path, moveError);
        if (aside.empty()) {
            // Never destroy the player's file; keep going on what is in memory.
            if (!W().blocked)
                Debug::LogError("<color=Red>Could Not Keep Unreadable Save File</color>" + path + " (" + error +
                                "): " + moveError);
            W().blocked = true;
            return;
        }
        W().blocked = false;
        Debug::LogError("<color=Red>Unreadable Save File Kept Aside</color>" + aside + ": " + error);
        Debug::Log("<color=Yellow>Creating New File</color>");
        SaveData::Instance = std::make_shared<SaveData>();
        SaveGame();
        return;
    }
    W().blocked = false;
    *SaveData::Instance = std::move(loaded);

    if (GetHashedData(JsonConvertor()) == SaveData::Instance->hashedSaveData) return;

    Debug::LogWarning("<color=Red>Changes Detected</color>");
    Debug::Log("<color=Yellow>Creating New File</color>");
    SaveData::Instance = std::make_shared<SaveData>();
    ResetSavedGame();
    SaveGame();
}

bool SaveLoadManager::ProgressUnsaved() { return W().blocked || !W().lastError.empty(); }
const std::string& SaveLoadManager::LastWriteError() { return W().lastError; }
int SaveLoadManager::FailedWrites() { return W().failures; }
void SaveLoadManager::ResetWriteState() { W() = WriteState{}; }

void SaveLoadManager::ResetSavedGame() {
    std::string path = GetFilePath();
    if (!engine::FileExists(path)) return;
    std::string error;
    // The save below replaces the file anyway; a failed delete is worth a line, not a stop.
    if (!engine::RemoveFile(path, error))
        Debug::LogError("<color=Red>Could Not Delete Save File</color>" + path + ": " + error);
    SaveData::Instance = std::make_shared<SaveData>();
    Debug::Log("<color=Green>Save File Is Set To Default Values, Saving New Default Contents </color>" + path);
    SaveGame();
}

bool SaveLoadManager::VerifySaveFile(std::string& reason) {
    std::string path = GetFilePath();
    if (!engine::FileExists(path)) {
        reason = "no save file";
        return false;
    }
    std::string text;
    if (!engine::ReadFile(path, text, reason)) return false;
    SaveData record = *SaveData::Instance;
    if (!ParseRecord(text, record, reason)) return false;
    if (HashText(CanonicalText(record), record.Password) != record.hashedSaveData) {
        reason = "the hash does not match the content";
        return false;
    }
    return true;
}

}  // namespace busway
