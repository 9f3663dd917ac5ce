// Wheel models with seven rim sets, and switching between the sets.
#include "content/prefabs/bus/BusModel.h"

#include <cmath>
#include <map>

#include "content/common/Kit.h"
#include "engine/render/MeshRenderer.h"

namespace busway::content::bus {
using namespace engine;
using build::MeshBuild;

namespace {

// Makes one mesh per rim set and radius and keeps it, so wheels of the same size share it and it
// must not be altered for a single wheel. The key holds the radius in whole thousandths, since a
// raw float makes a fragile key.
std::shared_ptr<Mesh> RimMesh(int set, float R) {
    static std::map<std::pair<int, int>, std::shared_ptr<Mesh>> cache;
    auto& slot = cache[{set, int(R * 1000)}];
    if (slot) return slot;
    MeshBuild b;
    // Turning by 90 degrees about Z lays the cylinder on its side, so its height becomes the width
    // of the wheel and the Y and Z offsets lie in the wheel's face.
    const Vector3 axle(0, 0, 90);  // cylinders along X
    b.Cylinder({0, 0, 0}, R, 0.36f, palette::tyre, axle, 18);
    // Parts are layered by width: 0.37 against the tyre's 0.36 lets the sidewall stand out by
    // 0.005 on both sides. Where two discs overlap, the wider one is what shows.
    b.Cylinder({0, 0, 0}, R * 0.8f, 0.37f, Color::FromHex(0x1f1f22), axle, 18);  // sidewall
    // Each spoke is a box centred midway between r0 and r1 and turned by its own angle, so its
    // length runs outwards. From 0.12 to 0.6 the centre is at 0.36 and the length 0.48; five
    // spokes stand 72 degrees apart.
    auto spokes = [&](int n, float w, float r0, float r1, Color c, float twist = 0) {
        for (int i = 0; i < n; ++i) {
            float a = 360.0f * float(i) / float(n);
            float rad = a * Mathf::Deg2Rad, mid = (r0 + r1) * 0.5f;
            b.Box({0, std::cos(rad) * mid, std::sin(rad) * mid}, {0.40f, r1 - r0, w}, c, {a, 0, twist});
        }
    };
    switch (set) {
    case 0:  // steel wheel: silver disc, dark hub, eight holes
        b.Cylinder({0, 0, 0}, R * 0.62f, 0.38f, Color::FromHex(0xb8bec6), axle, 16);
        b.Cylinder({0, 0, 0}, R * 0.22f, 0.42f, kGrey, axle, 10);
        // Nothing is cut out: the holes are grey boxes 0.39 wide that poke just through the 0.38
        // disc.
        for (int i = 0; i < 8; ++i) {
            float a = 2 * Mathf::PI * float(i) / 8;
            b.Box({0, std::cos(a) * R * 0.42f, std::sin(a) * R * 0.42f}, {0.39f, R * 0.1f, R * 0.1f}, kGrey);
        }
        break;
    case 1:  // chrome five-spoke
        b.Cylinder({0, 0, 0}, R * 0.64f, 0.37f, Color::FromHex(0x2b2b2e), axle, 16);
        b.Cylinder({0, 0, 0}, R * 0.66f, 0.375f, Color::FromHex(0xe6e9ee), axle, 16);
        // Being wider, the black disc hides the middle of the chrome one and leaves a bright ring
        // from 0.58 to 0.66 of the radius.
        b.Cylinder({0, 0, 0}, R * 0.58f, 0.38f, Color::FromHex(0x111111), axle, 16);
        spokes(5, R * 0.16f, R * 0.12f, R * 0.6f, Color::FromHex(0xf2f4f7));
        b.Cylinder({0, 0, 0}, R * 0.16f, 0.42f, Color::FromHex(0xf2f4f7), axle, 10);
        break;
    case 2:  // black disc, red ring
        b.Cylinder({0, 0, 0}, R * 0.68f, 0.38f, Color::FromHex(0xe63946), axle, 18);
        // Covers the red disc except for the ring between 0.56 and 0.68 of the radius.
        b.Cylinder({0, 0, 0}, R * 0.56f, 0.40f, Color::FromHex(0x141414), axle, 16);
        b.Cylinder({0, 0, 0}, R * 0.14f, 0.42f, Color::FromHex(0xe63946), axle, 10);
        break;
    case 3:  // gold multi-spoke
        b.Cylinder({0, 0, 0}, R * 0.64f, 0.37f, Color::FromHex(0xd4a017), axle, 16);
        b.Cylinder({0, 0, 0}, R * 0.57f, 0.38f, Color::FromHex(0x1a1a1a), axle, 16);
        spokes(10, R * 0.07f, R * 0.14f, R * 0.58f, Color::FromHex(0xf2c230));
        b.Cylinder({0, 0, 0}, R * 0.15f, 0.42f, Color::FromHex(0xf2c230), axle, 10);
        break;
    case 4:  // white dish with round holes
        b.Cylinder({0, 0, 0}, R * 0.66f, 0.38f, Color::FromHex(0xf8f9fa), axle, 18);
        // The holes reach from 0.32 to 0.52 of the radius, clear of both the hub at 0.18 and the
        // dish's edge at 0.66.
        for (int i = 0; i < 6; ++i) {
            float a = 2 * Mathf::PI * float(i) / 6;
            b.Cylinder({0, std::cos(a) * R * 0.42f, std::sin(a) * R * 0.42f}, R * 0.1f, 0.39f, Color::FromHex(0x1a1a1a), axle, 8);
        }
        b.Cylinder({0, 0, 0}, R * 0.18f, 0.42f, Color::FromHex(0xadb5bd), axle, 10);
        break;
    case 5:  // blue turbine
        b.Cylinder({0, 0, 0}, R * 0.64f, 0.38f, Color::FromHex(0x0a2463), axle, 18);
        spokes(12, R * 0.08f, R * 0.2f, R * 0.62f, Color::FromHex(0x3e92cc), 0);
        b.Cylinder({0, 0, 0}, R * 0.2f, 0.42f, Color::FromHex(0xd8e2dc), axle, 10);
        break;
    // Also catches any number without a case of its own, so a newly added set would look like this
    // one until it gets a case.
    default:  // bronze eight-spoke star
        b.Cylinder({0, 0, 0}, R * 0.65f, 0.37f, Color::FromHex(0x8d5b2e), axle, 16);
        b.Cylinder({0, 0, 0}, R * 0.56f, 0.38f, Color::FromHex(0x2a1a0e), axle, 16);
        spokes(8, R * 0.14f, R * 0.1f, R * 0.58f, Color::FromHex(0xcd7f32));
        b.Cylinder({0, 0, 0}, R * 0.17f, 0.42f, Color::FromHex(0xcd7f32), axle, 8);
        break;
    }
    slot = b.mesh();
    return slot;
}
}  // namespace

// Each rim child is a complete wheel with its tyre, so only one may be drawn at a time. BusRims
// finds the children again by the names given here.
GameObject* WheelModel(const std::string& name, Transform* parent, Vector3 at, float R) {
    GameObject* w = Empty(name, parent, at);
    for (int i = 0; i < kRimSetCount; ++i) {
        GameObject* rim = SolidShared("Rim" + std::to_string(i), RimMesh(i, R), VertexMaterial(), {0, 0, 0}, &w->transform());
        if (i != 0) rim->SetActive(false);
    }
    return w;
}

}  // namespace busway::content::bus

