#pragma once
// The driver's cabin seen from the seat: dashboard with speedometer and fuel gauge, steering
// wheel, windscreen frame and the side mirrors, in the bus's own colours.
#include <memory>

#include "engine/core/Engine.h"
#include "engine/math/Math.h"

namespace engine {
class Material;
class Texture2D;
}

namespace busway::content {

struct CabinShape {
    float W = 2.55f, H = 3.2f;
    float zFront = 6.0f;        // inside face of the windscreen
    float driverFloor = 0.4f;   // floor under the driver's seat
    float glassBottom = 0.95f, glassTop = 2.75f;
    engine::Color dash, accent;  // dashboard body and its trim
};

// Children under "Cabin": CabinView (the driver's eye, looking ahead), Gauges/SpeedNeedle,
// Gauges/FuelNeedle, WheelMount/SteeringWheel, WindscreenFrame, Mirrors (with MirrorGlassLeft/Right and
// their cameras MirrorCameraLeft/Right, off until the cabin view turns them on). The frame and the mirror
// housings share `paint`, so a garage paint or wrap reaches them too.
engine::GameObject* MakeBusCabin(engine::Transform* bus, const CabinShape& s, std::shared_ptr<engine::Material> paint,
                                 std::shared_ptr<engine::Material> vertexColoured);

// What a mirror's glass shows while its camera is off.
std::shared_ptr<engine::Texture2D> MirrorStill();

// Vertical field of view of the cabin camera, degrees.
constexpr float kCabinFieldOfView = 62.0f;

}  // namespace busway::content
