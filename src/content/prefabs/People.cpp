/*
 * Builds low-poly people out of boxes, spheres and cylinders: passengers, seated figures and the
 * driver. A Look picks colours and extras, SharedFigureMeshes turns it into five meshes or finds
 * them still in use, and BuildFigure hangs them on a joint tree whose Transforms come back in a
 * Rig. The Make functions then either freeze that Rig in a pose or build animation clips on its
 * joints and wire them into an Animator. Meshes and the material are shared between figures, but
 * clips point at one figure's own joints, so each animated figure gets its own set.
 */
#include "content/prefabs/People.h"

#include <array>
#include <map>
#include <mutex>
#include <string>

#include "content/common/Kit.h"
#include "content/prefabs/bus/MeshBuild.h"
#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"

namespace busway::content {
namespace {
using namespace engine;
using build::MeshBuild;

// LookOf indexes these lists with the literal sizes 10 and 5, so a list and its modulus must
// change together.
const std::array<Color, 10> kShirts = {Color::FromHex(0xe4572e), Color::FromHex(0x35a7ff), Color::FromHex(0x6bbf59),
                                       Color::FromHex(0xffc43d), Color::FromHex(0x9b5de5), Color::FromHex(0xf15bb5),
                                       Color::FromHex(0x00bbf9), Color::FromHex(0xf4f1e8), Color::FromHex(0x2f4858),
                                       Color::FromHex(0xff8c42)};
const std::array<Color, 5> kSkins = {Color::FromHex(0xf3d2b3), Color::FromHex(0xe0ac86), Color::FromHex(0xc68642),
                                     Color::FromHex(0x8d5524), Color::FromHex(0x5c3a21)};
const std::array<Color, 5> kHair = {Color::FromHex(0x2b1d14), Color::FromHex(0x5a3825), Color::FromHex(0xc9a15b),
                                    Color::FromHex(0x1a1a1a), Color::FromHex(0xa0a0a0)};
const std::array<Color, 5> kTrousers = {Color::FromHex(0x3a4a6b), Color::FromHex(0x2b2b2e), Color::FromHex(0x7a6a55),
                                        Color::FromHex(0x4f6d7a), Color::FromHex(0x5b4b8a)};
const Color kShoe = Color::FromHex(0x222222);

// One white material for every person: the colours live in the vertices.
std::shared_ptr<Material> PeopleMaterial() {
    // Created on the first call and handed to every figure after that, so a change made to it
    // shows on all of them at once.
    static auto m = [] {
        auto mat = Material::Create(Color::white());
        mat->name = "People";
        return mat;
    }();
    return m;
}

struct Look {
    Color shirt, skin, hair, trousers;
    bool longHair = false, cap = false, bag = false;
    // Read only when cap is set and the figure wears no uniform, yet it is part of the mesh cache
    // key in either case.
    Color capColor{0, 0, 0, 1};
};

Look LookOf(int v) {
    int n = PassengerVariantCount();
    // The second modulo brings negative variants into range: -1 % 12 is -1, plus 12 gives 11.
    // Without it the size_t casts below would turn a negative value into a huge index.
    v = ((v % n) + n) % n;
    Look l;
    l.shirt = kShirts[size_t(v % 10)];
    // Each list is stepped with its own multiplier so that colours do not move in lockstep.
    // Variant 8 gets shirt 8, skin 25 % 5 = 0, hair 58 % 5 = 3 and trousers 19 % 5 = 4; 8 % 5 = 3
    // also gives it a cap, in shirt colour 12 % 10 = 2.
    l.skin = kSkins[size_t((v * 3 + 1) % 5)];
    l.hair = kHair[size_t((v * 7 + 2) % 5)];
    l.trousers = kTrousers[size_t((v * 2 + 3) % 5)];
    l.longHair = v % 3 == 1;
    l.cap = v % 5 == 3;
    l.bag = v % 4 == 2;
    l.capColor = kShirts[size_t((v + 4) % 10)];
    return l;
}

// Joints of a figure; every limb turns about its top.
struct Rig {
    // These pointers refer to scene objects and own nothing. Head, arms and legs hang from the
    // hips and each shin from its leg, so moving the hips carries the whole figure.
    GameObject* root = nullptr;
    Transform* hips = nullptr;
    Transform* armL = nullptr;
    Transform* armR = nullptr;
    Transform* legL = nullptr;
    Transform* legR = nullptr;
    Transform* shinL = nullptr;
    Transform* shinR = nullptr;
    Transform* head = nullptr;
};

// Hip height has to agree with the leg lengths: 0.92 less thigh 0.45 leaves the knee at 0.47, and
// the shoe reaches 0.465 below the knee, so the sole ends 0.005 above the ground.
constexpr float kHipY = kDriverHipHeight;
constexpr float kThigh = 0.45f;
constexpr float kShin = 0.45f;

GameObject* Part(const std::string& name, Transform* parent, Vector3 at, std::shared_ptr<Mesh> mesh) {
    GameObject* go = Empty(name, parent, at);
    // A null mesh gives a bare joint with no renderer, which is how BuildFigure makes the hips.
    if (mesh) go->AddComponent<MeshRenderer>(std::move(mesh), PeopleMaterial());
    return go;
}

GameObject* Part(const std::string& name, Transform* parent, Vector3 at, MeshBuild& mb) {
    return Part(name, parent, at, mb.empty() ? nullptr : mb.mesh());
}

// The limbs are the same on both sides, so one mesh each serves left and right.
struct FigureMeshes {
    std::shared_ptr<Mesh> torso, head, arm, thigh, shin;
};

FigureMeshes MakeFigureMeshes(const Look& l, bool uniform) {
    MeshBuild torso;
    torso.Box({0, 0.05f, 0}, {0.38f, 0.16f, 0.24f}, l.trousers);   // belt line
    torso.Box({0, 0.34f, 0}, {0.42f, 0.5f, 0.25f}, l.shirt);
    torso.Box({0, 0.6f, 0}, {0.3f, 0.06f, 0.2f}, l.shirt);
    if (uniform) {
        // The tie and badge reach z 0.133 while the shirt front lies at 0.125; standing a little
        // proud keeps the faces from flickering through each other.
        torso.Box({0, 0.34f, 0.128f}, {0.06f, 0.44f, 0.01f}, Color::FromHex(0x1d2433));  // tie
        torso.Box({-0.12f, 0.46f, 0.128f}, {0.08f, 0.05f, 0.01f}, palette::gold);         // badge
    }
    if (l.bag) {
        torso.Box({0, 0.36f, -0.2f}, {0.32f, 0.38f, 0.16f}, Color::FromHex(0x8c6a4f));
        torso.Box({-0.14f, 0.45f, 0.0f}, {0.04f, 0.3f, 0.27f}, Color::FromHex(0x5c4033));
    }

    MeshBuild head;
    head.Box({0, 0.02f, 0}, {0.1f, 0.08f, 0.1f}, l.skin);  // neck
    head.Sphere({0, 0.15f, 0}, 0.13f, l.skin, 10, {1.0f, 1.1f, 1.0f});
    head.Sphere({0, 0.2f, -0.015f}, 0.135f, l.hair, 10, {1.02f, 0.8f, 1.02f});
    head.Box({-0.045f, 0.16f, 0.12f}, {0.03f, 0.03f, 0.02f}, Color::FromHex(0x1a1a1a));  // eyes
    head.Box({0.045f, 0.16f, 0.12f}, {0.03f, 0.03f, 0.02f}, Color::FromHex(0x1a1a1a));
    if (l.longHair) head.Box({0, 0.08f, -0.1f}, {0.26f, 0.3f, 0.08f}, l.hair);
    // A uniform brings its own cap, whatever the look says, and its colour wins over capColor.
    if (l.cap || uniform) {
        Color c = uniform ? Color::FromHex(0x1d3557) : l.capColor;
        head.Cylinder({0, 0.28f, 0}, 0.14f, 0.1f, c);
        head.Box({0, 0.24f, 0.15f}, {0.24f, 0.025f, 0.14f}, c);  // peak
        if (uniform) head.Box({0, 0.27f, 0.005f}, {0.29f, 0.035f, 0.29f}, palette::gold);
    }

    MeshBuild arm;
    arm.Box({0, -0.24f, 0}, {0.12f, 0.5f, 0.13f}, l.shirt);
    arm.Box({0, -0.54f, 0}, {0.1f, 0.12f, 0.1f}, l.skin);
    MeshBuild thigh;
    // The box runs from 0.02 above the hip joint to 0.02 below the knee, and the shin also starts
    // 0.02 above the knee, so the two overlap and a bent knee shows no gap.
    thigh.Box({0, -kThigh * 0.5f, 0}, {0.17f, kThigh + 0.04f, 0.18f}, l.trousers);
    MeshBuild shin;
    shin.Box({0, -kShin * 0.5f + 0.02f, 0}, {0.15f, kShin, 0.16f}, l.trousers);
    shin.Box({0, -kShin + 0.03f, 0.05f}, {0.16f, 0.09f, 0.28f}, kShoe);
    return {torso.mesh(), head.mesh(), arm.mesh(), thigh.mesh(), shin.mesh()};
}

// Figures of one look share their meshes: a bus carries dozens of seated passengers in a few
// looks. The cache holds them weakly, so they go with the last figure that uses them.
FigureMeshes SharedFigureMeshes(const Look& l, bool uniform) {
    struct Entry {
        std::weak_ptr<Mesh> torso, head, arm, thigh, shin;
    };
    static std::mutex lock;
    static std::map<std::string, Entry> cache;
    std::string key;
    // The key spells out every field of the look plus the uniform flag. A field added to Look that
    // changes the geometry must be added here too, or two different figures would share one mesh.
    for (const Color& c : {l.shirt, l.skin, l.hair, l.trousers, l.capColor})
        for (float f : {c.r, c.g, c.b, c.a}) key += std::to_string(f) + ",";
    key += std::to_string(l.longHair) + std::to_string(l.cap) + std::to_string(l.bag) + std::to_string(uniform);
    // Held through the build as well, so two threads asking for the same look cannot both make it.
    std::lock_guard guard(lock);
    Entry& e = cache[key];
    FigureMeshes m{e.torso.lock(), e.head.lock(), e.arm.lock(), e.thigh.lock(), e.shin.lock()};
    // All five must still be alive. If even one has expired the full set is rebuilt and the entry
    // overwritten, while older figures keep the meshes they hold.
    if (m.torso && m.head && m.arm && m.thigh && m.shin) return m;
    m = MakeFigureMeshes(l, uniform);
    e = {m.torso, m.head, m.arm, m.thigh, m.shin};
    return m;
}

Rig BuildFigure(const std::string& name, const Look& l, Transform* parent, Vector3 pos, float yaw, bool uniform) {
    Rig r;
    r.root = Empty(name, parent, pos, {0, yaw, 0});
    GameObject* model = Empty("Model", &r.root->transform());
    r.hips = &Part("Hips", &model->transform(), {0, kHipY, 0}, nullptr)->transform();
    // This local copy holds strong references, which keep a freshly built set alive until the
    // renderers below take it; the cache alone would let it go.
    const FigureMeshes m = SharedFigureMeshes(l, uniform);
    Part("Torso", r.hips, {0, 0, 0}, m.torso);
    r.head = &Part("Head", r.hips, {0, 0.62f, 0}, m.head)->transform();
    // Side -1 is left, at negative X. The shin is parented to the leg at the knee, so a turn of
    // the thigh carries it along and the shin's own angle is the bend of the knee.
    for (int side = -1; side <= 1; side += 2) {
        Transform* a = &Part(side < 0 ? "ArmL" : "ArmR", r.hips, {side * 0.28f, 0.56f, 0}, m.arm)->transform();
        Transform* leg = &Part(side < 0 ? "LegL" : "LegR", r.hips, {side * 0.11f, 0, 0}, m.thigh)->transform();
        Transform* s = &Part(side < 0 ? "ShinL" : "ShinR", leg, {0, -kThigh, 0}, m.shin)->transform();
        (side < 0 ? r.armL : r.armR) = a;
        (side < 0 ? r.legL : r.legR) = leg;
        (side < 0 ? r.shinL : r.shinR) = s;
    }
    return r;
}

using Keys = std::vector<Keyframe<Vector3>>;

AnimationClipRef WalkClip(const Rig& r, const std::string& name) {
    // One stride takes 0.9 seconds. Left and right run half a cycle apart, and each arm swings
    // against the leg on its side. The hips rise 0.03 at each quarter point, when the legs pass
    // each other. First and last keys match so the loop does not jump, and the root is not keyed:
    // whoever moves the figure supplies the travel.
    const float T = 0.9f, h = T * 0.5f, q = T * 0.25f;
    auto c = std::make_shared<AnimationClip>(name, T, true);
    c->AddEulerRotation(r.legL, Keys{{0, {-28, 0, 0}}, {h, {28, 0, 0}}, {T, {-28, 0, 0}}});
    c->AddEulerRotation(r.legR, Keys{{0, {28, 0, 0}}, {h, {-28, 0, 0}}, {T, {28, 0, 0}}});
    c->AddEulerRotation(r.shinL, Keys{{0, {0, 0, 0}}, {h, {25, 0, 0}}, {h + q, {10, 0, 0}}, {T, {0, 0, 0}}});
    c->AddEulerRotation(r.shinR, Keys{{0, {25, 0, 0}}, {q, {10, 0, 0}}, {h, {0, 0, 0}}, {T, {25, 0, 0}}});
    c->AddEulerRotation(r.armL, Keys{{0, {24, 0, -4}}, {h, {-24, 0, -4}}, {T, {24, 0, -4}}});
    c->AddEulerRotation(r.armR, Keys{{0, {-24, 0, 4}}, {h, {24, 0, 4}}, {T, {-24, 0, 4}}});
    c->AddPosition(r.hips, Keys{{0, {0, kHipY, 0}}, {q, {0, kHipY + 0.03f, 0}}, {h, {0, kHipY, 0}},
                                {h + q, {0, kHipY + 0.03f, 0}}, {T, {0, kHipY, 0}}});
    return c;
}

// Standing still: everything straight, a slow breath in the arms.
AnimationClipRef IdleClip(const Rig& r) {
    const float T = 3.0f;
    auto c = std::make_shared<AnimationClip>("Idle", T, true);
    // Single keys hold these joints straight. Idle covers every joint that Walk, Sit and the
    // driver's Wave and Text turn, so none of their angles need linger when it takes over.
    for (Transform* t : {r.legL, r.legR, r.shinL, r.shinR, r.head}) c->AddEulerRotation(t, Keys{{0, {0, 0, 0}}});
    c->AddEulerRotation(r.armL, Keys{{0, {0, 0, -4}}, {T * 0.5f, {3, 0, -6}}, {T, {0, 0, -4}}});
    c->AddEulerRotation(r.armR, Keys{{0, {0, 0, 4}}, {T * 0.5f, {3, 0, 6}}, {T, {0, 0, 4}}});
    c->AddPosition(r.hips, Keys{{0, {0, kHipY, 0}}});
    return c;
}

// Thighs forward, shins down, hands on the lap, hips down onto a seat of height ~0.47.
void SitPose(const Rig& r) {
    // The shin's +90 cancels the thigh's -90 it inherits, leaving it upright. With the hips at
    // 0.92 - 0.45 = 0.47 the soles stay at floor level. SitClip ends in these same values, so
    // change both together.
    r.hips->localPosition = {0, kHipY - kThigh, 0};
    r.legL->localRotation = r.legR->localRotation = Euler(-90, 0, 0);
    r.shinL->localRotation = r.shinR->localRotation = Euler(90, 0, 0);
    r.armL->localRotation = Euler(-35, 0, -3);
    r.armR->localRotation = Euler(-35, 0, 3);
}

AnimationClipRef SitClip(const Rig& r) {
    const float T = 0.5f;
    auto c = std::make_shared<AnimationClip>("Sit", T, false);
    c->AddPosition(r.hips, Keys{{0, {0, kHipY, 0}}, {T, {0, kHipY - kThigh, 0}}});
    c->AddEulerRotation(r.legL, Keys{{0, {0, 0, 0}}, {T, {-90, 0, 0}}});
    c->AddEulerRotation(r.legR, Keys{{0, {0, 0, 0}}, {T, {-90, 0, 0}}});
    c->AddEulerRotation(r.shinL, Keys{{0, {0, 0, 0}}, {T, {90, 0, 0}}});
    c->AddEulerRotation(r.shinR, Keys{{0, {0, 0, 0}}, {T, {90, 0, 0}}});
    c->AddEulerRotation(r.armL, Keys{{0, {0, 0, -4}}, {T, {-35, 0, -3}}});
    c->AddEulerRotation(r.armR, Keys{{0, {0, 0, 4}}, {T, {-35, 0, 3}}});
    return c;
}

}  // namespace

// Variants 10 and 11 repeat the colours of 0 and 1 and differ only in long hair and bag. A count
// above 15 would give exact doubles: by LookOf's rules 15 looks just like 5.
int PassengerVariantCount() { return 12; }

GameObject* MakePassenger(int variant, Transform* parent, Vector3 pos, float yaw) {
    Rig r = BuildFigure("Passenger", LookOf(variant), parent, pos, yaw, false);
    auto ctl = std::make_shared<AnimatorController>();
    ctl->AddState("Idle", IdleClip(r));
    ctl->AddState("Walk", WalkClip(r, "Walk"));
    ctl->AddState("Sit", SitClip(r));
    // State and trigger share one name, and any state can go to any other.
    for (const char* s : {"Idle", "Walk", "Sit"}) {
        ctl->AddTriggerTransition(AnimatorController::AnyState, s, s);
        ctl->AddTriggerTransition(s, s, s);  // a repeated trigger is used up, not left pending
    }
    r.root->AddComponent<Animator>()->controller = ctl;
    auto* legacy = r.root->AddComponent<Animation>();
    legacy->AddClip(WalkClip(r, "walk"));
    legacy->clip = "walk";
    return r.root;
}

GameObject* MakeSeatedPassenger(int variant, Transform* parent, Vector3 pos, float yaw) {
    // The root is dropped by the seated hip height so that the hips land on pos: for a seat at 1.0
    // the root goes to 0.53 and SitPose puts the hips 0.47 above it.
    Rig r = BuildFigure("SeatedPassenger", LookOf(variant), parent, pos - Vector3(0, kHipY - kThigh, 0), yaw, false);
    SitPose(r);
    return r.root;
}

GameObject* MakeDriver(Transform* parent, Vector3 pos, float yaw) {
    Look l;
    l.shirt = Color::FromHex(0x9cc3e6);
    l.skin = kSkins[1];
    l.hair = kHair[0];
    l.trousers = Color::FromHex(0x1d3557);
    // Root and model move in opposite directions, so the feet stay at pos: with pos at 0.3 the
    // root is at 1.22 and the model back at 0.3. The clips key the hips relative to the model, so
    // the same ones fit driver and passengers.
    Rig r = BuildFigure("Driver", l, parent, pos + Vector3(0, kHipY, 0), yaw, true);
    // The root walks at hip height, so a ray from it toward a waypoint meets doors, not kerbs.
    r.root->transform().Find("Model")->localPosition = {0, -kHipY, 0};

    MeshBuild remote;
    remote.Box({0, 0, 0.04f}, {0.05f, 0.025f, 0.11f}, Color::FromHex(0x1a1a1a));
    remote.Box({0, 0.014f, 0.07f}, {0.02f, 0.01f, 0.02f}, palette::bad);
    // Parented to the right arm just inside the hand, so it follows every gesture; raising the arm
    // does not show it, which takes a separate SetActive.
    GameObject* rem = Part("Remote", r.armR, {0, -0.58f, 0.03f}, remote);
    rem->SetActive(false);

    const float W = 0.6f;
    auto wave = std::make_shared<AnimationClip>("Wave", W, true);
    wave->AddEulerRotation(r.armR, Keys{{0, {0, 0, 140}}, {W * 0.5f, {0, 0, 170}}, {W, {0, 0, 140}}});
    wave->AddEulerRotation(r.armL, Keys{{0, {0, 0, -4}}});
    for (Transform* t : {r.legL, r.legR, r.shinL, r.shinR}) wave->AddEulerRotation(t, Keys{{0, {0, 0, 0}}});
    wave->AddPosition(r.hips, Keys{{0, {0, kHipY, 0}}});

    const float X = 1.4f;
    auto text = std::make_shared<AnimationClip>("Text", X, false);
    // The arm goes up in 0.3 seconds, holds for 0.8 and comes down by 1.4, ending at the angle
    // where Idle starts so the return does not jump.
    text->AddEulerRotation(r.armR, Keys{{0, {0, 0, 4}}, {0.3f, {-75, 0, -8}}, {X - 0.3f, {-75, 0, -8}}, {X, {0, 0, 4}}});
    text->AddEulerRotation(r.head, Keys{{0, {0, 0, 0}}, {0.3f, {14, 0, 0}}, {X - 0.3f, {14, 0, 0}}, {X, {0, 0, 0}}});
    for (Transform* t : {r.legL, r.legR, r.shinL, r.shinR}) text->AddEulerRotation(t, Keys{{0, {0, 0, 0}}});

    auto ctl = std::make_shared<AnimatorController>();
    ctl->AddState("Idle", IdleClip(r));
    ctl->AddState("Walk", WalkClip(r, "Walk"));
    ctl->AddState("Wave", wave);
    ctl->AddState("Text", text);
    const std::string any = AnimatorController::AnyState;
    ctl->AddTriggerTransition(any, "Text", "IsTexting");
    ctl->AddBoolTransition(any, "Walk", "IsWalking", true);
    // Waving also requires IsWalking to be false, because while it is true the transition from any
    // state would pull the driver back into Walk. Going straight to Wave spares a stop in Idle.
    ctl->AddBoolTransition("Walk", "Wave", "IsWaving", true).conditions.push_back({AnimatorCondition::Kind::Bool, "IsWalking", false});
    ctl->AddBoolTransition("Walk", "Idle", "IsWalking", false);
    ctl->AddBoolTransition("Idle", "Wave", "IsWaving", true);
    ctl->AddBoolTransition("Idle", "Text", "IsTexting", true);
    ctl->AddBoolTransition("Wave", "Idle", "IsWaving", false);
    ctl->AddBoolTransition("Wave", "Text", "IsTexting", true);
    ctl->AddExitTransition("Text", "Idle", 1.0f);
    r.root->AddComponent<Animator>()->controller = ctl;
    auto* legacy = r.root->AddComponent<Animation>();
    legacy->AddClip(WalkClip(r, "walk"));
    legacy->clip = "walk";
    return r.root;
}

}  // namespace busway::content