namespace busway::content {
using namespace engine;

// The position in the result is the rim number. The list is empty without a bus or its
// "WheelModels" child; a single missing wheel only leaves a null entry, which ApplyRims skips.
std::vector<BusRimSet> BusRims(GameObject* bus) {
    std::vector<BusRimSet> sets;
    if (!bus) return sets;
    Transform* models = bus->transform().Find("WheelModels");
    if (!models) return sets;
    for (int i = 0; i < kRimSetCount; ++i) {
        const std::string rim = "/Rim" + std::to_string(i);
        auto at = [&](const char* wheel) -> GameObject* {
            Transform* x = models->Find(std::string(wheel) + rim);
            return x ? x->gameObject() : nullptr;
        };
        BusRimSet s{at("WheelFL"), at("WheelFR"), at("WheelRR"), at("WheelRL"), {}};
        // Extra axles vary by model, so their wheels are matched by name prefix. The search starts
        // at the wheel itself, so the leading slash is dropped: "/Rim3" becomes "Rim3".
        for (Transform* w : models->children())
            if (w->gameObject()->name.rfind("WheelExtra", 0) == 0)
                if (Transform* x = w->Find(rim.substr(1))) s.extraWheel.push_back(x->gameObject());
        sets.push_back(std::move(s));
    }
    return sets;
}

// A number out of range keeps the present rims instead of falling back to the stock ones.
void ApplyRims(GameObject* bus, int i) {
    if (i < 0 || i >= kRimSetCount) return;
    auto sets = BusRims(bus);
    if (sets.empty()) return;
    auto each = [](const BusRimSet& s, auto fn) {
        for (GameObject* g : {s.FL, s.FR, s.RR, s.RL})
            if (g) fn(g);
        for (GameObject* g : s.extraWheel)
            if (g) fn(g);
    };
    // The stock wheels stay active; only their drawing is switched.
    each(sets[0], [&](GameObject* g) {
        for (auto* mr : g->GetComponentsInChildren<MeshRenderer>(true)) mr->SetEnabled(i == 0);
    });
    // Hiding all the other sets before showing one makes the result independent of what was fitted
    // before. For i = 3 the stock renderers go off, Rim1 to Rim6 are deactivated and Rim3 comes
    // back; for i = 0 the renderers enabled above are enough.
    for (size_t k = 1; k < sets.size(); ++k) each(sets[k], [](GameObject* g) { g->SetActive(false); });
    if (i != 0) each(sets[size_t(i)], [](GameObject* g) { g->SetActive(true); });
}

}  // namespace busway::content
