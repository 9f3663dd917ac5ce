#pragma once
// The driver's dashboard: speedometer and fuel needles and the steering wheel, posed every frame
// from the bus's controller.
#include "engine/core/Engine.h"

namespace engine {
class VehicleController;
}

namespace busway {

class CabinGauges : public engine::Component {
public:
    engine::Ref<engine::VehicleController> vehicle;  // the bus above when unset
    engine::Ref<engine::GameObject> speedNeedle, fuelNeedle, steeringWheel;
    float speedScaleMax = 120.0f;  // km/h at the end of the dial
    float wheelTurn = 135.0f;      // degrees of wheel at full lock

    // Needle turn about the dial's face (degrees, clockwise as negative) for a reading.
    static float SpeedAngle(float kmh, float scaleMax);
    static float FuelAngle(float fuel, float capacity);

    void LateUpdate() override;
};

}  // namespace busway
