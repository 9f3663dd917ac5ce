// The bus catalogue: each model's size, axles, doors, colours and fittings.
#include "content/prefabs/bus/BusModel.h"

#include <algorithm>

#include "content/common/Kit.h"
#include "engine/render/Material.h"

namespace busway::content::bus {
using namespace engine;

// Built once, on the first call, and constant afterwards, so references into it stay valid. A
// model's position is its index for price, name and look-up, so the order matters.
const std::vector<Model>& Models() {
    static const std::vector<Model> models = [] {
        // All entries exist before the references below are taken; growing the vector later in
        // this function would leave them dangling. A new model needs a larger count here.
        std::vector<Model> m(5);
        Model& city = m[0];
        city.kind = Kind::City;
        city.info = {"City", 0, 0.1f, 2.0f, false, false, true, false, false, true, false};
        city.L = 12.0f, city.W = 2.55f, city.H = 3.2f, city.clearance = 0.32f, city.floorY = 0.4f;
        city.bands = {{1.25f, 2.6f}};
        city.frontGlass = {{0.95f, 2.75f}};
        city.frontAxle = 3.3f, city.rearAxle = -2.7f;
        city.paint = palette::busBody, city.stripe = palette::busStripe, city.seat = Color::FromHex(0x3a6ea5);
        // Doors are given by centre and width and have to miss the wheels: the second one spans
        // -1.05 to 0.25, while the rear wheel at -2.7 with radius 0.52 ends at -2.18.
        city.front = {4.85f, 1.2f}, city.second = {-0.4f, 1.3f};

        Model& art = m[1];
        // Starts as a copy of the city bus, so width, height, floor and window rows follow any
        // change made there. The copy must come before the lines that override it.
        art = city;
        art.kind = Kind::Articulated;
        art.info = {"Articulated", 5000, 0.1f, 2.5f, true, false, true, true, false, true, false};
        art.L = 17.6f, art.mass = 18000, art.torqueScale = 1.35f;
        art.frontAxle = 5.7f, art.rearAxle = 0.1f, art.extraAxles = {-6.2f};
        art.paint = Color::FromHex(0x2a9d8f), art.stripe = Color::FromHex(0xf4f1e8), art.seat = Color::FromHex(0xe76f51);
        art.front = {7.75f, 1.2f}, art.second = {2.6f, 1.3f}, art.moreDoors = {{-3.8f, 1.3f}};
        // The bellows sit between the rear wheel, which ends at -0.42, and the extra door, which
        // begins at -3.15.
        art.bellows = true, art.bellowsZ = -1.6f;

        Model& coach = m[2];
        coach.kind = Kind::Coach;
        coach.info = {"Coach", 12000, 0.12f, 2.0f, true, true, true, true, true, true, true};
        coach.L = 13.0f, coach.W = 2.55f, coach.H = 3.75f, coach.clearance = 0.35f, coach.floorY = 1.35f;
        coach.bands = {{1.85f, 3.25f}};
        coach.frontGlass = {{1.25f, 3.4f}};
        coach.frontAxle = 3.9f, coach.rearAxle = -2.9f, coach.extraAxles = {-4.25f};
        coach.mass = 14500, coach.torqueScale = 1.2f;
        coach.paint = Color::FromHex(0x1d3557), coach.stripe = palette::gold, coach.seat = Color::FromHex(0x9b2226);
        coach.front = {5.5f, 0.95f}, coach.second = {-0.6f, 0.95f};

        Model& dd = m[3];
        dd.kind = Kind::DoubleDecker;
        dd.info = {"Double Decker", 20000, 0.1f, 2.0f, true, false, true, true, false, true, false};
        dd.L = 11.2f, dd.W = 2.55f, dd.H = 4.35f, dd.clearance = 0.3f, dd.floorY = 0.36f, dd.upperFloorY = 2.45f;
        // One window row per deck; the gap from 2.15 to 2.85 leaves solid wall where the upper
        // floor lies at 2.45.
        dd.bands = {{1.2f, 2.15f}, {2.85f, 3.95f}};
        dd.frontGlass = {{0.95f, 2.2f}, {2.85f, 3.95f}};
        dd.frontAxle = 3.0f, dd.rearAxle = -2.6f;
        dd.mass = 12500;
        dd.paint = Color::FromHex(0xd62828), dd.stripe = Color::FromHex(0xf4e9cd), dd.seat = Color::FromHex(0x3d405b);
        dd.front = {4.45f, 1.15f}, dd.second = {-0.25f, 1.2f};

        Model& school = m[4];
        school.kind = Kind::School;
        school.info = {"School Bus", 35000, 0.08f, 2.0f, false, true, true, false, true, false, true};
        school.L = 10.0f, school.W = 2.4f, school.H = 3.0f, school.clearance = 0.4f, school.floorY = 0.75f;
        school.bands = {{1.45f, 2.45f}};
        school.frontGlass = {{1.55f, 2.6f}};
        // Half the length less the bonnet puts the cabin front at 5.0 - 1.5 = 3.5. The front door,
        // 2.5 to 3.4, stays just behind that, and the front axle at 4.15 lies under the bonnet.
        school.hood = 1.5f;
        school.frontAxle = 4.15f, school.rearAxle = -2.8f;
        school.wheelR = 0.46f, school.halfTrack = 0.98f, school.mass = 8000, school.torqueScale = 0.75f;
        school.paint = Color::FromHex(0xf7b801), school.stripe = Color::FromHex(0x1a1a1a), school.seat = Color::FromHex(0x6a994e);
        school.front = {2.95f, 0.9f}, school.second = {-4.25f, 0.8f};
        school.rowSpacing = 0.7f;
        return m;
    }();
    return models;
}

const Model& ModelAt(int index) {
    // The index wraps round in both directions. C++ keeps the sign of a remainder, hence the added
    // n: with five models -1 gives (-1 + 5) % 5 = 4, and 7 gives 2.
    const auto& m = Models();
    int n = int(m.size());
    return m[size_t(((index % n) + n) % n)];
}

std::vector<Span> Subtract(Span whole, std::vector<Span> cuts) {
    std::sort(cuts.begin(), cuts.end(), [](Span x, Span y) { return x.a < y.a; });
    std::vector<Span> out;
    float at = whole.a;
    for (Span c : cuts) {
        // Skips cuts already swallowed by earlier ones or lying outside the whole, so no empty or
        // reversed span is emitted.
        if (c.b <= at || c.a >= whole.b) continue;
        if (c.a > at) out.push_back({at, c.a});
        at = std::max(at, c.b);
    }
    if (at < whole.b) out.push_back({at, whole.b});
    return out;
}

Span DoorSpan(const DoorPlace& d) { return {d.z - d.width * 0.5f, d.z + d.width * 0.5f}; }

// The wheels use this same material too, so changing it on one bus would show on every other.
std::shared_ptr<Material> VertexMaterial() {
    static auto m = [] {
        auto mat = Material::Create(Color::white());
        mat->name = "BusTrim";
        return mat;
    }();
    return m;
}

}  // namespace busway::content::bus

namespace busway::content {
using bus::ModelAt;
using bus::Models;

int BusModelCount() { return int(Models().size()); }
// These look-ups wrap like ModelAt and never report a bad index; callers that need to reject one
// must compare it with BusModelCount first.
BusModelInfo BusInfo(int index) { return ModelAt(index).info; }
std::string BusModelName(int index) { return ModelAt(index).info.name; }
int BusPrice(int index) { return ModelAt(index).info.price; }

}  // namespace busway::content
