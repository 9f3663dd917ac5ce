#pragma once
#include <string>
#include <vector>

namespace engine { class GameObject; }

namespace busway::app {

struct Options {
    bool headless = false;
    bool fullscreen = false;
    std::string dataDir;
    unsigned seed = 0;
    bool seedSet = false;
    double seconds = -1;  // stop after this many simulated seconds
    std::string scene;
    std::string script;
    std::string autopilot;
    bool verbose = false;
    std::string quality;  // low, medium, high; empty: picked from the frame time
    bool showFps = false;
    std::vector<std::string> saveArgs;  // "busway save ..." when not empty
    bool saveTool = false;
    int width = 0, height = 0;  // window size; 0: the platform's default
};

// Parses the command line. Returns an exit code >= 0 when the program should stop now
// (help printed, or a usage error reported), or -1 to go on.
int ParseOptions(int argc, char** argv, Options& out);
std::string Usage();

int Run(const Options& o);
// Run in three steps, for hosts that own the frame loop (a browser page calls Step once a
// frame). Start returns an exit code >= 0 when the program should stop now, or -1 to go on;
// Step returns false once the run is over; Finish shuts down and returns the exit code.
int Start(const Options& o);
bool Step();
int Finish();
// What a script's `dump QUERY` prints, for the running session.
std::string Query(const std::string& q);

// Finds an object by path from a scene root or by unique name, hidden objects included.
engine::GameObject* FindAny(const std::string& nameOrPath);

}  // namespace busway::app
