/*
 * Builds a demo scene out of primitive meshes, generated textures and a few engine components.
 * Build sets the random seed and the fog distances, places the camera, the sun, the road and what
 * stands around it, and finishes with the HUD. The points from RoadLine are the shared spine: the
 * road ribbons, the bus, the trees and the route guide take their positions from them, while the
 * houses and the fountain stand at fixed spots. Solid makes the plain coloured meshes, UIObject
 * and Label the HUD's objects. RegisterShowcaseScene hands Build over under the scene's name.
 */
#include "content/showcase/Showcase.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIAnimation.h"

namespace busway::content {
namespace {
using namespace engine;

// One palette for the whole scene.
namespace palette {
const Color grass = Color::FromHex(0x7fb069);
const Color grassDark = Color::FromHex(0x78a863);
const Color asphalt = Color::FromHex(0x4a4e57);
// Also colours the bus's roof and wheel hubs and the fountain's basin, so a change here reaches
// beyond the road.
const Color kerb = Color::FromHex(0xd9d4c7);
const Color marking = Color::FromHex(0xf4f1e8);
// Shared by the road's edge lines and the fuel gauge's fill.
const Color markingYellow = Color::FromHex(0xf2c94c);
const Color busBody = Color::FromHex(0xf2a93b);
const Color busStripe = Color::FromHex(0xe4572e);
const Color glass = Color::FromHex(0x2f4858);
const Color tyre = Color::FromHex(0x2b2b2e);
const Color trunk = Color::FromHex(0x8c6a4f);
const Color leaf1 = Color::FromHex(0x4f9d69);
const Color leaf2 = Color::FromHex(0x6bbf59);
const Color wall = Color::FromHex(0xf0e6d6);
const Color roof = Color::FromHex(0xc8553d);
const Color water = Color::FromHex(0x8ecae6);
// The alpha of 0.72 lets the scene show through the banner and the settings card.
const Color panel{0.10f, 0.14f, 0.20f, 0.72f};
const Color accent = Color::FromHex(0x35a7ff);
}  // namespace palette

// Position and euler angles, in degrees, are local to the parent. Each call creates its own
// material, so giving one object a texture, as Build does with the ground, leaves the others
// alone.
GameObject* Solid(const std::string& name, std::shared_ptr<Mesh> mesh, Color c, Vector3 pos, Transform* parent = nullptr,
                  Vector3 euler = Vector3(0.0f)) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().localPosition = pos;
    go->transform().localRotation = Euler(euler);
    go->AddComponent<MeshRenderer>(std::move(mesh), Material::Create(c));
    return go;
}

// Returns 61 points, 4 units apart in z from -30 to 210, on a sine curve that keeps x between -12
// and 8. Build indexes them directly, so changing the step or the count moves things: road[8] is
// at z = -30 + 8 * 4 = 2 and x = sin(0.05) * 10 - 2, about -1.5.
std::vector<Vector3> RoadLine() {
    std::vector<Vector3> pts;
    for (int i = 0; i <= 60; ++i) {
        float z = -30.0f + i * 4.0f;
        pts.push_back({std::sin(z * 0.025f) * 10.0f - 2.0f, 0.0f, z});
    }
    return pts;
}

// Modelled with the ground at y = 0 and the front towards +Z. Build passes a yaw of 188, which
// points the front back towards the camera.
void BuildBus(Vector3 at, float yaw) {
    GameObject* bus = GameObject::Create("Bus");
    bus->transform().localPosition = at;
    bus->transform().localRotation = Euler(0, yaw, 0);
    Transform* t = &bus->transform();
    Solid("Body", Mesh::Box({2.6f, 2.4f, 11.0f}), palette::busBody, {0, 1.7f, 0}, t);
    // Stands 0.02 proud of the body on each side, 2.64 against 2.6 wide; flush faces would flicker
    // against each other.
    Solid("Stripe", Mesh::Box({2.64f, 0.35f, 11.04f}), palette::busStripe, {0, 1.05f, 0}, t);
    Solid("Windows", Mesh::Box({2.66f, 0.9f, 9.2f}), palette::glass, {0, 2.25f, -0.6f}, t);
    Solid("Windscreen", Mesh::Box({2.3f, 1.3f, 0.06f}), palette::glass, {0, 2.1f, 5.51f}, t);
    Solid("Roof", Mesh::Box({2.3f, 0.25f, 9.0f}), palette::kerb, {0, 3.0f, 0}, t);
    for (float z : {-3.6f, 3.4f})
        for (float x : {-1.22f, 1.22f}) {
            // The centre is one radius above the ground, so the tyre touches it. The 90 degree
            // roll lays the cylinder's axis across the bus, and the hub is 0.02 wider so that its
            // faces show outside the tyre.
            Solid("Wheel", Mesh::Cylinder(0.55f, 0.4f, 14), palette::tyre, {x, 0.55f, z}, t, {0, 0, 90});
            Solid("Hub", Mesh::Cylinder(0.25f, 0.42f, 10), palette::kerb, {x, 0.55f, z}, t, {0, 0, 90});
        }
    auto lamp = Material::Create(Color::FromHex(0xfff3c4), Material::Shader::Unlit);
    for (float x : {-0.9f, 0.9f}) {
        auto* l = GameObject::Create("Headlamp", t);
        // With half its depth added, the lamp's face is at 5.545, in front of the stripe's at
        // 5.52.
        l->transform().localPosition = {x, 1.0f, 5.52f};
        l->AddComponent<MeshRenderer>(Mesh::Box({0.4f, 0.22f, 0.05f}), lamp);
        auto* flare = l->AddComponent<LensFlare>();
        flare->brightness = 0.3f;
        flare->ghosts = false;
    }
}

// The parts stand on the root's y = 0, so scaling the root grows the tree from the ground up. The
// crown reaches down to 3.0 - 1.3 = 1.7, below the trunk's top at 2.2, which leaves no gap.
void BuildTree(Vector3 at, float scale, Color leaves) {
    GameObject* tree = GameObject::Create("Tree");
    tree->transform().localPosition = at;
    tree->transform().localScale = Vector3(scale);
    Solid("Trunk", Mesh::Cylinder(0.22f, 2.2f, 8), palette::trunk, {0, 1.1f, 0}, &tree->transform());
    Solid("Crown", Mesh::Sphere(1.3f, 8), leaves, {0, 3.0f, 0}, &tree->transform());
    Solid("Top", Mesh::Sphere(0.9f, 8), leaves, {0.3f, 3.9f, 0.2f}, &tree->transform());
}

// Door and windows are on the local -Z side, so with a small yaw the front looks towards the
// camera's end of the road.
void BuildHouse(Vector3 at, float yaw) {
    GameObject* h = GameObject::Create("House");
    h->transform().localPosition = at;
    h->transform().localRotation = Euler(0, yaw, 0);
    Solid("Walls", Mesh::Box({6, 3.5f, 5}), palette::wall, {0, 1.75f, 0}, &h->transform());
    Solid("Roof", Mesh::Box({6.4f, 0.6f, 5.6f}), palette::roof, {0, 3.8f, 0}, &h->transform());
    Solid("Door", Mesh::Box({1.1f, 2.0f, 0.1f}), palette::busStripe, {0, 1.0f, -2.52f}, &h->transform());
    for (float x : {-1.9f, 1.9f}) Solid("Window", Mesh::Box({1.1f, 1.0f, 0.1f}), palette::glass, {x, 2.0f, -2.52f}, &h->transform());
}

GameObject* UIObject(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<RectTransform>();
    return go;
}

// The text box fills its parent and the anchor places the text inside it. A caller that needs
// margins calls Stretch again on the result, as the settings card's labels do.
Text* Label(const std::string& name, Transform* parent, const std::string& s, float size, TextAnchor a, Color c = Color::white()) {
    GameObject* go = UIObject(name, parent);
    go->GetComponent<RectTransform>()->Stretch();
    auto* t = go->AddComponent<Text>(s, size, a);
    t->color = c;
    return t;
}

// Widgets hang on a corner or edge of the canvas, with offsets pointing inwards: the button's
// {-60, 60} from the bottom right moves it left and up.
void BuildHud() {
    // The slice border of 20 is wider than the corner radius of 18, so stretching the sprite keeps
    // the corners round.
    auto rounded = Sprite::Create(Texture2D::RoundedRect(64, 18), {0, 0, 1, 1}, Vector4(20.0f));
    GameObject* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<Canvas>();
    Transform* canvas = &canvasGo->transform();

    // Title banner.
    GameObject* banner = UIObject("TitlePanel", canvas);
    banner->GetComponent<RectTransform>()->Anchor({0.5f, 1.0f}, {820, 120}, {0, -40});
    auto* bimg = banner->AddComponent<Image>(palette::panel);
    bimg->sprite = rounded;
    bimg->type = Image::Type::Sliced;
    Text* title = Label("Title", &banner->transform(), "Busway engine showcase", 64, TextAnchor::MiddleCenter);
    title->fontStyle = Font::Style::Bold;
    title->shadow.enabled = true;
    title->shadow.distance = {3, -3};

    // A button with a press animation.
    GameObject* play = UIObject("PlayButton", canvas);
    play->GetComponent<RectTransform>()->Anchor({1.0f, 0.0f}, {360, 130}, {-60, 60});
    auto* pimg = play->AddComponent<Image>(palette::accent);
    pimg->sprite = rounded;
    pimg->type = Image::Type::Sliced;
    auto* button = play->AddComponent<Button>();
    Text* label = Label("Label", &play->transform(), "DRIVE", 56, TextAnchor::MiddleCenter);
    label->fontStyle = Font::Style::Bold;
    label->outline.enabled = true;
    label->outline.color = {0, 0, 0, 0.35f};
    play->AddComponent<UIAnimation>();
    // The animation is looked up at each press, and a press that finds none does nothing.
    button->onClick.AddListener(Operation{"Showcase.Drive", [play] {
        auto* a = play->GetComponent<UIAnimation>();
        if (a) a->Play();
    }});

    // Fuel gauge: a half-filled radial image over a dim ring.
    GameObject* gauge = UIObject("FuelGauge", canvas);
    gauge->GetComponent<RectTransform>()->Anchor({0.0f, 0.0f}, {240, 240}, {60, 60});
    auto ring = Sprite::Create(Texture2D::SoftCircle(128, 0.92f));
    auto* back = gauge->AddComponent<Image>(Color{0, 0, 0, 0.35f});
    back->sprite = ring;
    GameObject* fill = UIObject("Fill", &gauge->transform());
    fill->GetComponent<RectTransform>()->Stretch(Vector4(10.0f));
    auto* fimg = fill->AddComponent<Image>(palette::markingYellow);
    fimg->sprite = ring;
    fimg->type = Image::Type::Filled;
    fimg->fillMethod = Image::FillMethod::Radial360;
    fimg->fillOrigin = Image::Origin360Bottom;
    // The label below repeats this level as fixed text, so the two have to be changed together.
    fimg->fillAmount = 0.5f;
    Label("Value", &gauge->transform(), "50%", 54, TextAnchor::MiddleCenter)->fontStyle = Font::Style::Bold;

    // Settings card: slider and toggle.
    GameObject* card = UIObject("SettingsCard", canvas);
    card->GetComponent<RectTransform>()->Anchor({0.0f, 1.0f}, {460, 230}, {40, -40});
    auto* cimg = card->AddComponent<Image>(palette::panel);
    cimg->sprite = rounded;
    cimg->type = Image::Type::Sliced;
    Text* vol = Label("VolumeLabel", &card->transform(), "Volume", 40, TextAnchor::UpperLeft);
    vol->GetComponent<RectTransform>()->Stretch({30, 20, 30, 24});

    GameObject* sliderGo = UIObject("VolumeSlider", &card->transform());
    sliderGo->GetComponent<RectTransform>()->Anchor({0.5f, 0.5f}, {400, 30}, {0, 10});
    auto* track = sliderGo->AddComponent<Image>(Color{1, 1, 1, 0.25f});
    // Same texture with a smaller border: the track is 30 high, which two borders of 15 just fill,
    // while two of 20 would need 40.
    track->sprite = Sprite::Create(rounded->texture, {0, 0, 1, 1}, Vector4(15.0f));
    track->type = Image::Type::Sliced;
    GameObject* sfill = UIObject("Fill", &sliderGo->transform());
    sfill->GetComponent<RectTransform>()->Stretch();
    auto* sfillImg = sfill->AddComponent<Image>(palette::accent);
    sfillImg->sprite = track->sprite;
    sfillImg->type = Image::Type::Sliced;
    // The track's own image takes the pointer, so the fill and the handle drawn over it must not
    // intercept it.
    sfillImg->raycastTarget = false;
    GameObject* handle = UIObject("Handle", &sliderGo->transform());
    auto* hrt = handle->GetComponent<RectTransform>();
    // The anchors span the track's height at its left end, so sizeDelta adds to that height: 30 +
    // 22 = 52, as tall as the handle is wide.
    hrt->anchorMin = {0, 0};
    hrt->anchorMax = {0, 1};
    hrt->sizeDelta = {52, 22};
    auto* himg = handle->AddComponent<Image>(Color::white());
    himg->sprite = Sprite::Create(Texture2D::SoftCircle(64, 0.85f));
    himg->raycastTarget = false;
    auto* slider = sliderGo->AddComponent<Slider>();
    slider->fillRect = sfill->GetComponent<RectTransform>();
    slider->handleRect = hrt;
    slider->SetValueWithoutNotify(0.7f);

    GameObject* toggleGo = UIObject("FogToggle", &card->transform());
    toggleGo->GetComponent<RectTransform>()->Anchor({0.0f, 0.0f}, {56, 56}, {30, 24});
    toggleGo->AddComponent<Image>(Color{1, 1, 1, 0.9f})->sprite = rounded;
    GameObject* check = UIObject("Checkmark", &toggleGo->transform());
    check->GetComponent<RectTransform>()->Stretch(Vector4(10.0f));
    auto* checkImg = check->AddComponent<Image>(palette::accent);
    checkImg->sprite = rounded;
    checkImg->raycastTarget = false;
    auto* toggle = toggleGo->AddComponent<Toggle>();
    toggle->graphic = checkImg;
    toggle->onValueChanged.AddListener("Showcase.Fog", [](bool on) { RenderSettings::fog = on; });
    Text* fogLabel = Label("FogLabel", &card->transform(), "Fog", 40, TextAnchor::LowerLeft);
    // The left margin clears the toggle, which starts at 30 and is 56 wide: it ends at 86 and
    // leaves a gap of 20.
    fogLabel->GetComponent<RectTransform>()->Stretch({106, 30, 20, 20});
}

void Build() {
    // A fixed seed repeats the same planting. The tree loop draws two numbers for a skipped tree
    // and three for a planted one, so changing a clearing's size can also shift the trees after
    // it.
    Random::InitState(7);
    RenderSettings::fogStartDistance = 40;
    RenderSettings::fogEndDistance = 220;

    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    auto* cam = camGo->AddComponent<Camera>();
    cam->fieldOfView = 50;
    cam->farClipPlane = 400;
    camGo->transform().localPosition = {13, 7.5f, -14};
    camGo->transform().LookAt({-1, 1.2f, 10});

    GameObject* sun = GameObject::Create("Sun");
    sun->transform().localRotation = Euler(28, 200, 0);
    sun->AddComponent<Light>()->intensity = 1.05f;
    sun->AddComponent<LensFlare>()->brightness = 0.7f;

    auto grassTex = Texture2D::Checker(64, 8, palette::grass, palette::grassDark);
    // White leaves the checker texture's greens as they are.
    GameObject* ground = Solid("Ground", Mesh::Plane({400, 400}, 4, {50, 50}), Color::white(), {0, 0, 0});
    ground->GetComponent<MeshRenderer>()->material()->mainTexture = grassTex;

    auto road = RoadLine();
    // The layers rise by 0.01 at a time, from the ground at 0 to the lines at 0.03, so they don't
    // fight for the same depth. What shows of the kerb is the wider ribbon's margin, (10 - 8.6) /
    // 2 = 0.7 on each side.
    Solid("Kerb", Mesh::Ribbon(road, 10.0f, 1, 0.01f), palette::kerb, {0, 0, 0});
    Solid("Road", Mesh::Ribbon(road, 8.6f, 1, 0.02f), palette::asphalt, {0, 0, 0});
    auto markings = Material::Create(palette::marking, Material::Shader::Unlit);
    auto edge = Material::Create(palette::markingYellow, Material::Shader::Lit);
    GameObject::Create("CentreLine")->AddComponent<MeshRenderer>(Mesh::DashedRibbon(road, 0.22f, 3.0f, 3.0f, 0.03f), markings);
    GameObject::Create("EdgeLeft")->AddComponent<MeshRenderer>(Mesh::Ribbon(road, 0.18f, 1, 0.03f, -3.9f), edge);
    GameObject::Create("EdgeRight")->AddComponent<MeshRenderer>(Mesh::Ribbon(road, 0.18f, 1, 0.03f, 3.9f), edge);

    // Two units to the +X side of the centre line, the same lane as the route guide.
    BuildBus({road[8].x + 2.0f, 0, road[8].z}, 188);

    for (int i = 0; i < 26; ++i) {
        // Runs over points 2 to 52 of the 61; a larger count or stride must stay inside them.
        const Vector3& p = road[size_t(2 + i * 2)];
        float side = i % 2 ? 1.0f : -1.0f;
        float off = Random::Range(9.0f, 16.0f);
        Vector3 at(p.x + side * off, 0, p.z + Random::Range(-1.5f, 1.5f));
        // The first clearing is around the camera's spot on the ground, the second around the
        // fountain.
        if (glm::length(at - Vector3(13, 0, -14)) < 14 || glm::length(at - Vector3(9, 0, 4)) < 5) continue;  // keep the view open
        BuildTree(at, Random::Range(0.8f, 1.3f), i % 3 ? palette::leaf1 : palette::leaf2);
    }
    BuildHouse({-20, 0, 26}, 20);
    BuildHouse({18, 0, 58}, -15);
    BuildHouse({-22, 0, 80}, 10);

    // The route guide floats over the lane.
    auto* guide = GameObject::Create("RouteLine")->AddComponent<LineRenderer>();
    std::vector<Vector3> path;
    for (size_t i = 9; i < 30; ++i) path.push_back(road[i] + Vector3(2.0f, 0.25f, 0));
    guide->SetPositions(path);
    guide->SetWidth(0.6f);
    guide->startColor = {0.21f, 0.65f, 1.0f, 0.9f};
    guide->endColor = {0.21f, 0.65f, 1.0f, 0.0f};

    // A fountain in the park.
    Solid("Basin", Mesh::Cylinder(2.2f, 0.6f, 20), palette::kerb, {9, 0.3f, 4});
    // The basin is a solid cylinder with its top at 0.6, so the water has to rise above it to be
    // seen: 0.32 + 0.31 = 0.63.
    Solid("Pool", Mesh::Cylinder(1.9f, 0.62f, 20), palette::water, {9, 0.32f, 4});
    auto* fountain = GameObject::Create("Fountain");
    fountain->transform().localPosition = {9, 0.7f, 4};
    auto* ps = fountain->AddComponent<ParticleSystem>();
    ps->startColor = {0.85f, 0.95f, 1.0f, 0.85f};
    // At a gravity of 9.81 a drop is back at its starting height after about 2 * 6.5 / 9.81 = 1.3
    // s, which matches its lifetime, so it fades out near the pool.
    ps->startSpeed = 6.5f;
    ps->gravityModifier = 1.0f;
    ps->coneAngle = 10;
    ps->emissionRate = 90;
    ps->startLifetime = 1.3f;
    ps->startSize = 0.35f;
    ps->endSize = 0.6f;
    ps->Play();
    // 60 steps of 0.02 make 1.2 s, nearly one lifetime.
    for (int i = 0; i < 60; ++i) ps->Simulate(0.02f);  // already flowing when the scene opens

    BuildHud();
}
}  // namespace

void RegisterShowcaseScene() { SceneManager::Register("EngineShowcase", Build); }

}  // namespace busway::content
