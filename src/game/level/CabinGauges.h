#pragma once
// The driver's dashboard: speedometer and fuel needles and the steering wheel, posed every frame
// from the bus's controller. While the driving camera looks from the seat, the HUD makes room
// for it: its own gauges go (the dashboard shows the same), the engine key moves off the wheel
// and the speed limit off the dashboard's speedometer, the driver's own figure goes from in front of the eye, and the mirrors' cameras run.
#include <memory>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
class Camera;
class Material;
class Texture;
class RectTransform;
class VehicleCamera;
class VehicleController;
}  // namespace engine

namespace busway {

class CabinGauges : public engine::Component {
public:
    engine::Ref<engine::VehicleController> vehicle;  // the bus above when unset
    engine::Ref<engine::GameObject> speedNeedle, fuelNeedle, steeringWheel;
    float speedScaleMax = 120.0f;  // km/h at the end of the dial
    float wheelTurn = 135.0f;      // degrees of wheel at full lock

    engine::Ref<engine::VehicleCamera> drivingCamera;
    engine::Ref<engine::GameObject> hudGauges;          // hidden in the cabin view
    engine::Ref<engine::RectTransform> engineKey;       // moved in the cabin view
    engine::Vector2 engineKeyInCabin{0.0f};             // its anchored position there
    engine::Ref<engine::RectTransform> limitSign;       // the speed limit, off the dashboard's speedometer
    engine::Vector2 limitSignInCabin{0.0f};
    engine::Ref<engine::GameObject> driverFigure;       // the driver's body: the view is his own eyes
    // Each mirror's camera, drawn only in the cabin view, and the glass showing its picture
    // (`mirrorStill` while it is off).
    std::vector<engine::Ref<engine::Camera>> mirrorCameras;
    std::vector<std::shared_ptr<engine::Material>> mirrorGlass;
    std::shared_ptr<engine::Texture> mirrorStill;

    // Needle turn about the dial's face (degrees, clockwise as negative) for a reading.
    static float SpeedAngle(float kmh, float scaleMax);
    static float FuelAngle(float fuel, float capacity);

    bool inCabinView() const;

    // Nothing on OnDisable: a level never hides its bus, and at the end the HUD goes with it.
    void LateUpdate() override;

private:
    void Layout(bool cabin);
    void RunMirrors(bool cabin);
    bool laidOutForCabin_ = false;
    engine::Vector2 engineKeyAway_{0.0f}, limitSignAway_{0.0f};
};

}  // namespace busway
