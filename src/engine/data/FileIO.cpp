/*
 * Reads, replaces, appends to, moves and removes data files, handing failures back as a short
 * text. A replace goes through OpenTemp, WriteAll, fsync, close and rename, in an order that keeps
 * a half-written file from taking the target's name. Temp names carry the writer's pid, which
 * RemoveStaleTempFiles reads back to tell abandoned files from those in use. AppendFileWhole works
 * in place instead and cuts the file back when a write fails.
 */
#include "engine/data/FileIO.h"

#include <fcntl.h>
#include <stdio.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {
namespace fs = std::filesystem;

namespace {

#ifdef __EMSCRIPTEN__
// In the browser the data folder is in memory, mirrored to IndexedDB. A sync writes every change
// since the last one in one IndexedDB transaction, so a renamed save lands whole or not at all;
// syncs asked for while one runs are folded into one more.
void PersistDataFolder() {
    EM_ASM({
        var M = Module;
        if (M.bwSyncing) {
            M.bwSyncAgain = true;
            return;
        }
        M.bwSyncing = true;
        (function run() {
            FS.syncfs(false, function(err) {
                if (err) console.warn('busway: saving to the browser storage failed', err);
                if (M.bwSyncAgain) {
                    M.bwSyncAgain = false;
                    // Changes made after the running sync began may not be in it, so one more run
                    // picks them up, however many requests came in.
                    run();
                    return;
                }
                M.bwSyncing = false;
                M.persistedCount = (M.persistedCount || 0) + 1;
            });
        })();
    });
}
#endif

std::string Reason(int err) { return std::system_category().message(err); }

// The result is false in every case, so a caller can report and leave in one return statement.
bool Fail(std::string& error, const std::string& what, int err) {
    error = what + ": " + Reason(err);
    return false;
}

// A write may take only part of the data: if 4096 of 10000 bytes go out, the loop carries on with
// the other 5904. On failure errno is left for the caller to report.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(size_t(n));
    }
    return true;
}

// Opens a fresh temp file beside the target. Created with 0666 so the umask applies as it would
// to a plain file (mkstemp would make it 0600).
int OpenTemp(const fs::path& target, std::string& tempPath) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path p = target;
        // For save.json and pid 1234 this gives save.json.tmp.1234.0. The atomic counter keeps
        // threads of one process apart, and RemoveStaleTempFiles depends on the pid coming
        // straight after ".tmp.".
        p += ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
        int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name already taken is worth another try; a missing folder or a refused permission
        // would fail the same way each time.
        if (fd >= 0 || errno != EEXIST) {
            tempPath = p.string();
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

bool ReadFile(const std::string& path, std::string& out, std::string& error, size_t maxBytes) {
    // O_NONBLOCK: opening a FIFO with no writer must not hang; a regular file ignores the flag.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return Fail(error, "open", errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // Saved first, because close may overwrite errno.
        int err = errno;
        ::close(fd);
        return Fail(error, "stat", err);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        if (S_ISDIR(st.st_mode)) return Fail(error, "read", EISDIR);
        error = "read: not a regular file";
        return false;
    }
    if (uint64_t(st.st_size) > maxBytes) {
        ::close(fd);
        error = "read: larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    std::string text;
    text.reserve(size_t(st.st_size));
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            return Fail(error, "read", err);
        }
        if (n == 0) break;
        // The file may grow while it is read.
        if (text.size() + size_t(n) > maxBytes) {
            ::close(fd);
            error = "read: larger than " + std::to_string(maxBytes) + " bytes";
            return false;
        }
        text.append(buf, size_t(n));
    }
    ::close(fd);
    // The caller's string is touched only here, so a failed read leaves it as it was.
    out = std::move(text);
    return true;
}

bool WriteFileAtomic(const std::string& path, std::string_view data, std::string& error) {
    fs::path target(path);
    fs::path folder = target.parent_path();
    // A bare file name has no parent path, and the folder needs a name that can be opened for the
    // sync below.
    if (folder.empty()) folder = ".";

    std::string temp;
    int fd = OpenTemp(target, temp);
    if (fd < 0) return Fail(error, "create temp file in " + folder.string(), errno);

    auto abandon = [&](const std::string& what, int err) {
        ::close(fd);
        ::unlink(temp.c_str());
        return Fail(error, what, err);
    };
    if (!WriteAll(fd, data)) return abandon("write", errno);
    // The content must reach the disk before the rename; otherwise a power cut could leave the
    // target's name on an empty or partial file.
    if (::fsync(fd) != 0) return abandon("fsync", errno);
    // A write error may surface only at close. The descriptor must not be closed a second time, so
    // this path removes the temp file itself instead of calling abandon.
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return Fail(error, "close", err);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return Fail(error, "rename over target", err);
    }
#ifdef __EMSCRIPTEN__
    PersistDataFolder();
    return true;
