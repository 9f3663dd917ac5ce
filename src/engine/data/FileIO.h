#pragma once
#include <string>
#include <string_view>

namespace engine {

// Small file helpers for data files. None of them throws; failures return false with a reason.

bool ReadFile(const std::string& path, std::string& out, std::string& error);

// Replaces the file so that a reader (or a crash at any moment) sees the old content or the new,
// never a mix: a temp file in the same folder is written and synced, then renamed over the target,
// then the folder is synced.
bool WriteFileAtomic(const std::string& path, std::string_view data, std::string& error);

// True when anything is at the path (a file, or a folder in its place).
bool FileExists(const std::string& path);

// Removes a file; refuses a folder.
bool RemoveFile(const std::string& path, std::string& error);

// Removes the temp files that WriteFileAtomic left beside `path` when its process died mid-write
// (their writer is no longer running). Returns how many went.
int RemoveStaleTempFiles(const std::string& path);

// Appends all of `data` or, when the disk is full or the file may not grow, nothing: a failed
// append is cut back off, so a log of lines never ends in half a line.
bool AppendFileWhole(const std::string& path, std::string_view data, std::string& error);

// Renames within one file system, replacing a file at `to`.
bool MoveFile(const std::string& from, const std::string& to, std::string& error);

}  // namespace engine
