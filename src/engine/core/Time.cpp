/*
 * Puts the shared clock back to its starting values; maximumDeltaTime keeps whatever it was set
 * to.
 */
#include "engine/core/Time.h"

namespace engine {

void Time::Reset() {
    deltaTime = unscaledDeltaTime = 0.0f;
    fixedDeltaTime = 0.02f;
    timeScale = 1.0f;
    time = fixedTime = unscaledTime = realtimeSinceStartup = 0.0;
    frameCount = 0;
    inFixedTimeStep = false;
}

}  // namespace engine
