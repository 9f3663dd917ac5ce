#pragma once
// The player's buses: a physical vehicle from the vehicle package dressed with a body, doors,
// lamps, seats and the points the cabin and the passengers use. Every object a cabin member
// refers to carries that member's name.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Math.h"

namespace engine {
class Material;
class Texture2D;
}  // namespace engine

namespace busway::content {

// What a model is fitted with, and its authored cabin numbers.
struct BusModelInfo {
    std::string name;
    int price = 0;          // suggested garage price in coins
    float downValue = 0.1f;  // kneeling depth at stops
    float BreakForce = 2.0f; // extra braking pull per second
    bool haveWifi = false, haveMeal = false, haveRadio = false, haveScreens = false, haveShades = false, haveAc = false,
         haveComfortableSeats = false;
};

// Number of bus models in the catalogue (index 0 .. count-1).
int BusModelCount();
// Display name of a model ("City", "Articulated", ...).
std::string BusModelName(int index);
// Suggested garage price in coins (model 0 is free).
int BusPrice(int index);
BusModelInfo BusInfo(int index);

struct BusLook {
    engine::Color paint = engine::Color::white();
    bool wrap = false;  // true: the wrap texture, white tint; false: the paint on a white texture
    int wrapId = 0;
    int rims = 0;       // 0 stock wheels, 1..6 the other sets; anything else keeps the wheels as they are
};

// Named children of every bus root (cabin members find them by these names):
//   FrontDoorAnim   front door: Animator ("Open"/"Close"), tag "Door", a BoxCollider that blocks the
//                   doorway until the leaves are open; LeafFront/LeafRear swing outwards
//   DoorAnim        second door, the same animator (no collider)
//   PassengerCam    Camera looking at the front door (hidden); SteeringWheelCam (hidden); tracker
//   PassengerRoute/Point0..4, PassengerRouteExit/Point0..4   kerb -> door -> aisle, and aisle -> rear door
//                   -> kerb (walked from the boarding route's last index down to 0)
//   movePos/Target0..1, sittingPos/Seat0..N (N >= 30, facing forward)
//   SittingPassengers/Seated0, Seated1   hidden groups of seated figures
//   ArrowCanvas     hidden arrows on the ground into the door
//   LeftIndicator, RightIndicator   LensFlare (brightness 0) + disabled Animator blinking child "Lamp"
//   BrakeLights, Headlights, Body (paint material), Trim, Windows, WheelModels/Wheel{FL,FR,RL,RR}/Rim0..6
//   StartingCutScene (hidden): Driver, waypoints/Waypoint0..3 (at the driver's hip height, last one at
//                   the driver's seat), cameraPositions/Position0..3 + Target0..3 for the intro camera
// Builds bus model `index` at the world position pos, facing yaw degrees (about +Y). The root is
// tagged "Player" and its VehicleController has isPlayer set.
// forGarage: looks only (no rigid body, collider or controller), for the showroom. Otherwise the
// bus wears the look its garage record saved (ApplySavedBusLook).
engine::GameObject* MakeBus(int index, engine::Transform* parent, engine::Vector3 pos, float yaw, bool forGarage = false);

// Repaints (or wraps) the bus's shared body materials and swaps its rim set.
void ApplyBusLook(engine::GameObject* bus, const BusLook& look);

// Dresses a driving scene's bus `index` in the look its garage record saved (paint or wrap, and
// rim set). A bus without a record keeps its factory look.
void ApplySavedBusLook(engine::GameObject* bus, int index);

// The materials a paint or a wrap changes, shared by every body panel of that bus.
std::vector<std::shared_ptr<engine::Material>> BusMaterials(engine::GameObject* bus);

// One set of wheel looks: front left, front right, rear right, rear left, and the extra
// (middle axle) wheels some models carry.
struct BusRimSet {
    engine::GameObject* FL = nullptr;
    engine::GameObject* FR = nullptr;
    engine::GameObject* RR = nullptr;
    engine::GameObject* RL = nullptr;
    std::vector<engine::GameObject*> extraWheel;
};
constexpr int kRimSetCount = 7;
// The bus's seven rim sets; entry 0 is the stock wheels.
std::vector<BusRimSet> BusRims(engine::GameObject* bus);
// Shows rim set i (0..6) exactly as the garage does; other values change nothing.
void ApplyRims(engine::GameObject* bus, int i);

constexpr int kWrapCount = 2;
// Patterned wrap textures: 0 city skyline stripes, 1 waves.
std::shared_ptr<engine::Texture2D> WrapTexture(int id);
constexpr int kPaintCount = 13;
engine::Color PaintColor(int id);

}  // namespace busway::content