#endif
    // Without this the rename itself may be lost on power failure.
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // From here on a failure means the new content is already under the target's name, but the
    // rename may not outlast a power cut.
    if (dirFd < 0) return Fail(error, "open folder for fsync", errno);
    int rc = ::fsync(dirFd);
    int err = errno;
    ::close(dirFd);
    // Some file systems cannot sync a folder; the rename has happened all the same.
    if (rc != 0 && err != EINVAL && err != EROFS) return Fail(error, "fsync folder", err);
    return true;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    // The link itself is looked at, not what it points to, so a dangling symlink counts as
    // present.
    return fs::exists(fs::symlink_status(path, ec));
}

bool RemoveFile(const std::string& path, std::string& error) {
    std::error_code ec;
    // Needed because fs::remove would delete an empty folder. A symlink to a folder passes this
    // test, and only the link is removed.
    if (fs::is_directory(fs::symlink_status(path, ec))) return Fail(error, "remove", EISDIR);
    if (!fs::remove(path, ec)) {
        // fs::remove reports a missing file as false without an error code, so one is supplied for
        // the message.
        if (!ec) ec = std::make_error_code(std::errc::no_such_file_or_directory);
        error = "remove: " + ec.message();
        return false;
    }
    return true;
}

bool MoveFile(const std::string& from, const std::string& to, std::string& error) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
        error = "rename: " + ec.message();
        return false;
    }
    return true;
}

int RemoveStaleTempFiles(const std::string& path) {
    fs::path target(path);
    std::string prefix = target.filename().string() + ".tmp.";
    std::error_code ec;
    int removed = 0;
    // If the folder cannot be opened, the iterator starts at its end and the result is 0.
    for (const auto& entry : fs::directory_iterator(target.parent_path().empty() ? "." : target.parent_path(), ec)) {
        std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0 || !entry.is_regular_file(ec)) continue;
        // The writer's pid is the part after the prefix; a live writer keeps its file.
        long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        // Signal 0 delivers nothing and only asks whether the process exists; EPERM means it does,
        // under another user. The pid test comes first because kill gives 0 and negative numbers a
        // wider meaning, and a name without a number parses as 0.
        if (pid <= 0 || (::kill(pid_t(pid), 0) == 0 || errno == EPERM)) continue;
        if (fs::remove(entry.path(), ec)) ++removed;
    }
    return removed;
}

int OpenAppendOnly(const std::string& path, std::string& error) {
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0) {
        error = errno == ELOOP ? std::string("a symlink is in the file's place") : std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = "not a regular file";
        return -1;
    }
    return fd;
}

bool AppendFileWhole(const std::string& path, std::string_view data, std::string& error) {
    int fd = OpenAppendOnly(path, error);
    if (fd < 0) return false;
    struct stat st {};
    // The size before the append is the point to cut back to; -1 means it is unknown and no cut is
    // tried.
    off_t before = ::fstat(fd, &st) == 0 ? st.st_size : -1;
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // Zero bytes written counts as a failure too, or the loop could spin forever.
        if (n <= 0) {
            error = n < 0 ? std::strerror(errno) : "nothing written";
            // If 20 bytes of a 50-byte line went into a 300-byte file, this brings it back to 300.
            if (before >= 0 && ::ftruncate(fd, before) != 0) error += " (and the partial write stays)";
            ::close(fd);
            return false;
        }
        done += size_t(n);
    }
    if (::close(fd) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

std::string KeepAside(const std::string& path, std::string& error) {
    int lastErr = 0;
    for (int generation = 0; generation < 10; ++generation) {
        std::string to = path + ".corrupt" + (generation ? "." + std::to_string(generation) : "");
#ifdef __EMSCRIPTEN__
        errno = EINVAL;  // the browser's file system has no renameat2: the fallback below
#else
        // RENAME_NOREPLACE makes the check for a free name and the move a single step, so a file
        // that appears in between is not overwritten.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return to;
#endif
        lastErr = errno;
        if (errno == EINVAL) {
            // A file system without RENAME_NOREPLACE: look first, then rename.
            struct stat st {};
            if (::lstat(to.c_str(), &st) == 0) {
                lastErr = EEXIST;
                continue;
            }
            if (::rename(path.c_str(), to.c_str()) == 0) return to;
            lastErr = errno;
        }
        // These errors mean something already holds this name, so the next one is tried. Others,
        // such as a missing source, would be the same for every name and end the search.
        if (lastErr != EEXIST && lastErr != ENOTEMPTY && lastErr != EISDIR && lastErr != ENOTDIR) break;
    }
    if (lastErr == EEXIST || lastErr == ENOTEMPTY) error = "every kept-aside name up to .corrupt.9 is taken";
    else error = "rename: " + Reason(lastErr);
    return {};
}

}  // namespace engine
