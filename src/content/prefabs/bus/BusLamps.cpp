// Indicators, headlights, brake lights and the destination display.
#include "content/prefabs/bus/BusModel.h"


#include "content/common/Kit.h"
#include "engine/anim/Animator.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Material.h"

namespace busway::content::bus {
using namespace engine;
using build::MeshBuild;

// Adds the lights of the bus as thin boxes just outside the body: indicators, headlights, brake
// lights and the destination text. Glow materials are unlit with emission in the same colour.
// Indicator returns an object whose disabled Animator blinks once enabled, and Lamps returns the
// brake light group so the caller can drive it.
std::shared_ptr<Material> GlowMaterial(Color c) {
    auto m = Material::Create(c, Material::Shader::Unlit);
    m->emission = c;
    return m;
}

GameObject* Indicator(const std::string& name, Transform* parent, const Model& md, int side) {
    const float hw = md.W * 0.5f;
    // The object stands at the front corner, and the side and rear lamps are offsets from it
    // within one mesh, so they blink as one.
    Vector3 frontCorner(side * (hw - 0.12f), md.clearance + 0.5f, md.L * 0.5f + 0.05f);
    GameObject* ind = Empty(name, parent, frontCorner);
    auto flare = ind->AddComponent<LensFlare>();
    flare->brightness = 0.0f;
    flare->color = Color::FromHex(0xffb020);
    flare->ghosts = false;
    // Static, so indicators of both sides and of other buses share this material; a change to it
    // shows on them all.
    static auto glow = GlowMaterial(Color::FromHex(0xffa51f));
    MeshBuild lamp;
    lamp.Box({0, 0, 0}, {0.22f, 0.16f, 0.05f});
    // The 0.14 offset brings it 2 cm outside the side wall, 0.95 m behind the windscreen plane.
    lamp.Box({side * 0.14f, 0.15f, -1.0f - md.hood}, {0.04f, 0.1f, 0.2f});  // side repeater
    lamp.Box({0, 0.25f, -md.L - 0.1f}, {0.22f, 0.16f, 0.05f});            // rear
    GameObject* glowGo = SolidShared("Lamp", lamp.mesh(), glow, {0, 0, 0}, &ind->transform());
    glowGo->SetActive(false);
    // The blink drives the lamp and the flare together.
    auto clip = BlinkClip(glowGo, 0.8f);
    LensFlare* f = flare;
    Ref<LensFlare> weak(f);
    // The flare steps to 0.9 at the start and to 0 at 0.4 s, half of the 0.8 s cycle. The weak
    // reference covers a flare destroyed before the clip.
    clip->AddFloat([weak](float v) {
        if (LensFlare* lf = weak.get()) lf->brightness = v;
    }, {{0, 0.9f}, {0.4f, 0.0f}}, Interpolation::Step);
    auto* anim = ind->AddComponent<Animator>();
    anim->controller = LoopController(clip);
    anim->SetEnabled(false);
    return ind;
}

GameObject* Lamps(Transform* t, const Model& md) {
    const float hw = md.W * 0.5f, zRear = -md.L * 0.5f;
    static auto head = GlowMaterial(Color::FromHex(0xfff3c4));
    MeshBuild hl;
    float hy = md.kind == Kind::School ? 1.05f : md.clearance + 0.5f;
    for (int s = -1; s <= 1; s += 2) hl.Box({s * (hw - 0.45f), hy, md.L * 0.5f + 0.03f}, {0.42f, 0.2f, 0.04f});
    SolidShared("Headlights", hl.mesh(), head, {0, 0, 0}, t);

    // Created on each call, unlike the static glow materials, so brightening it affects this bus
    // alone; the left and right lamps share it.
    auto red = Material::Create(palette::lampRed);
    red->emission = Color(0.45f, 0.05f, 0.03f, 1);
    red->name = "BrakeLight";
    GameObject* brake = Empty("BrakeLights", t);
    for (int s = -1; s <= 1; s += 2) {
        MeshBuild m;
        m.Box({0, 0, 0}, {0.3f, 0.22f, 0.04f});
        SolidShared(s < 0 ? "BrakeLightL" : "BrakeLightR", m.mesh(), red, {s * (hw - 0.4f), md.clearance + 0.75f, zRear - 0.03f},
                    &brake->transform());
    }
    // Destination display.
    float boardY = md.frontGlass.back().top + 0.22f;
    // Same height and test as the dark board in BuildShell, so the text never glows without a
    // board behind it.
    if (boardY < md.H - 0.12f) {
        static auto amber = GlowMaterial(Color::FromHex(0xffb000));
        MeshBuild d;
        // Nine blocks 17.5 cm apart run from -0.7 to 0.7, each 12 cm wide with a 5.5 cm gap, and
        // read as lettering.
        for (int i = 0; i < 9; ++i) d.Box({-0.7f + 0.175f * float(i), 0, 0}, {0.12f, 0.12f, 0.02f});
        SolidShared("Destination", d.mesh(), amber, {0, boardY, md.L * 0.5f - md.hood + 0.04f}, t);
    }
    return brake;
}

}  // namespace busway::content::bus
