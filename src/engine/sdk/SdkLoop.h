#pragma once
#include <functional>

namespace engine::sdk {

// Where the local services' answers reach the main thread: callbacks posted with a delay on
// unscaled time (ads load while the game is paused), run after Update each frame.
class SdkLoop {
public:
    static void Post(float delaySeconds, std::function<void()> fn);
    // Runs what is due; the engine calls it every frame.
    static void Tick(float unscaledDt);
    static int pending();
    static void Clear();
};

}  // namespace engine::sdk
