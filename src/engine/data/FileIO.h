#pragma once
#include <string>
#include <string_view>

namespace engine {

// Small file helpers for data files. None of them throws; failures return false with a reason.

// The most any data-folder file may hold: a save with a long garage is a few tens of KB.
inline constexpr size_t kMaxDataFileBytes = 1 << 20;

// Reads a regular file of at most `maxBytes`. Anything else at the path (a FIFO, a device, a
// folder, a link to one) is refused without blocking: the type is checked on what was opened.
bool ReadFile(const std::string& path, std::string& out, std::string& error, size_t maxBytes = kMaxDataFileBytes);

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
// append is cut back off, so a log of lines never ends in half a line. Only a regular file is
// appended to, and a symlink in the file's place is not followed.
bool AppendFileWhole(const std::string& path, std::string_view data, std::string& error);

// Opens a regular file for appending (created 0644 when missing) without following a final
// symlink and without blocking on a FIFO. Returns the descriptor, or -1 with `error` set.
int OpenAppendOnly(const std::string& path, std::string& error);

// Moves whatever is at `path` (a file, a folder, a link) to the first free name of
// `path`.corrupt, `path`.corrupt.1, ... `path`.corrupt.9, never replacing an earlier one.
// Returns the new name, or empty with `error` set when nothing could be moved.
std::string KeepAside(const std::string& path, std::string& error);

// Renames within one file system, replacing a file at `to`.
bool MoveFile(const std::string& from, const std::string& to, std::string& error);

}  // namespace engine
