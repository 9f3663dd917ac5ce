/*
 * Holds the process-wide state behind the static Application functions and answers a few questions
 * about the platform. The data folder is settled the first time it is asked for, so a path from
 * the command line has to be set before anything reads, locks or saves there. Platform's event
 * loop passes SDL events to HandleEvent, which turns them into focus and pause changes; these are
 * stored first and then sent to the components through Engine. The folder lock lives in a single
 * file descriptor that LockDataFolder opens and UnlockDataFolder closes.
 */
#include "engine/app/Application.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include <cctype>
#include <cstdlib>
#include <string>
#include <filesystem>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {
// Empty means not chosen yet; persistentDataPath fills it in on first use.
std::string g_dataPath;
bool g_quit = false;
bool g_headless = false;
std::string g_lastURL;
int g_targetFrameRate = -1;
NetworkReachability g_reach = NetworkReachability::ReachableViaLocalAreaNetwork;
bool g_focused = true;
bool g_paused = false;

bool IsWebAddress(const std::string& url) {
    auto starts = [&](const char* p) {
        size_t n = std::char_traits<char>::length(p);
        if (url.size() <= n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        return true;
    };
    if (!starts("http://") && !starts("https://")) return false;
    // Unsigned, so UTF-8 bytes compare as 128 and up instead of as negative values below the
    // space.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;  // no spaces or control characters
    return true;
}
}  // namespace

// An empty variable counts as unset; otherwise an empty XDG_DATA_HOME would give "/busway" at the
// root.
std::string Application::DefaultDataPath() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/busway";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/busway";
    return "./busway-data";
}

const std::string& Application::resourcePath() {
    // Searched once; the result, even an empty one, is kept for the rest of the run.
    static const std::string path = [] {
        std::string found;
        char* base = SDL_GetBasePath();
        if (!base) return found;
        const std::filesystem::path dir(base);
        SDL_free(base);
        std::error_code ec;
        for (const auto& candidate : {dir / ".." / "share" / "busway", dir / "share" / "busway"}) {
            if (std::filesystem::is_directory(candidate, ec)) {
                found = std::filesystem::weakly_canonical(candidate, ec).string();
                break;
            }
        }
        return found;
    }();
    return path;
}

namespace {
// The open descriptor is the lock itself; -1 means none is held.
int g_lockFd = -1;
}

Application::FolderLock Application::LockDataFolder(std::string& error) {
    // A second open of the same file conflicts with our own flock, so without this a repeated call
    // would report Busy against ourselves.
    UnlockDataFolder();
#ifdef __EMSCRIPTEN__
    // The browser's folder is a copy in this page's memory, written back to IndexedDB; there is
    // no file lock to take across tabs.
    error = "the browser's storage has no file locks";
    return FolderLock::Unavailable;
#endif
    const std::string path = persistentDataPath() + "/busway.lock";
    // O_NOFOLLOW refuses a symbolic link under this name, O_NONBLOCK keeps the read-only attempt
    // below from waiting on a FIFO, and O_CLOEXEC stops a started program from inheriting the
    // descriptor and with it the lock.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    // A read-only folder that already has the file still takes a lock on it.
    if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "cannot open " + path + (fd < 0 ? std::string(": ") + std::strerror(errno) : ": not a regular file");
        if (fd >= 0) ::close(fd);
        return FolderLock::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may overwrite errno.
        int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            error = "the game is already running with the data folder " + persistentDataPath();
            return FolderLock::Busy;
        }
        error = "cannot lock " + path + ": " + std::strerror(err);
        return FolderLock::Unavailable;
    }
    g_lockFd = fd;
    return FolderLock::Held;
}

void Application::UnlockDataFolder() {
    // Closing gives up the lock. The file stays, since deleting it would let a newcomer lock a
    // fresh file while another process still held the old one.
    if (g_lockFd >= 0) ::close(g_lockFd);
    g_lockFd = -1;
}

const std::string& Application::persistentDataPath() {
    if (g_dataPath.empty()) SetPersistentDataPath(DefaultDataPath());
    return g_dataPath;
}

void Application::SetPersistentDataPath(const std::string& dir) {
    g_dataPath = dir;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
}

void Application::Quit() { g_quit = true; }
bool Application::quitRequested() { return g_quit; }
void Application::ClearQuit() { g_quit = false; }
bool Application::isHeadless() { return g_headless; }
void Application::SetHeadless(bool h) { g_headless = h; }

bool Application::OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        Debug::LogWarning("OpenURL: refused, not a web address: " + url);
        return false;
    }
    // Recorded before any attempt to open, so lastOpenedURL also reports addresses that were only
    // logged or that the browser call failed on.
    g_lastURL = url;
    if (g_headless || !SDL_WasInit(SDL_INIT_VIDEO)) {
        Debug::Log("OpenURL: " + url);
        return true;
    }
    // The platform's own browser call; no shell sees the address.
    if (SDL_OpenURL(url.c_str()) != 0) {
        Debug::LogWarning("OpenURL: " + url + " failed: " + SDL_GetError());
        return false;
    }
    Debug::Log("OpenURL: " + url);
    return true;
}

const std::string& Application::lastOpenedURL() { return g_lastURL; }

int Application::targetFrameRate() { return g_targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { g_targetFrameRate = fps <= 0 ? -1 : fps; }

NetworkReachability Application::internetReachability() { return g_reach; }
void Application::SetInternetReachability(NetworkReachability r) { g_reach = r; }

int Application::systemMemorySize() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long size = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || size <= 0) return 0;
    // Multiplied as long long because the byte count can pass 32 bits: 4194304 pages of 4096 bytes
    // give 16384 MB.
    return int((static_cast<long long>(pages) * size) / (1024 * 1024));
}

bool Application::isFocused() { return g_focused; }
bool Application::isPaused() { return g_paused; }

void Application::SimulateFocus(bool hasFocus) {
    // Stored before sending, so a component that asks isFocused while handling the change gets the
    // new value.
    g_focused = hasFocus;
    Engine::Get().SendApplicationFocus(hasFocus);
}

void Application::SimulatePause(bool paused) {
    g_paused = paused;
    Engine::Get().SendApplicationPause(paused);
}

void Application::HandleEvent(const void* ev) {
    if (!ev) return;
    const SDL_Event& e = *static_cast<const SDL_Event*>(ev);
    switch (e.type) {
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && !g_focused) SimulateFocus(true);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && g_focused) SimulateFocus(false);
            break;
        // Phones: save before the system may end a backgrounded app.
        case SDL_APP_WILLENTERBACKGROUND:
            // Minimising may already have paused the game through Platform, so the flag keeps the
            // change from being sent twice.
            if (!g_paused) SimulatePause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            if (g_paused) SimulatePause(false);
            break;
        default: break;
    }
}

// Components are not told about the changed flags, and the data folder, its lock, the quit request
// and headless mode stay as they are.
void Application::ResetServices() {
    g_lastURL.clear();
    g_targetFrameRate = -1;
    g_reach = NetworkReachability::ReachableViaLocalAreaNetwork;
    g_focused = true;
    g_paused = false;
}

}  // namespace engine
