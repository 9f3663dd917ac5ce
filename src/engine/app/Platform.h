#pragma once
#include <string>

namespace engine {

// The window and the device loop around the engine's frame. Headless runs have no window and
// no audio device; every other service keeps its state the same way.
class Platform {
public:
    struct Config {
        bool headless = false;
        bool fullscreen = false;
        int width = 1280;
        int height = 720;
        std::string title = "Busway";
    };
    // Opens the window (or nothing when headless). Returns false with a message when it cannot.
    static bool Init(const Config& c, std::string& error);
    static void Shutdown();
    // Handles window and input events; false once the window was closed.
    static bool PumpEvents();
    // Shows the frame that was drawn and waits for the next frame's slot.
    static void Present();
    // Seconds since Init, from a monotonic clock.
    static double Now();
    static bool headless();
};

}  // namespace engine
