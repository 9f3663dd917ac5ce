/*
 * Turns the command line into an Options record in one pass from left to right, and holds the help
 * text. Each option writes its field as soon as it is read, so a later repeat overrides an earlier
 * one, and an error leaves the fields read before it filled in. The first problem ends the pass
 * with a message on stderr.
 */
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/App.h"

namespace busway::app {

// Printed exactly as it stands, so line breaks and column spacing inside the literal are the
// layout of the help.
std::string Usage() {
    return R"(usage: busway [options]
       busway [--data-dir DIR] save path|show|check|reset

Busway, a bus-driving game.

options:
  --headless        run without window or audio device, fixed 1/60 s frames, as fast as possible
  --fullscreen      open the window full screen
  --data-dir DIR    where the save file, settings and logs live
                    (default: $XDG_DATA_HOME/busway or ~/.local/share/busway)
  --seed N          seed of the game's random generator (default: from the clock)
  --seconds S       stop after S simulated seconds
  --scene NAME      start in scene NAME instead of the splash screen
  --script FILE     run a scenario script (see README)
  --autopilot MODE  let the bot play: career, career:STATION, courtesy or courtesy:LEVEL
  --quality LEVEL   render quality: low, medium or high (default: picked from the frame time)
  --show-fps        show the frame-time readout (F3 toggles it)
  --verbose         echo the development log to stderr
  --help            show this text
  --version         print the version

save tool:
  save path         print the save file's full path
  save show         load the save as the game would (creating or resetting it) and print it
  save check        exit 0 when the save exists and its hash verifies, 1 otherwise
  save reset        reset the save to its defaults (exit 1 when it cannot be written)
)";
}

// Returns -1 when the program should go on, and otherwise the exit code: 0 after printing the help
// or version, 2 for a bad command line.
int ParseOptions(int argc, char** argv, Options& o) {
    auto bad = [](const std::string& msg) {
        std::fprintf(stderr, "busway: %s\nTry 'busway --help'.\n", msg.c_str());
        return 2;
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read it again as an
        // option. It returns false at the end of the line; an argument that starts with dashes is
        // still taken as the value.
        auto value = [&](std::string& dst) -> bool {
            if (i + 1 >= argc) return false;
            dst = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Acts as soon as it is met: arguments after it are not checked, but a bad one before
            // it has already ended the pass with 2.
            std::fputs(Usage().c_str(), stdout);
            return 0;
        } else if (a == "--version") {
            std::printf("busway %s\n", BUSWAY_VERSION);
            return 0;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--show-fps") {
            o.showFps = true;
        } else if (a == "--quality") {
            if (!value(o.quality) || (o.quality != "low" && o.quality != "medium" && o.quality != "high"))
                return bad("--quality needs low, medium or high");
        } else if (a == "--data-dir") {
            if (!value(o.dataDir) || o.dataDir.empty()) return bad("--data-dir needs a folder");
        } else if (a == "--seed") {
            if (!value(v)) return bad("--seed needs a number");
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), o.seed);
            // The whole text must be used up, so "12x" is refused, as is a number that does not
            // fit the seed's type.
            if (ec != std::errc() || p != v.data() + v.size()) return bad("--seed needs a whole number, got '" + v + "'");
            // Tells a seed given by the user from the field's default, whatever number was chosen.
            o.seedSet = true;
        } else if (a == "--seconds") {
            if (!value(v)) return bad("--seconds needs a number");
            // NaN would switch the bound off and 1e400 is infinity: both are refused.
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), o.seconds);
            // Stated as "not inside the range" because comparisons with NaN are false, which a
            // plain test for too small or too large would let through.
            if (ec != std::errc() || p != v.data() + v.size() || !(o.seconds > 0 && o.seconds <= 1e9))
                return bad("--seconds needs a number of seconds above 0 and at most 1e9, got '" + v + "'");
        } else if (a == "--scene") {
            if (!value(o.scene) || o.scene.empty()) return bad("--scene needs a scene name");
        } else if (a == "--script") {
            if (!value(o.script) || o.script.empty()) return bad("--script needs a file");
        } else if (a == "--autopilot") {
            if (!value(o.autopilot) || o.autopilot.empty()) return bad("--autopilot needs career, career:STATION, courtesy or courtesy:LEVEL");
        } else if (a == "save") {
            o.saveTool = true;
            // Everything after save belongs to the tool, so --data-dir has to come before it. The
            // words are only collected here, not checked, and i ends at argc, which also ends the
            // outer loop.
            for (++i; i < argc; ++i) o.saveArgs.push_back(argv[i]);
            if (o.saveArgs.empty()) return bad("save needs one of path, show, check, reset");
        } else {
            return bad("unknown option '" + a + "'");
        }
    }
    return -1;
}

}  // namespace busway::app
