#pragma once

namespace engine {

// The game clock. deltaTime is scaled by timeScale; inside FixedUpdate it reads fixedDeltaTime.
struct Time {
    static inline float deltaTime = 0.0f;
    static inline float unscaledDeltaTime = 0.0f;
    static inline float fixedDeltaTime = 0.02f;
    static inline float timeScale = 1.0f;
    static inline float maximumDeltaTime = 0.1f;  // a longer frame is clamped to this
    static inline double time = 0.0;              // scaled seconds since start
    static inline double fixedTime = 0.0;
    static inline double unscaledTime = 0.0;
    static inline double realtimeSinceStartup = 0.0;
    static inline int frameCount = 0;
    static inline bool inFixedTimeStep = false;
    static void Reset();
};

}  // namespace engine
