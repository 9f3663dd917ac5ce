/*
 * Builds the set pieces along a bus route as trees of engine objects: lights, signs, stations,
 * crossings and bare trigger zones. A builder takes a parent and a Placement, makes a root at that
 * position and yaw, and lays the parts out in the root's own space, where x runs across the road
 * with the kerb at roadHalfWidth, and traffic on the +X side drives towards +Z. Helpers in the
 * unnamed namespace make the repeated parts, while the road kit supplies zones, boards, figures
 * and barrier arms. Several children start inactive or with a disabled animator, so the props wait
 * until other code switches them on. Child names are the link to that code, as AddLightCycle shows
 * by finding the lamps of MakeTrafficLight by name.
 */
#include "content/prefabs/RoadProps.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/common/Kit.h"
#include "content/prefabs/road/RoadKit.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/LensFlare.h"
#include "engine/render/ParticleSystem.h"

namespace busway::content {
using namespace engine;
using road::Glow;
using road::Mat;
using road::Zone;

namespace {

const Color kPoleGrey = Color::FromHex(0x5b6470);
const Color kHousing = Color::FromHex(0x22262e);
const Color kLampOff = Color::FromHex(0x3a3f48);
const Color kSignGreen = Color::FromHex(0x1f7a4d);
// Also the lower clothing colour passed for the school children, so changing it affects more than
// the police props.
const Color kPoliceBlue = Color::FromHex(0x1d3f8f);
const Color kCow = Color::FromHex(0xf4f1ea);
const Color kCowPatch = Color::FromHex(0x2b2b2e);
const Color kCamel = Color::FromHex(0xc99a5b);
const Color kSkin = Color::FromHex(0xe0ac82);

GameObject* Root(const char* name, Transform* parent, const Placement& at) {
    // Just the yaw is taken from the placement, in degrees, so props stay upright on sloping
    // roads.
    return Empty(name, parent, at.position, {0, at.yaw, 0});
}


Transform* T(GameObject* g) { return &g->transform(); }

GameObject* Box(const std::string& name, Transform* parent, Vector3 size, Color c, Vector3 pos,
                Vector3 euler = Vector3(0.0f)) {
    // The position is the centre of the box, not its foot. Callers that stand a box on the ground
    // give half its height as y, such as 2.25 for a wall 4.5 high.
    return SolidShared(name, Mesh::Box(size), Mat(c), pos, parent, euler);
}

// A glowing ring on the ground with sparks rising from it: the marker the player drives to.
GameObject* MarkerRing(const std::string& name, Transform* parent, Vector3 pos, float radius, Color c) {
    GameObject* m = Empty(name, parent, pos);
    // A material of its own carries the alpha and additive blending that the plain colour
    // materials are not asked for here.
    auto mat = Material::Create(Color{c.r, c.g, c.b, 0.85f}, Material::Shader::Additive);
    mat->doubleSided = true;
    // The band is 0.35 wide and measured inwards, so a radius of 2.2 gives a ring from 1.85 to
    // 2.2; the radius must stay above 0.35. The 6 cm lift keeps it from flickering against the
    // ground.
    SolidShared("Ring", road::RingMesh(radius - 0.35f, radius, 40), mat, {0, 0.06f, 0}, T(m));
    auto* ps = m->AddComponent<ParticleSystem>();
    ps->startColor = {c.r, c.g, c.b, 0.9f};
    // Same colour with zero alpha, so sparks fade out instead of vanishing at the end of their
    // life.
    ps->endColor = {c.r, c.g, c.b, 0.0f};
    ps->startLifetime = 1.6f;
    ps->startSpeed = 1.6f;
    ps->startSize = 0.35f;
    ps->endSize = 0.1f;
    ps->emissionRate = 14.0f;
    ps->coneAngle = 8.0f;
    ps->additive = true;
    // At 14 sparks a second living 1.6 seconds, about 22 exist at once, well under this cap.
    // Raising the rate or the lifetime much further needs a higher cap too.
    ps->maxParticles = 64;
    return m;
}

// A post with a board on top, both facing -Z.
GameObject* Post(Transform* parent, Vector3 foot, float height, float radius = 0.07f) {
    // The foot is the bottom end: the cylinder is centred half its height above it, so a 2.6 post
    // at y 0 has its centre at 1.3. The board is added by the caller.
    return SolidShared("Post", Mesh::Cylinder(radius, height, 10), Mat(kPoleGrey), foot + Vector3(0, height * 0.5f, 0),
                       parent);
}

// One lamp of a traffic head: dark housing always there, the lit disc is the named object.
GameObject* Lamp(const char* name, Transform* head, float y, Color c) {
    // Turning the cylinder 90 degrees about X points its flat face along Z, towards the driver.
    // This dark disc stays visible when the lit one is inactive.
    SolidShared("Off", Mesh::Cylinder(0.2f, 0.05f, 16), Mat(kLampOff), {0, y, -0.26f}, head, {90, 0, 0});
    SolidShared("Visor", Mesh::Box({0.5f, 0.05f, 0.3f}), Mat(kHousing), {0, y + 0.25f, -0.38f}, head);
    // The front face lies at -0.31, ahead of the dark disc's -0.285, so the lit lamp covers the
    // unlit one completely.
    GameObject* lamp = SolidShared(name, Mesh::Cylinder(0.2f, 0.06f, 16), Glow(c), {0, y, -0.28f}, head, {90, 0, 0});
    // As a child of the lamp the flare goes on and off with it. The lamp's 90 degree turn makes
    // its local -Y point to -Z, so this offset puts the flare 10 cm in front of the disc.
    GameObject* glow = Empty("Glow", T(lamp), {0, -0.1f, 0});
    auto* flare = glow->AddComponent<LensFlare>();
    flare->color = c;
    flare->brightness = 0.35f;
    flare->ghosts = false;
    return lamp;
}

// A low-poly police car, nose along +Z.
GameObject* PoliceCar(Transform* parent, Vector3 pos, float yaw) {
    GameObject* car = Empty("PoliceCar", parent, pos, {0, yaw, 0});
    Transform* t = T(car);
    Box("Body", t, {1.9f, 0.75f, 4.4f}, palette::marking, {0, 0.7f, 0});
    // Slightly wider and longer than the body, so it stands 2 cm proud on the sides and ends
    // instead of sharing their surfaces.
    Box("Stripe", t, {1.94f, 0.22f, 4.44f}, kPoliceBlue, {0, 0.75f, 0});
    Box("Cabin", t, {1.7f, 0.6f, 2.2f}, palette::glass, {0, 1.35f, -0.2f});
    Box("Roof", t, {1.72f, 0.08f, 1.9f}, palette::marking, {0, 1.67f, -0.2f});
    Box("LightRed", t, {0.5f, 0.16f, 0.3f}, palette::lampRed, {-0.3f, 1.8f, -0.2f});
    Box("LightBlue", t, {0.5f, 0.16f, 0.3f}, palette::accent, {0.3f, 1.8f, -0.2f});
    // The wheels are turned about Z so their axles run across the car, and their centre height
    // equals their radius, 0.36, so they touch the ground.
    for (float z : {-1.4f, 1.4f})
        for (float x : {-0.9f, 0.9f})
            SolidShared("Wheel", Mesh::Cylinder(0.36f, 0.26f, 12), Mat(palette::tyre), {x, 0.36f, z}, t, {0, 0, 90});
    return car;
}

// A small cabin with a window on the road side (-X) and a flat roof.
GameObject* Booth(const std::string& name, Transform* parent, Vector3 pos, Color roof, Vector3 size = {1.6f, 2.4f, 2.2f}) {
    GameObject* b = Empty(name, parent, pos);
    Transform* t = T(b);
    Box("Walls", t, size, palette::wall, {0, size.y * 0.5f, 0});
    // Sized from the walls, so it follows any booth size, and pushed just outside the -X wall so
    // it is not buried in it.
    Box("Window", t, {0.06f, size.y * 0.35f, size.z * 0.6f}, palette::glass, {-size.x * 0.5f - 0.02f, size.y * 0.6f, 0});
    Box("Roof", t, {size.x + 0.4f, 0.2f, size.z + 0.4f}, roof, {0, size.y + 0.1f, 0});
    return b;
}

// A walker for the crossing scenes: a kinematic body tagged "Kid" so end zones see it. Its box
// is solid (zones do not pair with other triggers); it only walks while the bus is frozen.
void MakeWalkerBody(GameObject* g, Vector3 size) {
    g->tag = "Kid";
    auto* rb = g->AddComponent<Rigidbody>();
    // Gravity off and kinematic: the body goes where its transform is moved and is not pushed or
    // dropped by physics.
    rb->useGravity = false;
    rb->SetKinematic(true);
    // The origin of a walker is at its feet, so the box is raised by half its height to cover the
    // body from the ground up.
    g->AddComponent<BoxCollider>(Vector3(0, size.y * 0.5f, 0), size);
}

// A route of points "P0".. under a group, from `from` to `to` in `count` steps.
GameObject* Route(const std::string& name, Transform* parent, Vector3 from, Vector3 to, int count) {
    GameObject* r = Empty(name, parent);
    for (int i = 0; i < count; ++i) {
        // Both ends are included: three steps give 0, 0.5 and 1. A count of one would divide by
        // zero, so its single point is placed at `to`. A count of zero leaves an empty group.
        float f = count > 1 ? float(i) / float(count - 1) : 1.0f;
        Empty("P" + std::to_string(i), T(r), from + (to - from) * f);
    }
    return r;
}

// A hidden camera framing a crossing from behind the stopped bus.
GameObject* SceneCamera(Transform* parent, Vector3 eye, Vector3 target) {
    GameObject* cam = Empty("cam", parent, eye);
    // Eye and target are both in the parent's space, so this is a local rotation and the
    // crossing's own yaw is added by the parent. The two points must differ, or there is no
    // direction to look along.
    cam->transform().localRotation = LookRotation(target - eye);
    cam->AddComponent<Camera>()->fieldOfView = 50.0f;
    // Inactive from the start, so it does not compete with the driving camera until a scene turns
    // it on.
    cam->SetActive(false);
    return cam;
}

// A cow or a camel facing +Z, feet at the origin; legs on pivots for the walk clip.
GameObject* Animal(const std::string& name, Transform* parent, Vector3 pos, float yaw, bool camel) {
    GameObject* a = Empty(name, parent, pos, {0, yaw, 0});
    Transform* t = T(a);
    Color body = camel ? kCamel : kCow;
    // Leg length sets the height of the body, neck, head and collider, so changing it here moves
    // the whole animal consistently.
    float legLen = camel ? 1.3f : 0.8f;
    float len = camel ? 1.9f : 1.9f;
    // The underside is at legLen - 0.025, so the body overlaps the tops of the legs slightly and
    // no gap shows as they swing.
    Box("Body", t, {0.85f, 0.85f, len}, body, {0, legLen + 0.4f, 0});
    if (camel) {
        Box("Hump", t, {0.6f, 0.5f, 0.8f}, body, {0, legLen + 1.0f, -0.1f});
        // The 25 degree pitch leans the top of the neck forwards, towards the head at +Z.
        Box("Neck", t, {0.3f, 1.0f, 0.3f}, body, {0, legLen + 0.9f, len * 0.5f + 0.1f}, {25, 0, 0});
        Box("Head", t, {0.32f, 0.32f, 0.6f}, body, {0, legLen + 1.45f, len * 0.5f + 0.45f});
    } else {
        Box("Patch", t, {0.87f, 0.5f, 0.6f}, kCowPatch, {0, legLen + 0.5f, -0.3f});
        Box("Head", t, {0.5f, 0.5f, 0.6f}, body, {0, legLen + 0.7f, len * 0.5f + 0.25f});
        Box("Muzzle", t, {0.4f, 0.25f, 0.2f}, Color::FromHex(0xe8a0a0), {0, legLen + 0.55f, len * 0.5f + 0.6f});
        for (float x : {-0.2f, 0.2f}) Box("Horn", t, {0.08f, 0.22f, 0.08f}, palette::kerb, {x, legLen + 1.05f, len * 0.5f + 0.2f});
    }
    for (auto [n, x, z] : {std::tuple{"LegFL", -0.28f, 0.7f}, std::tuple{"LegFR", 0.28f, 0.7f},
                           std::tuple{"LegBL", -0.28f, -0.7f}, std::tuple{"LegBR", 0.28f, -0.7f}}) {
        // The pivot sits at hip height and the leg hangs half its length below it, so rotating the
        // pivot swings the foot while the hip stays put.
        GameObject* pivot = Empty(n, t, {x, legLen, z});
        Box("Leg", T(pivot), {0.18f, legLen, 0.18f}, body, {0, -legLen * 0.5f, 0});
    }
    MakeWalkerBody(a, {1.0f, legLen + 1.0f, len + 0.4f});
    auto* anim = a->AddComponent<Animation>();
    // Diagonal legs share a sign and swing together, front left with back right, against the other
    // pair. The names must match the pivots created above.
    anim->AddClip(road::WalkClip(a, {{"LegFL", 1}, {"LegBR", 1}, {"LegFR", -1}, {"LegBL", -1}}, 22.0f, 1.0f));
    anim->clip = "walk";
    return a;
}

// The bus stop, optionally without the courtesy pick-up zone (activity stations have their own).
GameObject* BuildBusStop(const char* name, Transform* parent, const Placement& at, bool pickUp) {
    GameObject* root = Root(name, parent, at);
    Transform* t = T(root);
    float side = at.roadHalfWidth;
    // The pavement is 4.4 wide and shares this centre, so it starts exactly at the road edge: with
    // a half width of 4 it covers x 4 to 8.4.
    float sx = side + 2.2f;  // shelter centre, on the pavement
    Box("Pavement", t, {4.4f, 0.15f, 10.0f}, palette::pavement, {side + 2.2f, 0.075f, 0});
    Box("Kerb", t, {0.3f, 0.18f, 10.0f}, palette::kerb, {side + 0.15f, 0.09f, 0});

    // Raised to the top of the 0.15 pavement, so heights inside the shelter are measured from the
    // surface people stand on.
    GameObject* shelter = Empty("Shelter", t, {sx, 0.15f, 0});
    Transform* sh = T(shelter);
    auto glassMat = Material::Create(Color{0.62f, 0.82f, 0.92f, 0.45f}, Material::Shader::Transparent);
    SolidShared("BackGlass", Mesh::Box({0.06f, 2.1f, 4.0f}), glassMat, {1.0f, 1.25f, 0}, sh);
    for (float z : {-2.05f, 2.05f}) {
        SolidShared("SideGlass", Mesh::Box({1.8f, 2.1f, 0.06f}), glassMat, {0.1f, 1.25f, z}, sh);
        for (float x : {-0.8f, 1.0f}) Box("Pillar", sh, {0.12f, 2.5f, 0.12f}, palette::metal, {x, 1.25f, z});
    }
    Box("Roof", sh, {2.4f, 0.16f, 4.6f}, palette::accent, {0.1f, 2.55f, 0});
    Box("RoofEdge", sh, {2.44f, 0.1f, 4.64f}, palette::marking, {0.1f, 2.43f, 0});

    GameObject* bench = Empty("Bench", sh, {0.55f, 0, 0});
    Box("Seat", T(bench), {0.5f, 0.08f, 3.0f}, palette::trunk, {0, 0.45f, 0});
    Box("Back", T(bench), {0.08f, 0.4f, 3.0f}, palette::trunk, {0.25f, 0.7f, 0});
    for (float z : {-1.3f, 1.3f}) Box("Leg", T(bench), {0.4f, 0.45f, 0.08f}, palette::metal, {0, 0.22f, z});

    GameObject* sign = Empty("SignPost", t, {side + 0.6f, 0.15f, -3.6f});
    Post(T(sign), {0, 0, 0}, 2.8f);
    // Unlit, so the icon reads the same from both directions whatever the sun angle. The front and
    // back quads share this one material.
    auto icon = Material::Create(Color::white(), Material::Shader::Unlit);
    icon->mainTexture = road::BusIconTexture();
    Box("Board", T(sign), {0.7f, 0.7f, 0.06f}, Color::FromHex(0x1e5fb4), {0, 2.75f, 0.04f});
    // The board fills z 0.01 to 0.07, so this quad at 0 and the one behind at 0.08 each sit 1 cm
    // clear of a face.
    SolidShared("Icon", road::QuadMesh(0.66f, 0.66f), icon, {0, 2.75f, -0.0f}, T(sign));
    // The same from the other side, for drivers coming the other way.
    SolidShared("IconBack", road::QuadMesh(0.66f, 0.66f), icon, {0, 2.75f, 0.08f}, T(sign), {0, 180, 0});

    // In front of the shelter, so passengers walking to the bus pass clear of its glass.
    GameObject* people = Empty("Passengers", t, {sx - 1.3f, 0.15f, 0});
    // Two staggered columns 0.5 apart, with z running from -1.5 to 1.5 in steps of 1. The yaw of
    // -90 turns the +Z facing of a spot to -X, towards the road.
    for (int i = 0; i < 4; ++i)
        Empty("Spot" + std::to_string(i), T(people), {(i % 2) * 0.5f - 0.2f, 0, -1.5f + i * 1.0f}, {0, -90, 0});

    float laneX = side - 1.8f;  // the right-hand lane beside the kerb
    // Built even without the pick-up zone, so an activity station shows the same ring where the
    // bus should halt.
    MarkerRing("particle", t, {laneX, 0, 0}, 2.2f, palette::gold);
    if (pickUp) {
        GameObject* area = Empty("PickUpArea", t, {laneX, 0, 0});
        // Centred 2 above the ground and 4 tall, so the zone starts at road level. Other zones
        // here use the same pair of numbers.
        GameObject* zone = Zone("CityBusStopPickUp", T(area), {0, 2, 0}, {3.6f, 4, 12});
        // Cancels the zone's height of 2, leaving the point on the road in the middle of the
        // stopping place.
        Empty("resetPos", T(zone), {0, -2, 0});
    }
    return root;
}

void Zebra(Transform* parent, float side, float z, float depth) {
    GameObject* zebra = Empty("Zebra", parent, {0, 0.075f, z});  // painted on the road surface (5 cm up)
    // One stripe per metre, 0.5 painted and 0.5 bare, rounded down. A half width of 4 gives 8
    // stripes centred from -3.5 to 3.5; a fractional width leaves the rest bare at the +X edge.
    int stripes = int(side * 2.0f / 1.0f);
    for (int i = 0; i < stripes; ++i)
        Box("Stripe", T(zebra), {0.5f, 0.02f, depth}, palette::marking, {-side + 0.5f + i * 1.0f, 0, 0});
}

}  // namespace

GameObject* MakeTrafficLight(Transform* parent, const Placement& at) {
    GameObject* root = Root("TrafficLight", parent, at);
    Transform* t = T(root);
    float side = at.roadHalfWidth;
    // The pole stands 0.8 beyond the road edge, while the head hangs over the middle of the right
    // half of the road.
    float poleX = side + 0.8f;
    SolidShared("Pole", Mesh::Cylinder(0.14f, 6.2f, 12), Mat(kPoleGrey), {poleX, 3.1f, 0}, t);
    // The arm runs from the head to the pole. With a half width of 4 the pole is at 4.8 and the
    // length is 2.8, so the arm centred at 3.4 spans x 2 to 4.8.
    float armLen = poleX - side * 0.5f;
    Box("Arm", t, {armLen, 0.16f, 0.16f}, kPoleGrey, {poleX - armLen * 0.5f, 6.0f, 0});
    GameObject* head = Empty("Head", t, {side * 0.5f, 5.0f, 0});
    Box("Housing", T(head), {0.7f, 1.9f, 0.5f}, kHousing, {0, 0, 0});
    Box("Backplate", T(head), {0.95f, 2.15f, 0.05f}, palette::markingYellow, {0, 0, 0.27f});
    // Red and yellow start inactive, so a light that is given no cycle simply stays green. The
    // three names are what AddLightCycle searches for.
    Lamp("Red", T(head), 0.6f, palette::lampRed)->SetActive(false);
    Lamp("Yellow", T(head), 0.0f, palette::lampYellow)->SetActive(false);
    Lamp("Green", T(head), -0.6f, palette::lampGreen);
    Box("StopLine", t, {side, 0.02f, 0.45f}, palette::marking, {side * 0.5f, 0.02f, -2.0f});
    // Covers the right half of the road from z -12 up to the centre of the stop line at -2, so a
    // bus is inside it while approaching and waiting.
    Zone("SignalZone", t, {side * 0.5f, 2, -7.0f}, {side, 4, 10});
    return root;
}

// Turns the phase times into a looping clip of timed events that switch the lamps. onPhase may be
// empty; otherwise it gets the lit lamp, 0 red, 1 yellow or 2 green, and the seconds that phase
// still has to run. The clip is installed on the light and also returned.
AnimationClipRef AddLightCycle(GameObject* light, const LightTimes& times,
                               std::function<void(int lit, float secondsLeft)> onPhase) {
    GameObject* red = road::FindDeep(light, "Red");
    GameObject* yellow = road::FindDeep(light, "Yellow");
    GameObject* green = road::FindDeep(light, "Green");
    // The callback is stored in the clip and can run long after this function returns, so it holds
    // Ref handles and checks each lamp for null before use.
    auto show = [r = Ref<GameObject>(red), y = Ref<GameObject>(yellow), g = Ref<GameObject>(green),
                 onPhase](int lit, float left) {
        GameObject* lamps[3] = {r.get(), y.get(), g.get()};
        // Setting the three lamps together keeps exactly one lit, whichever was lit before.
        for (int i = 0; i < 3; ++i)
            if (lamps[i]) lamps[i]->SetActive(i == lit);
        if (onPhase) onPhase(lit, left);
    };
    const float total = times.green + times.yellow + times.red;
    struct Phase {
        int lit;
        float start, length;
    };
    // Phases lie end to end from zero. With green 10, yellow 3 and red 12 they start at 0, 10 and
    // 13 in a cycle of 25. The first number indexes the red, yellow, green array in `show`.
    const Phase phases[3] = {{2, 0.0f, times.green}, {1, times.green, times.yellow}, {0, times.green + times.yellow, times.red}};
    // The clip starts `offset` into the cycle: it opens with the phase running there.
    float o = total > 0 ? std::fmod(std::fmod(times.offset, total) + total, total) : 0.0f;
    // The offset was wrapped into the cycle with two fmod calls because one keeps a negative sign:
    // -5 in a cycle of 25 becomes -5, then 20. A total of zero skips the division and uses 0.
    auto clip = std::make_shared<AnimationClip>("Cycle", total, true);
    for (const Phase& p : phases) {
        // Shows the phase already running when the clip opens, with its remaining time. At offset
        // 20 that is red, which ends at 25, so 5 seconds are reported. This event also fires on
        // each loop, where it agrees with the red begun earlier.
        if (o >= p.start && o < p.start + p.length) clip->AddEvent(0.0f, [show, p, o] { show(p.lit, p.start + p.length - o); });
        // Moves each start into clip time. At offset 20, green comes at 5, yellow at 15 and red at
        // 18.
        float at = std::fmod(p.start - o + total, total);
        // A phase starting exactly at the offset gives zero here and was handled by the opening
        // event, so it is not shown twice. If the total is zero, neither test passes and the clip
        // has no events.
        if (at > 0.0f) clip->AddEvent(at, [show, p] { show(p.lit, p.length); });
    }
    // The last event comes before the cycle is over, at 18 of 25 in the example, so the length
    // must come from the total for that phase to run its full time.
    clip->length = total;
    // An Animation already on the light is reused, so its other clips are kept.
    auto* anim = light->GetComponent<Animation>();
    if (!anim) anim = light->AddComponent<Animation>();
    anim->AddClip(clip);
    anim->clip = "Cycle";
    anim->playAutomatically = true;
    return clip;
}

GameObject* MakeSpeedLimitZone(Transform* parent, const Placement& at, int limit) {
    GameObject* root = Root("SpeedLimit", parent, at);
    Transform* t = T(root);
    float side = at.roadHalfWidth;
    GameObject* sign = Empty("SpeedLimitSign", t, {side + 1.0f, 0, 0});
    // Set back by 0.1 so the post's front just meets the back of the rim and does not cut through
    // the face.
    Post(T(sign), {0, 0, 0.1f}, 2.6f);
    // The face is stacked towards the driver at -Z: the rim's front is at -0.03, the white disc's
    // at about -0.045 and the number at -0.06. Keep that order when changing a thickness, or one
    // layer hides the next.
    SolidShared("Rim", Mesh::Cylinder(0.62f, 0.06f, 24), Mat(palette::bad), {0, 2.9f, 0}, T(sign), {90, 0, 0});
    // Unlit like the number's board, so the two read as one white face.
    SolidShared("Disc", Mesh::Cylinder(0.48f, 0.07f, 24), Glow(palette::marking), {0, 2.9f, -0.01f}, T(sign), {90, 0, 0});
    road::TextBoard("Number", T(sign), std::to_string(limit), 0.6f, palette::marking, palette::textDark,
                    {0, 2.9f, -0.06f}, Vector3(0.0f), 0.8f, false);
    // Spans both directions of the road and 3 either side of the sign. Zone names are plain
    // strings, so code that looks one up has to match this spelling exactly.
    Zone("StartCheckingSppedLimit", t, {0, 2, 0}, {side * 2.0f, 4, 6});
    return root;
}

GameObject* MakeCheckpost(Transform* parent, const Placement& at) {
    GameObject* root = Root("Checkpost", parent, at);
    Transform* t = T(root);
    float side = at.roadHalfWidth;
    // Placed beyond the road edge with its window side, -X, towards the traffic.
    Booth("Booth", t, {side + 2.0f, 0, 1.5f}, kPoliceBlue);
    road::TextBoard("PoliceBoard", t, "POLICE", 0.5f, kPoliceBlue, palette::marking, {side + 2.0f, 3.2f, 0.35f});
    PoliceCar(t, {side + 3.2f, 0, 9.0f}, -10.0f);
    road::Figure("Police", t, {side + 0.9f, 0, -1.0f}, -90.0f, 1.8f, kPoliceBlue, palette::textDark, kSkin);
    GameObject* closing = Empty("ClosingBarrier", t);
    // The length covers the road's full width apart from a small gap at the far edge: a half width
    // of 4 gives an arm of 7.6 for a road of 8.
    road::BarrierArm("Barrier", T(closing), {side + 0.3f, 1.0f, 0}, side * 2.0f - 0.4f);
    // Runs from z -9 to the barrier at 0, so a bus is inside it before it reaches the arm.
    Zone("OverspeedingFine", t, {0, 2, -4.5f}, {side * 2.0f, 4, 9});
    // Cones funnelling the lane towards the post.
    for (int i = 0; i < 4; ++i)
        SolidShared("Cone", Mesh::Cylinder(0.18f, 0.6f, 8), Mat(palette::busStripe), {side - 0.4f, 0.3f, -16.0f + i * 3.0f}, t);
    return root;
}

GameObject* MakeFuelStation(Transform* parent, const Placement& at) {
    GameObject* root = Root("FuelStation", parent, at);
    Transform* t = T(root);
    float side = at.roadHalfWidth;
    float lane = side + 5.0f;  // the pump lane beside the road
    // Starts at the road edge and reaches 16 outwards, so the pump lane, island and shop all stand
    // on it.
    Box("Forecourt", t, {16.0f, 0.06f, 30.0f}, palette::asphalt, {side + 8.0f, 0.03f, 0});
    Box("Island", t, {1.4f, 0.2f, 10.0f}, palette::kerb, {lane + 2.4f, 0.1f, 0});
    GameObject* canopy = Empty("Canopy", t, {lane + 1.2f, 0, 0});
    Box("Roof", T(canopy), {8.0f, 0.5f, 14.0f}, palette::marking, {0, 5.4f, 0});
    Box("Fascia", T(canopy), {8.1f, 0.3f, 14.1f}, palette::busStripe, {0, 5.2f, 0});
    for (float x : {-3.5f, 3.5f})
        for (float z : {-6.0f, 6.0f}) Box("Pillar", T(canopy), {0.35f, 5.2f, 0.35f}, palette::metal, {x, 2.6f, z});
    for (int i = 0; i < 2; ++i) {
        // The pumps stand on top of the 0.2 high island, 2.5 either side of its middle, with their
        // hoses on the lane side.
        GameObject* pump = Empty("Pump" + std::to_string(i), t, {lane + 2.4f, 0.2f, i ? 2.5f : -2.5f});
        Box("Body", T(pump), {0.7f, 1.7f, 0.9f}, palette::busStripe, {0, 0.85f, 0});
        Box("Screen", T(pump), {0.72f, 0.35f, 0.6f}, palette::glass, {0, 1.35f, 0});
        Box("Hose", T(pump), {0.1f, 0.8f, 0.1f}, palette::tyre, {-0.4f, 0.9f, 0.2f});
    }
    // Placed at z -19, ahead of the forecourt that begins at -15, so approaching drivers pass it
    // before the entrance.
    GameObject* price = Empty("PriceSign", t, {side + 0.9f, 0, -19.0f});
    Box("Pylon", T(price), {0.3f, 4.0f, 0.3f}, palette::metal, {0, 2.0f, 0});
    road::TextBoard("Name", T(price), "FUEL", 0.8f, palette::busStripe, palette::marking, {0, 4.6f, -0.2f});
    road::TextBoard("Price", T(price), "4 / L", 0.6f, palette::textDark, palette::gold, {0, 3.7f, -0.2f});
    GameObject* shop = Empty("Shop", t, {side + 13.5f, 0, 4.0f});
    Box("Walls", T(shop), {4.0f, 3.2f, 8.0f}, palette::wall, {0, 1.6f, 0});
    Box("Roof", T(shop), {4.4f, 0.3f, 8.4f}, palette::roof, {0, 3.35f, 0});
    Box("Glass", T(shop), {0.06f, 1.6f, 5.0f}, palette::glass, {-2.02f, 1.4f, 0});
    Zone("ActiveFuelStation", t, {lane, 2, 0}, {4.5f, 4, 12});
    // Floats above the canopy roof, whose top is at 5.65; its beam hangs down to 0.6 above the
    // lane to mark the stopping place.
    GameObject* icon = Empty("FuelStationIcon", t, {lane, 7.2f, 0});
    Box("Pin", T(icon), {0.9f, 0.9f, 0.9f}, palette::gold, {0, 0, 0}, {45, 0, 45});
    // Replaces the renderer's material slot instead of editing the material, so other boxes using
    // that colour are unaffected. It runs while the pin is the icon's sole child, so the search
    // finds the pin and not the beam.
    icon->GetComponentInChildren<MeshRenderer>()->materials[0] = Glow(palette::gold);
    SolidShared("Beam", Mesh::Cylinder(0.08f, 6.0f, 6), Glow(palette::gold), {0, -3.6f, 0}, T(icon));
    return root;
}

GameObject* MakeTollPlaza(Transform* parent, const Placement& at, int lanes) {
    // Requests outside 2 to 4 lanes are brought to the nearest limit: 1 becomes 2 and 6 becomes 4.
    lanes = std::clamp(lanes, 2, 4);
    GameObject* root = Root("TollPlaza", parent, at);
    Transform* t = T(root);
    float side = at.roadHalfWidth;
    // Booth lanes need room for a bus beside each island, so a plaza may be wider than the road.
    float width = std::max(side * 2.0f, float(lanes) * 4.6f), w = width / float(lanes);
    // With a half width of 4 and three lanes, the width is the larger of 8 and 13.8. Each lane is
    // then 4.6 wide, the left edge is at -6.9 and the lane centres are -4.6, 0 and 4.6.
    float left = -width * 0.5f;
    GameObject* canopy = Empty("Canopy", t);
    Box("Roof", T(canopy), {width + 3.0f, 0.6f, 9.0f}, palette::marking, {0, 6.3f, 0});
    Box("Fascia", T(canopy), {width + 3.1f, 0.5f, 0.2f}, palette::accent, {0, 6.2f, -4.55f});
    road::TextBoard("Title", T(canopy), "TOLL PLAZA", 0.5f, palette::accent, palette::marking, {0, 6.2f, -4.7f});
    for (float x : {left - 1.2f, -left + 1.2f}) Box("Pillar", T(canopy), {0.6f, 6.0f, 0.6f}, palette::metal, {x, 3.0f, 0});
    Box("Apron", t, {width + 2.0f, 0.03f, 30.0f}, palette::asphalt, {0, 0.015f, 0});
    for (int i = 0; i < lanes; ++i) {
        float cx = left + (i + 0.5f) * w;
        GameObject* lane = Empty("Lane" + std::to_string(i), t, {cx, 0, 0});
        Transform* l = T(lane);
        // Island and booth on the right of the lane.
        Box("Island", l, {1.2f, 0.2f, 7.0f}, palette::markingYellow, {w * 0.5f, 0.1f, 0});
        Booth("Booth", l, {w * 0.5f, 0.2f, 1.2f}, palette::accent, {1.0f, 2.3f, 1.8f});
        // The pivot is 0.1 clear of the island, whose half width is 0.6. Taking 1.5 off the lane
        // width keeps the arm short of the neighbouring island.
        road::BarrierArm("Barrier", l, {w * 0.5f - 0.7f, 1.0f, -1.0f}, w - 1.5f);
        // Reaches from z -6 to 2, so the zone takes in the approach as well as the barrier at -1.
        Zone("ToolPlaza", l, {-0.3f, 2, -2.0f}, {w - 1.2f, 4, 8});
        // Chevrons at z -9, -8 and -7 lead into the lane just before its toll zone begins.
        GameObject* marks = Empty("particles", l, {-0.1f, 0, -9.0f});
        for (int k = 0; k < 3; ++k)
            SolidShared("Chevron", Mesh::Box({0.9f, 0.03f, 0.35f}), Glow(palette::good), {0, 0.04f, k * 1.0f}, T(marks),
                        {0, 0, 0});
    }
    return root;
}

GameObject* MakeCityBooth(Transform* parent, const Placement& at) {
    GameObject* root = Root("CityBooth", parent, at);
    Transform* t = T(root);
    float side = at.roadHalfWidth;
    Booth("Booth", t, {side + 1.4f, 0, 1.6f}, palette::accent);
    // Half the length used at the checkpost, so this arm closes the right half of the road and
    // leaves the oncoming side open.
    road::BarrierArm("Barrier", t, {side + 0.3f, 1.0f, 0}, side - 0.4f);
    GameObject* zone = Zone("CityToolBoth", t, {side * 0.5f, 2, -3.0f}, {side, 4, 8});
    // The zone's centre is 2 above the road, so -1.97 puts the parking marks 3 cm over the
    // surface.
    GameObject* park = Empty("parkingPoint", T(zone), {0, -1.97f, 0});
    for (float x : {-1.6f, 1.6f}) Box("Line", T(park), {0.15f, 0.02f, 6.0f}, palette::markingYellow, {x, 0, 0});
    // The width is the 3.2 between the side lines plus one line width, 0.15, so the bar closes the
    // box flush with their outer edges.
    Box("Stop", T(park), {3.35f, 0.02f, 0.3f}, palette::markingYellow, {0, 0, 3.0f});
    // The parking box stays hidden until it is switched on; the arrow below is visible from the
    // start.
    park->SetActive(false);
    GameObject* sprite = Empty("sprite", T(zone), {0, 1.5f, -8.0f});
    Box("Arrow", T(sprite), {0.7f, 0.7f, 0.12f}, palette::good, {0, 0, 0}, {0, 0, 45});
    // Gives this arrow its own glow by swapping the slot, leaving the shared box colour alone.
    sprite->GetComponentInChildren<MeshRenderer>()->materials[0] = Glow(palette::good);
    return root;
}

GameObject* MakeActivityArea(Transform* parent, const Placement& at) {
    GameObject* root = Root("ActivityStation", parent, at);
    Transform* t = T(root);
    float side = at.roadHalfWidth;
    const float bay = 3.8f;
    Box("Bay", t, {bay, 0.04f, 30.0f}, palette::asphalt, {side + bay * 0.5f, 0.02f, 0});
    Box("BayLine", t, {0.15f, 0.03f, 22.0f}, palette::markingYellow, {side + 0.1f, 0.03f, 0});
    // The copy is made relative to this root, which already carries the position and yaw; passing
    // them on unchanged would apply them twice.
    Placement stop = at;
    stop.position = Vector3(0.0f);
    stop.yaw = 0;
    // Telling the stop that the road is wider pushes its pavement outside the bay. With a half
    // width of 4 it builds from 7.8, and its marker lands at x 6, close to the bay's centre at
    // 5.9.
    stop.roadHalfWidth = side + bay;
    BuildBusStop("BusStation", t, stop, false);
    // Covers the bay itself and stands in for the pick-up zone that the stop was told to leave
    // out.
    Zone("CarrerModeActivity", t, {side + bay * 0.5f, 2, 0}, {bay, 4, 14});
    return root;
}

GameObject* MakeActivityAreaZone(Transform* parent, const Placement& at) {
    // The zone itself is the root here, so the lift of 2 goes into the parent's space. Yaw turns
    // about the vertical, so the order of lift and turn makes no difference.
    GameObject* root = Zone("ActivityArea", parent, at.position + Vector3(0, 2, 0), {at.roadHalfWidth * 2.0f, 4, 10});
    root->transform().localRotation = Euler(0, at.yaw, 0);
    return root;
}

GameObject* MakeBusStop(Transform* parent, const Placement& at) { return BuildBusStop("BusStop", parent, at, true); }

GameObject* MakeStationTerminal(Transform* parent, const Placement& at, const std::string& displayName) {
    // The root is named after the station, with the same text that its two boards show.
    GameObject* root = Empty(displayName, parent, at.position, {0, at.yaw, 0});
    Transform* t = T(root);
    float side = at.roadHalfWidth;
    const float bayW = 4.6f;
    float x0 = side + 1.0f;  // the near edge of the bays
    for (int i = 0; i < 3; ++i) {
        // With a half width of 4 the bays begin at x 5 and their centres are 7.3, 11.9 and 16.5.
        float cx = x0 + bayW * (i + 0.5f);
        GameObject* b = Empty("Bay" + std::to_string(i), t, {cx, 0, 0});
        Box("Line", T(b), {0.15f, 0.03f, 18.0f}, palette::marking, {bayW * 0.5f, 0.04f, 0});
        // The platform lies on the bay's right boundary, over the painted line, so buses in
        // neighbouring bays stand on either side of it.
        Box("Platform", T(b), {0.9f, 0.2f, 16.0f}, palette::pavement, {bayW * 0.5f + 0.0f, 0.1f, 0});
    }
    // Canopy over the bays.
    GameObject* canopy = Empty("Canopy", t, {x0 + bayW * 1.5f, 0, 0});
    Box("Roof", T(canopy), {bayW * 3.0f + 1.0f, 0.4f, 22.0f}, palette::marking, {0, 5.6f, 0});
    Box("Fascia", T(canopy), {bayW * 3.0f + 1.1f, 0.35f, 22.1f}, palette::busStripe, {0, 5.35f, 0});
    // Three bays have four boundaries, hence the inclusive limit. The pillars stand on those
    // boundaries, out of the way of buses in the bays.
    for (int i = 0; i <= 3; ++i)
        for (float z : {-9.0f, 9.0f})
            Box("Pillar", T(canopy), {0.3f, 5.4f, 0.3f}, palette::metal, {-bayW * 1.5f + i * bayW, 2.7f, z});
    // The building behind the bays; its name faces the road.
    float bx = x0 + bayW * 3.0f + 6.0f;
    // Stretches from the road edge to the building's centre, so its far edge is hidden beneath the
    // walls and no ground shows between.
    Box("Apron", t, {bx - side, 0.05f, 40.0f}, palette::asphalt, {(bx + side) * 0.5f, 0.025f, 0});
    GameObject* building = Empty("Building", t, {bx, 0, 0});
    Box("Walls", T(building), {10.0f, 7.0f, 32.0f}, palette::wall, {0, 3.5f, 0});
    Box("Roof", T(building), {10.6f, 0.5f, 32.6f}, palette::roof, {0, 7.25f, 0});
    Box("Glass", T(building), {0.08f, 2.4f, 24.0f}, palette::glass, {-5.02f, 1.6f, 0});
    Box("Doors", T(building), {0.1f, 2.6f, 3.0f}, palette::accent, {-5.04f, 1.3f, 0});
    // Boards face -Z by default, so a yaw of 90 turns this one to -X, towards the road.
    road::TextBoard("NameBoard", T(building), displayName, 1.8f, palette::busStripe, palette::marking,
                    {-5.2f, 5.95f, 0}, {0, 90, 0}, 28.0f);
    // A pylon by the road for drivers arriving.
    GameObject* pylon = Empty("Pylon", t, {side + 1.0f, 0, -22.0f});
    Box("Mast", T(pylon), {0.4f, 4.5f, 0.4f}, palette::metal, {0, 2.25f, 0});
    road::TextBoard("Name", T(pylon), displayName, 0.9f, palette::busStripe, palette::marking, {-1.2f, 4.8f, -0.3f},
                    Vector3(0.0f), 6.0f);
    // Departures are marked in the first bay, nearest the road, while the arrival zone below is in
    // the middle bay, so the two rings do not overlap.
    MarkerRing("StartMarker", t, {x0 + bayW * 0.5f, 0, 0}, 2.0f, palette::good);
    GameObject* arrival = Zone("Active", t, {x0 + bayW * 1.5f, 2, 0}, {bayW, 4, 14});
    // A child of the arrival zone, so it disappears with it; the -2 brings the ring back down to
    // the ground.
    MarkerRing("obj", T(arrival), {0, -2, 0}, 2.0f, palette::gold);
    return root;
}

GameObject* MakeAnimalCrossing(Transform* parent, const Placement& at) {
    GameObject* root = Root("AnimalCrossing", parent, at);
    Transform* t = T(root);
    float side = at.roadHalfWidth;
    // Three animals wait in a staggered line beside the road, facing across it, and the middle one
    // is the camel. With a half width of 4 they start at x 7, 10.5 and 14.
    for (int i = 0; i < 3; ++i) {
        float z = -3.0f + i * 3.0f;
        Vector3 start{side + 3.0f + i * 3.5f, 0, z};
        Animal("Animal" + std::to_string(i), t, start, -90.0f, i == 1);
        // Route numbers match animal numbers. With a half width of 4 the points are at x 5, -2.5
        // and -10, drifting 0.5 along the road in total.
        Route("Route" + std::to_string(i), t, {side + 1.0f, 0, z}, {-side - 6.0f, 0, z + 0.5f}, 3);
    }
    // The zone's own source plays the animals' call.
    Zone("AnimalCrossingCutScene", t, {side * 0.5f, 2, -20.0f}, {side, 4, 6})->AddComponent<AudioSource>();
    // Placed around the ends of the three routes, whose z values run from -2.5 to 3.5, inside the
    // zone's -4.5 to 5.5. The animals carry the "Kid" tag, so the zone name is shared with the
    // school crossing.
    Zone("KidsCutSceneEnd", t, {-side - 5.0f, 1.5f, 0.5f}, {4, 3, 10});
    // The eye is at z -26, behind the trigger that spans -23 to -17, so the stopped bus is in
    // front of the camera.
    SceneCamera(t, {side * 0.5f - 2.0f, 5.0f, -26.0f}, {0, 1.0f, 0});
    return root;
}

GameObject* MakeSchoolCrossing(Transform* parent, const Placement& at) {
    GameObject* root = Root("SchoolCrossing", parent, at);
    Transform* t = T(root);
    float side = at.roadHalfWidth;
    Zebra(t, side, 0, 3.0f);
    GameObject* sign = Empty("SchoolSign", t, {side + 1.0f, 0, -6.0f});
    Post(T(sign), {0, 0, 0.1f}, 2.5f);
    Box("Board", T(sign), {0.9f, 0.9f, 0.06f}, palette::markingYellow, {0, 2.8f, 0}, {0, 0, 45});
    road::Figure("Pictogram", T(sign), {0, 2.5f, -0.05f}, 0, 0.55f, palette::textDark, palette::textDark, palette::textDark);
    const Color shirts[4] = {palette::accent, palette::bad, palette::good, palette::gold};
    for (int i = 0; i < 4; ++i) {
        // The children form two columns of two: i % 2 picks the line across the road, z -1 or 0.2,
        // and i / 2 the distance from the kerb. Both lines fall within the 3 deep zebra.
        float z = -1.0f + (i % 2) * 1.2f;
        Vector3 start{side + 1.6f + (i / 2) * 0.9f, 0, z};
        GameObject* kid = road::Figure("Kid" + std::to_string(i), t, start, -90.0f, 1.15f, shirts[i], kPoliceBlue, kSkin);
        // Figures face +Z, so the negative z puts the bag on the back.
        Box("Bag", T(kid), {0.28f, 0.3f, 0.14f}, palette::busStripe, {0, 0.72f, -0.14f});
        MakeWalkerBody(kid, {0.5f, 1.2f, 0.5f});
        // A separate controller for each child, because the walk clip is built from that child's
        // own limbs.
        auto c = std::make_shared<AnimatorController>();
        c->AddState("Idle");
        // Each arm swings against the leg on its own side, so the left leg moves with the right
        // arm.
        c->AddState("Walk", road::WalkClip(kid, {{"LegL", 1}, {"LegR", -1}, {"ArmL", -1}, {"ArmR", 1}}, 28.0f, 0.6f));
        // One bool drives both directions: the child walks while "IsWalking" is true and returns
        // to the clipless idle state when it is false.
        c->AddBoolTransition("Idle", "Walk", "IsWalking", true);
        c->AddBoolTransition("Walk", "Idle", "IsWalking", false);
        kid->AddComponent<Animator>()->controller = c;
        Route("Route" + std::to_string(i), t, {side - 0.5f, 0, z}, {-side - 4.0f, 0, z}, 3);
    }
    Zone("SchoolCrossingCutScene", t, {side * 0.5f, 2, -12.0f}, {side, 4, 6});
    // Centred on the end of the four routes, so a child reaching its last point is inside the
    // zone.
    Zone("KidsCutSceneEnd", t, {-side - 4.0f, 1.5f, 0}, {3, 3, 8});
    SceneCamera(t, {side * 0.5f - 1.5f, 4.0f, -18.0f}, {0, 1.0f, 0});
    return root;
}

GameObject* MakeLevelCrossing(Transform* parent, const Placement& at) {
    GameObject* root = Root("LevelCrossing", parent, at);
    Transform* t = T(root);
    float side = at.roadHalfWidth;
    const float reach = 80.0f;  // rails run this far either side of the road
    GameObject* rails = Empty("Rails", t);
    Box("Ballast", T(rails), {reach * 2.0f, 0.08f, 3.4f}, palette::pavement, {0, 0.04f, 0});
    for (float z : {-0.75f, 0.75f}) Box("Rail", T(rails), {reach * 2.0f, 0.12f, 0.1f}, palette::metal, {0, 0.14f, z});
    // Eighty sleepers at 2 spacing fill the rails from end to end, with centres from -79 to 79. A
    // change of `reach` needs this count changed as well.
    for (int i = 0; i < 80; ++i) Box("Sleeper", T(rails), {0.35f, 0.06f, 2.6f}, palette::trunk, {-reach + i * 2.0f + 1.0f, 0.1f, 0});
    // Barriers before the rails on either side of the road, as the pair of sticks the train opens.
    auto stick = [&](const char* name, Vector3 pivot, float yaw, float length) {
        // The mount carries the position and yaw, so the arm can be built the same way for both
        // sides and still animate in its own space.
        GameObject* holder = Empty(std::string(name) + "Mount", t, pivot, {0, yaw, 0});
        GameObject* arm = road::BarrierArm(name, T(holder), {0, 1.0f, 0}, length);
        // The train opens them with a trigger; bools "Open" / "Close" also work.
        auto c = arm->GetComponent<Animator>()->controller;
        c->AddTriggerTransition("Closed", "Open", "Open").mirrorTime = true;
        c->AddTriggerTransition("Open", "Closed", "Close").mirrorTime = true;
        // A trigger leaves "Open" false: only a bool that was set true lowers it again.
        std::erase_if(c->transitions, [](const AnimatorTransition& tr) {
            // Picks out just the closing transitions whose first condition is the bool "Open".
            // With that bool still false after a trigger, they would lower the arm again at once.
            // The "Close" trigger transition added above does not match and stays.
            return tr.from == "Open" && tr.to == "Closed" && !tr.conditions.empty() &&
                   tr.conditions[0].kind == AnimatorCondition::Kind::Bool && tr.conditions[0].parameter == "Open";
        });
        return arm;
    };
    stick("trainStick1", {side + 0.3f, 0, -3.5f}, 0, side * 2.0f - 0.4f);
    // The second arm stands on the other side of both the road and the rails, turned 180 so that
    // it points back across the road.
    stick("trainStick2", {-side - 0.3f, 0, 3.5f}, 180, side * 2.0f - 0.4f);
    // Flashing lamps on a post beside each barrier, blinking in turn.
    GameObject* lights = Empty("Lights", t);
    // The far post is turned by 180, so its lamps and cross face drivers coming the other way.
    for (auto [x, z, yaw] : {std::tuple{side + 1.2f, -4.0f, 0.0f}, std::tuple{-side - 1.2f, 4.0f, 180.0f}}) {
        GameObject* post = Empty("LightPost", T(lights), {x, 0, z}, {0, yaw, 0});
        Post(T(post), {0, 0, 0}, 3.0f, 0.08f);
        // Two planks tilted 35 degrees in opposite directions form the cross; the 1 cm depth
        // difference stops them flickering where they overlap.
        Box("Crossbuck", T(post), {1.2f, 0.18f, 0.04f}, palette::marking, {0, 3.1f, -0.05f}, {0, 0, 35});
        Box("Crossbuck", T(post), {1.2f, 0.18f, 0.04f}, palette::marking, {0, 3.1f, -0.06f}, {0, 0, -35});
        Box("Bar", T(post), {1.0f, 0.12f, 0.1f}, kHousing, {0, 2.3f, -0.05f});
        for (float lx : {-0.4f, 0.4f}) {
            SolidShared("Off", Mesh::Cylinder(0.16f, 0.05f, 12), Mat(kLampOff), {lx, 2.3f, -0.12f}, T(post), {90, 0, 0});
            GameObject* lamp = SolidShared("Lamp", Mesh::Cylinder(0.16f, 0.06f, 12), Glow(palette::lampRed),
                                           {lx, 2.3f, -0.14f}, T(post), {90, 0, 0});
            auto clip = BlinkClip(lamp, 1.0f);
            if (lx > 0) {  // the second lamp lights while the first is dark
                clip = std::make_shared<AnimationClip>("Blink", 1.0f, true);
                // Dark for the first half second and lit for the second half, in a loop of one
                // second.
                clip->AddActive(lamp, {{0, false}, {0.5f, true}});
                // The last key is at 0.5, so the length has to be set to 1 for the lit half to
                // last its full time.
                clip->length = 1.0f;
            }
            lamp->AddComponent<Animator>()->controller = LoopController(clip);
        }
    }
    Empty("ringsSound", t, {side + 1.2f, 3.0f, -4.0f})->AddComponent<AudioSource>()->loop = true;
    // The train, waiting out of sight on the left, runs across to the right.
    Vector3 from{-reach + 20.0f, 0, 0}, to{reach - 20.0f + 60.0f, 0, 0};
    // Start and end are objects under the same parent as the train, so their local positions can
    // be used directly as its animation keys. A yaw of 90 turns the train's +Z to +X, its
    // direction of travel.
    GameObject* start = Empty("TrainStart", t, from, {0, 90, 0});
    GameObject* end = Empty("TrainEnd", t, to, {0, 90, 0});
    GameObject* train = Empty("train", t, from, {0, 90, 0});
    Transform* tr = T(train);
    // Built along its own +Z, the locomotive in front.
    GameObject* loco = Empty("Locomotive", tr);
    Box("Body", T(loco), {2.8f, 3.2f, 14.0f}, palette::busStripe, {0, 2.2f, 0});
    Box("Cab", T(loco), {2.9f, 1.2f, 3.0f}, palette::glass, {0, 3.1f, 5.0f});
    Box("Stripe", T(loco), {2.84f, 0.4f, 14.04f}, palette::markingYellow, {0, 1.4f, 0});
    Box("Roof", T(loco), {2.5f, 0.3f, 13.0f}, palette::metal, {0, 3.95f, 0});
    SolidShared("Headlamp", Mesh::Box({0.6f, 0.3f, 0.1f}), Glow(Color::FromHex(0xfff3c4)), {0, 2.6f, 7.02f}, T(loco));
    for (int i = 0; i < 3; ++i) {
        // Carriages are 14 long and placed 15 apart, which leaves a gap of 1 between them and
        // behind the locomotive.
        GameObject* car = Empty("Carriage" + std::to_string(i), tr, {0, 0, -15.0f * (i + 1)});
        Box("Body", T(car), {2.8f, 3.0f, 14.0f}, palette::accent, {0, 2.1f, 0});
        Box("Windows", T(car), {2.84f, 0.8f, 12.0f}, palette::glass, {0, 2.6f, 0});
        Box("Roof", T(car), {2.5f, 0.3f, 13.5f}, palette::metal, {0, 3.75f, 0});
    }
    // Covers the locomotive at 0 and the three carriages behind it, two bogies each. They hang on
    // the train itself, so the count must follow the number of vehicles.
    for (int i = 0; i < 4; ++i)
        for (float z : {-5.0f, 5.0f})
            Box("Bogie", tr, {2.2f, 0.6f, 2.0f}, palette::tyre, {0, 0.5f, -15.0f * i + z});
    Empty("TrainSound", tr, {0, 2, 0})->AddComponent<AudioSource>()->loop = true;
    auto run = std::make_shared<AnimationClip>("Run");
    // With `reach` at 80 the train goes from x -60 to 120, which is 180 in 9 seconds or 20 a
    // second.
    run->AddPosition(tr, {{0, start->transform().localPosition}, {9.0f, end->transform().localPosition}});
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Run", run);
    c->AddState("Passed");
    // When the run ends the controller moves to a state with no clip, so the train is left at the
    // far end and does not start over.
    c->AddExitTransition("Run", "Passed");
    auto* anim = train->AddComponent<Animator>();
    anim->controller = c;
    // Disabled so the train waits at its start; enabling the animator sets the run going.
    anim->SetEnabled(false);
    Zone("ActiveTrainArea", t, {side * 0.5f, 2, -45.0f}, {side, 4, 6});
    // A driver meets the other zone first, around z -45, and this one from -11 to -5, just before
    // the barrier at -3.5.
    Zone("TrainActivator", t, {side * 0.5f, 2, -8.0f}, {side, 4, 6});
    return root;
}

GameObject* MakeDirectionSign(Transform* parent, const Placement& at, const std::string& text) {
    GameObject* root = Root("DirectionSign", parent, at);
    Transform* t = T(root);
    float side = at.roadHalfWidth;
    // The posts stand 1.7 either side of x = side + 2.5, which is the board's centre, and slightly
    // behind it so they do not cover the text.
    for (float x : {side + 0.8f, side + 4.2f}) Post(t, {x, 0, 0.15f}, 4.6f, 0.1f);
    road::TextBoard("Board", t, text, 1.1f, kSignGreen, palette::marking, {side + 2.5f, 4.2f, 0}, Vector3(0.0f), 6.0f);
    // Spoken as the board comes into view.
    Zone("GiveDirection", t, {0, 2, -15.0f}, {side * 2.0f, 4, 6});
    return root;
}

GameObject* MakeAnnouncementZone(Transform* parent, const Placement& at) {
    // Four high and raised by 2 so it rests on the road, across the full width and 6 long. The yaw
    // is set afterwards because the Zone call takes none.
    GameObject* z = Zone("Annoucment", parent, at.position + Vector3(0, 2, 0), {at.roadHalfWidth * 2.0f, 4, 6});
    z->transform().localRotation = Euler(0, at.yaw, 0);
    return z;
}

GameObject* MakeTrafficDensityZone(Transform* parent, const Placement& at) {
    GameObject* z = Zone("DecreaseTraffic", parent, at.position + Vector3(0, 2, 0), {at.roadHalfWidth * 2.0f, 4, 6});
    z->transform().localRotation = Euler(0, at.yaw, 0);
    return z;
}

GameObject* MakeLeavesZone(Transform* parent, const Placement& at) {
    GameObject* z = Zone("ActivateLeaves", parent, at.position + Vector3(0, 2, 0), {at.roadHalfWidth * 2.0f, 4, 6});
    z->transform().localRotation = Euler(0, at.yaw, 0);
    // Falling leaves over the road ahead, in autumn colours.
    GameObject* leaves = Empty("Leaves", &z->transform(), {0, 10.0f, 25.0f}, {180, 0, 0});
    auto* ps = leaves->AddComponent<ParticleSystem>();
    ps->startColor = Color::FromHex(0xe8832a);
    ps->endColor = Color::FromHex(0xf2c94c, 0.0f);
    ps->startLifetime = 6.0f;
    ps->startSpeed = 1.0f;
    ps->startSize = 0.35f;
    ps->endSize = 0.3f;
    ps->gravityModifier = 0.03f;
    ps->emissionRate = 40.0f;
    ps->coneAngle = 80.0f;
    // At 40 leaves a second living 6 seconds, 240 are in the air at once, so this cap leaves room
    // to spare.
    ps->maxParticles = 400;
    ps->texture = Texture2D::White();
    // No leaves fall until this child is switched on; the zone itself stays active.
    leaves->SetActive(false);
    return z;
}

GameObject* MakeSceneSwitchZone(Transform* parent, const Placement& at) {
    GameObject* z = Zone("ActiveScene", parent, at.position + Vector3(0, 2, 0), {at.roadHalfWidth * 2.0f, 4, 6});
    z->transform().localRotation = Euler(0, at.yaw, 0);
    // The -2 undoes the zone's lift, so houses and trees below it are placed from road level.
    GameObject* scene = Empty("scene", &z->transform(), {0, -2, 0});
    // What the zone brings into view: a hamlet of houses and trees on both sides of the road ahead.
    static const Color walls[] = {Color::FromHex(0xf1e4c8), Color::FromHex(0xd9c2a0), Color::FromHex(0xe8d6b0)};
    static const Color roofs[] = {Color::FromHex(0xb5523b), Color::FromHex(0x8c4a32)};
    for (int i = 0; i < 6; ++i) {
        // Even houses go to the right and odd ones to the left, at three setbacks. With a half
        // width of 4 the x values are 20, -23, 26, -20, 23 and -26, and z runs from 40 to 150.
        float side = (i % 2 ? -1.0f : 1.0f) * (at.roadHalfWidth + 16.0f + float(i % 3) * 3.0f);
        GameObject* house = Empty("House" + std::to_string(i), T(scene), {side, 0, 40.0f + float(i) * 22.0f});
        Box("Walls", T(house), {7, 4.5f, 9}, walls[i % 3], {0, 2.25f, 0});
        // A pitched roof of two slabs meeting over the middle.
        Box("RoofLeft", T(house), {4.6f, 0.3f, 9.6f}, roofs[i % 2], {-1.88f, 5.82f, 0}, {0, 0, 35});
        // Half a slab, 2.3, tilted by 35 degrees covers 1.88 sideways and rises 1.32. The offset
        // of 1.88 therefore makes the slabs meet at x 0, near height 7.14, with their outer edges
        // at 4.5, the top of the walls. Width, angle and offsets must change together.
        Box("RoofRight", T(house), {4.6f, 0.3f, 9.6f}, roofs[i % 2], {1.88f, 5.82f, 0}, {0, 0, -35});
        Box("Gables", T(house), {5.4f, 1.6f, 9.0f}, walls[i % 3], {0, 5.3f, 0});
        for (int k = 0; k < 2; ++k) {
            // The sign follows the house's side of the road, so both trees stand behind it, away
            // from the traffic.
            GameObject* tree = Empty("Tree", T(house), {(side > 0 ? 1.0f : -1.0f) * 7.0f, 0, float(k) * 9.0f - 4.5f});
            Box("Trunk", T(tree), {0.4f, 2.4f, 0.4f}, Color::FromHex(0x6b4a2f), {0, 1.2f, 0});
            SolidShared("Crown", Mesh::Sphere(1.8f, 10), Mat(palette::grassDark), {0, 3.6f, 0}, T(tree));
        }
    }
    // The hamlet is built in full but stays inactive, so switching it on later is a single call on
    // the group.
    scene->SetActive(false);
    return z;
}

GameObject* MakeResetZone(Transform* parent, const Placement& at, float length) {
    // The length runs along the road and is centred on the placement, so half of it lies before
    // that point and half after.
    GameObject* z = Zone("ResetZone", parent, at.position + Vector3(0, 2, 0), {at.roadHalfWidth * 2.0f, 4, length});
    z->transform().localRotation = Euler(0, at.yaw, 0);
    return z;
}

GameObject* MakeAccidentWarning(Transform* parent, const Placement& at) {
    GameObject* root = Root("AccidentWarning", parent, at);
    Transform* t = T(root);
    float side = at.roadHalfWidth;
    GameObject* sign = Empty("WarningSign", t, {side + 1.0f, 0, 0});
    Post(T(sign), {0, 0, 0.1f}, 2.6f);
    // A triangle standing on its base: the three-sided cylinder turned on its axis, then faced to the road.
    GameObject* face = Empty("Face", T(sign), {0, 2.9f, 0}, {90, 0, 0});
    SolidShared("Plate", Mesh::Cylinder(0.8f, 0.06f, 3), Mat(palette::bad), {0, 0, 0}, T(face), {0, 90, 0});
    // The parent's 90 degree turn makes local -Y point to -Z, so the white plate's front is at
    // -0.055, ahead of the red one's -0.03. The mark and dot are placed further forward again.
    SolidShared("Inner", Mesh::Cylinder(0.6f, 0.07f, 3), Mat(palette::marking), {0, -0.02f, 0}, T(face), {0, 90, 0});
    Box("Mark", T(sign), {0.1f, 0.36f, 0.04f}, palette::textDark, {0, 3.0f, -0.06f});
    Box("Dot", T(sign), {0.1f, 0.1f, 0.04f}, palette::textDark, {0, 2.74f, -0.06f});
    for (int i = 0; i < 6; ++i) {
        // The cones step inwards by 0.6 and onwards by 3, closing off the lane gradually. With a
        // half width of 4 they go from x 3.5 at z 30 to x 0.5 at z 45.
        GameObject* cone = Empty("Cone" + std::to_string(i), t, {side - 0.5f - i * 0.6f, 0, 30.0f + i * 3.0f});
        SolidShared("Body", Mesh::Cylinder(0.2f, 0.7f, 8), Mat(palette::busStripe), {0, 0.35f, 0}, T(cone));
        Box("Band", T(cone), {0.32f, 0.1f, 0.32f}, palette::marking, {0, 0.45f, 0});
        Box("Foot", T(cone), {0.5f, 0.06f, 0.5f}, palette::busStripe, {0, 0.03f, 0});
    }
    // Spans z 5 to 11, so it is entered just past the sign and well before the first cone at 30.
    Zone("AccidentPopUp", t, {0, 2, 8.0f}, {side * 2.0f, 4, 6});
    return root;
}

}  // namespace busway::content
