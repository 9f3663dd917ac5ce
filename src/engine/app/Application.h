#pragma once
#include <string>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// App services: the data folder, quitting, and the platform facts the game asks about.
class Application {
public:
    // The persistent data folder (created on first use). Set once at start-up from --data-dir.
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(const std::string& dir);
    // $XDG_DATA_HOME/busway, else ~/.local/share/busway.
    static std::string DefaultDataPath();

    // One copy of the game per data folder: an advisory lock on <data folder>/busway.lock, held
    // until UnlockDataFolder or the end of the process. Busy: another process holds it (`error`
    // names the folder). Unavailable: no lock file can be opened (a read-only folder); nothing
    // can be saved there either, so the caller goes on.
    enum class FolderLock { Held, Busy, Unavailable };
    static FolderLock LockDataFolder(std::string& error);
    static void UnlockDataFolder();

    // The game's read-only files, found from the program's own place so that an installed copy
    // (<prefix>/games/busway reads <prefix>/share/busway) and a build tree (share/busway beside
    // the program) both work. Empty when there is none.
    static const std::string& resourcePath();

    static void Quit();
    static bool quitRequested();
    static void ClearQuit();

    static bool isHeadless();
    static void SetHeadless(bool h);

    // Opens an http(s) address in the system browser (headless: logged only). Other schemes
    // are refused. Returns whether the address was handed on.
    static bool OpenURL(const std::string& url);
    static const std::string& lastOpenedURL();

    // Frames a second the loop aims for; -1 follows the display (vsync).
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability r);

    // Physical memory in MB.
    static int systemMemorySize();

    static bool isFocused();
    static bool isPaused();
    // Sends focus or foreground changes to every live component, as the window does.
    static void SimulateFocus(bool hasFocus);
    static void SimulatePause(bool paused);

    // Window focus and phone foreground events (an SDL_Event*), from the platform's event pump.
    static void HandleEvent(const void* sdlEvent);

    // Back to the defaults of a fresh start (reachability, frame rate, focus, last address).
    static void ResetServices();
};

}  // namespace engine
