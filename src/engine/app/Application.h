#pragma once
#include <string>

namespace engine {

// App services: the data folder, quitting, and the platform facts the game asks about.
class Application {
public:
    // The persistent data folder (created on first use). Set once at start-up from --data-dir.
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(const std::string& dir);
    // $XDG_DATA_HOME/busway, else ~/.local/share/busway.
    static std::string DefaultDataPath();

    static void Quit();
    static bool quitRequested();
    static void ClearQuit();

    static bool isHeadless();
    static void SetHeadless(bool h);
};

}  // namespace engine
