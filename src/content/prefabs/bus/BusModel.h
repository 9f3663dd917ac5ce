#pragma once
// The bus builder's own pieces, shared by the files that make one bus: the model catalogue, the
// body shell and interior, doors, lamps, wheels and the authored points.
#include <memory>
#include <string>
#include <vector>

#include "content/prefabs/Bus.h"
#include "content/prefabs/bus/MeshBuild.h"

namespace engine {
class Material;
class Mesh;
}  // namespace engine

namespace busway::content::bus {

enum class Kind { City, Articulated, Coach, DoubleDecker, School };

struct Span {
    float a, b;  // along z, a < b
};
struct Band {
    float bottom, top;
};
struct DoorPlace {
    float z, width;
};

struct Model {
    Kind kind;
    BusModelInfo info;
    float L, W, H;
    float clearance;  // underside of the body
    float floorY;     // cabin floor
    float upperFloorY = 0;
    std::vector<Band> bands;       // side window rows
    std::vector<Band> frontGlass;  // windscreen rows
    float frontAxle, rearAxle;
    std::vector<float> extraAxles;  // looks only
    float wheelR = 0.52f, halfTrack = 1.05f;
    float mass = 13000, torqueScale = 1;
    engine::Color paint, stripe, seat;
    DoorPlace front, second;
    std::vector<DoorPlace> moreDoors;  // fixed, closed
    float hood = 0;                   // bonnet length in front of the cabin
    float bellowsZ = 0;
    bool bellows = false;
    float rowSpacing = 0.8f;
};

const std::vector<Model>& Models();
const Model& ModelAt(int index);

// The parts of `whole` not covered by any cut.
std::vector<Span> Subtract(Span whole, std::vector<Span> cuts);
Span DoorSpan(const DoorPlace& d);

// Vertex-coloured trim, one material for every bus.
std::shared_ptr<engine::Material> VertexMaterial();

inline const engine::Color kDark = engine::Color::FromHex(0x2b2b2e);
inline const engine::Color kGrey = engine::Color::FromHex(0x6b7280);
inline const engine::Color kLight = engine::Color::FromHex(0xdfe3e8);
inline const engine::Color kAmberDim = engine::Color::FromHex(0xb7791f);

// ---- body ----

struct Built {
    build::MeshBuild paint, trim, glass;
    build::MeshBuild screens;  // the windscreen and rear window: clear enough to drive behind
};
// Side projection for the body's uvs: a wrap runs along the whole side.
void ProjectUVs(engine::Mesh& m, const Model& md);
void BuildShell(const Model& md, Built& b);
// The driver sits low enough to see out over the dashboard, under a raised passenger floor too.
float DriverFloor(const Model& md);
void BuildInterior(const Model& md, Built& b, std::vector<engine::Vector3>& seats);

// ---- wheels ----

// A wheel with all seven rim sets as children "Rim0".."Rim6"; only the stock one is shown.
engine::GameObject* WheelModel(const std::string& name, engine::Transform* parent, engine::Vector3 at, float R);

// ---- lamps ----

std::shared_ptr<engine::Material> GlowMaterial(engine::Color c);
engine::GameObject* Indicator(const std::string& name, engine::Transform* parent, const Model& md, int side);
// Headlights, brake lights and the destination display; returns the brake lights.
engine::GameObject* Lamps(engine::Transform* t, const Model& md);

// ---- doors ----

// Two glass leaves hinged at the outer edges, swinging outwards. The blocking box of the
// opening is switched off once the leaves are out of the way, so walkers pass through.
engine::GameObject* SwingDoor(const std::string& name, engine::Transform* parent, const Model& md, const DoorPlace& d,
                              std::shared_ptr<engine::Material> paint, std::shared_ptr<engine::Material> glass,
                              bool withCollider);
// A fixed door: leaves drawn shut, no animation.
void StaticDoor(engine::Transform* parent, const Model& md, const DoorPlace& d, std::shared_ptr<engine::Material> paint,
                std::shared_ptr<engine::Material> glass, int i);

// ---- authored points ----

// Passenger routes, seats, seated figures, door arrows, cameras and the opening scene.
void BuildPoints(engine::GameObject* root, const Model& md, const std::vector<engine::Vector3>& seats,
                 std::shared_ptr<engine::Material> paint);

}  // namespace busway::content::bus
