#pragma once
#include <string>

#include "game/state/SaveData.h"

namespace busway {

// Keeps SaveData::Instance in "SaveFile.json" in the data folder, guarded by an integrity hash.
// Nothing here throws: a file that cannot be read or written is logged and the live record kept.
class SaveLoadManager {
public:
    // Reads the file into the live record and checks its hash. No file: one is written from the
    // live record. Hash mismatch: progress is reset to defaults. An unreadable file (not a regular
    // file, over 1 MB, bad JSON, too deep, wrong member types) is kept aside as the first free of
    // "SaveFile.json.corrupt", ".corrupt.1", ... and then reset likewise; when it cannot be moved
    // it is left as it is and the game plays on in memory without saving.
    static void LoadGame();
    // Stores the hash in the live record and replaces the file with the whole record.
    static void SaveGame();
    // With a file present: deletes it and saves a default record. Without one: does nothing.
    static void ResetSavedGame();

    // True while progress is not reaching the file: the last write failed (a full or read-only
    // folder) or an unreadable file that could not be kept aside stands in the save's place.
    static bool ProgressUnsaved();
    // Why the last write did not reach the file; empty when it did.
    static const std::string& LastWriteError();
    // Writes that did not reach the file since the start (or the last ResetWriteState).
    static int FailedWrites();
    static void ResetWriteState();

    // For tools: whether the file exists, parses and its hash holds, without touching the file or
    // the live record. Members missing from the file are taken from the live record, as a load
    // would. On false, `reason` says why.
    static bool VerifySaveFile(std::string& reason);
    // The same path the game reads and writes.
    static std::string SaveFilePath();

private:
    static std::string GetFilePath();
    static std::string JsonConvertor();
    static std::string GetHashedData(std::string gamedatacontents);

    static std::string CanonicalText(const SaveData& record);
    static std::string HashText(const std::string& text, const std::string& password);
    // Overwrites `into` from the file's text; false with a reason if it is not a readable record.
    static bool ParseRecord(const std::string& text, SaveData& into, std::string& reason);
};

}  // namespace busway
