#pragma once
#include <string>

#include "engine/math/Math.h"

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
        bool vsync = true;
    };
    // Opens the window and the GL context and starts the renderer (or, headless, only the
    // renderer's state). Returns false with a message when it cannot.
    static bool Init(const Config& c, std::string& error);
    static void Shutdown();
    // Starts the frame's input and handles window and input events; false once the window closed.
    static bool PumpEvents();
    // Shows the frame that was drawn and waits for the next frame's slot (the application's
    // target frame rate, else vsync).
    static void Present();
    // Seconds since Init, from a monotonic clock.
    static double Now();
    static bool headless();
    // Pixels of the GL back buffer (can differ from window pixels on dense screens).
    static Vector2 drawableSize();
};

}  // namespace engine
