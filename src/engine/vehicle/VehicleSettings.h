#pragma once

namespace engine {

// Settings shared by every vehicle.
struct VehicleSettings {
    // How the player steers on a phone: 0 on-screen arrow buttons, 1 tilt, 2 on-screen wheel.
    static inline int mobileController = 0;
    // Tilt in g that gives a full turn.
    static inline float tiltSensitivity = 0.45f;
    // Desktop keys and game controller drive the player's vehicle too.
    static inline bool keyboardControl = true;
};

}  // namespace engine
