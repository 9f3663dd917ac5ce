/*
 * Builds a crossing where two cows and a camel walk over the road, and wires the cutscene around
 * it. MakeAnimalCrossing creates the animals with their routes, a start zone before the crossing,
 * an end zone on the far side and a scene camera. Wire then adds the behaviour: walkers and camera
 * go to the start zone's component, and the same camera to the end zone's. Each animal plays a
 * looping walk clip on its own leg pivots.
 */
#include "content/props/AnimalCrossing.h"

#include <string>

#include "content/props/Props.h"
#include "content/wiring/Wiring.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/audio/Lossless.h"
#include "engine/audio/Synth.h"
#include "game/road/CrossingCutScenes.h"
#include "game/road/CrossingWalkers.h"

namespace busway::content {
using namespace engine;
using namespace props;

namespace {

namespace syn = engine::synth;

const Color kCow = Color::FromHex(0xf4f1ea);
const Color kCowPatch = Color::FromHex(0x2b2b2e);
const Color kCamel = Color::FromHex(0xc99a5b);

// A cow's low call, sliding down.
ClipRef AnimalCall() {
    static ClipRef clip = [] {
        syn::Tone t;
        t.wave = syn::Wave::Saw;
        t.frequency = 150.0f;
        t.endFrequency = 105.0f;
        t.duration = 1.2f;
        t.amplitude = 0.5f;
        t.env = {0.15f, 0.2f, 0.8f, 0.35f};
        t.vibratoHz = 5.0f;
        t.vibratoCents = 20.0f;
        syn::Signal s = syn::Render(t);
        syn::BandPass(s, 500.0f, 1.2f);
        // Comes after the filter, which changes the level.
        syn::Normalize(s, 0.8f);
        return engine::Compress(*syn::ToClip(std::move(s), "AnimalCall"));  // kept coded: seconds of floats otherwise
    }();
    return clip;
}

// A cow or a camel facing +Z, feet at the origin; legs on pivots for the walk clip.
GameObject* Animal(const std::string& name, Transform* parent, Vector3 pos, float yaw, bool camel) {
    GameObject* a = Empty(name, parent, pos, {0, yaw, 0});
    Transform* t = T(a);
    Color body = camel ? kCamel : kCow;
    // Leg length sets the height of every other part, so changing it moves the body, neck and head
    // along with the legs.
    float legLen = camel ? 1.3f : 0.8f;
    float len = camel ? 1.9f : 1.9f;
    Box("Body", t, {0.85f, 0.85f, len}, body, {0, legLen + 0.4f, 0});
    if (camel) {
        Box("Hump", t, {0.6f, 0.5f, 0.8f}, body, {0, legLen + 1.0f, -0.1f});
        Box("Neck", t, {0.3f, 1.0f, 0.3f}, body, {0, legLen + 0.9f, len * 0.5f + 0.1f}, {25, 0, 0});
        Box("Head", t, {0.32f, 0.32f, 0.6f}, body, {0, legLen + 1.45f, len * 0.5f + 0.45f});
    } else {
        // Slightly wider than the body, 0.87 against 0.85, so that it shows on both flanks.
        Box("Patch", t, {0.87f, 0.5f, 0.6f}, kCowPatch, {0, legLen + 0.5f, -0.3f});
        Box("Head", t, {0.5f, 0.5f, 0.6f}, body, {0, legLen + 0.7f, len * 0.5f + 0.25f});
        Box("Muzzle", t, {0.4f, 0.25f, 0.2f}, Color::FromHex(0xe8a0a0), {0, legLen + 0.55f, len * 0.5f + 0.6f});
        for (float x : {-0.2f, 0.2f}) Box("Horn", t, {0.08f, 0.22f, 0.08f}, palette::kerb, {x, legLen + 1.05f, len * 0.5f + 0.2f});
    }
    for (auto [n, x, z] : {std::tuple{"LegFL", -0.28f, 0.7f}, std::tuple{"LegFR", 0.28f, 0.7f},
                           std::tuple{"LegBL", -0.28f, -0.7f}, std::tuple{"LegBR", 0.28f, -0.7f}}) {
        // The pivots sit at the top of the legs, and their names must match those given to the
        // walk clip below, which would skip an unknown one and leave that leg stiff.
        GameObject* pivot = Empty(n, t, {x, legLen, z});
        Box("Leg", T(pivot), {0.18f, legLen, 0.18f}, body, {0, -legLen * 0.5f, 0});
    }
    MakeWalkerBody(a, {1.0f, legLen + 1.0f, len + 0.4f});
    auto* anim = a->AddComponent<Animation>();
    // Diagonal legs share a phase, so front left and back right swing together against the other
    // pair. The legs have to exist by now, since the clip looks them up by name.
    anim->AddClip(road::WalkClip(a, {{"LegFL", 1}, {"LegBR", 1}, {"LegFR", -1}, {"LegBL", -1}}, 22.0f, 1.0f));
    // Must match the name that WalkClip gives its clip.
    anim->clip = "walk";
    return a;
}

CrossingParts Place(const PropSite& site) { return MakeAnimalCrossing(site.parent, site.at); }

void Wire(const CrossingParts& crossing, const PropWiring& w) {
    WireSceneCamera(crossing.camera, w.level);
    auto* scene = crossing.zone->AddComponent<AnimalCrossingCutScene>();
    scene->kids = AddWalkers<AnimalAi>(crossing, 1.4f);
    scene->cam = crossing.camera.cam;
    crossing.end->AddComponent<KidsCutSceneEnd>()->cam = crossing.camera.cam;
}

}  // namespace

CrossingParts MakeAnimalCrossing(Transform* parent, const Placement& at) {
    GameObject* root = Root("AnimalCrossing", parent, at);
    Transform* t = T(root);
    CrossingParts parts{root};
    float side = at.roadHalfWidth;
    // The animals wait at x = side + 3, + 6.5 and + 10, in lanes 3 m apart, and are turned by -90
    // to face the road along -X. The middle one is the camel.
    for (int i = 0; i < 3; ++i) {
        float z = -3.0f + i * 3.0f;
        Vector3 start{side + 3.0f + i * 3.5f, 0, z};
        GameObject* animal = Animal("Animal" + std::to_string(i), t, start, -90.0f, i == 1);
        parts.walkers.push_back({animal, Route("Route" + std::to_string(i), t, {side + 1.0f, 0, z}, {-side - 6.0f, 0, z + 0.5f}, 3)});
    }
    // The zone's own source plays the animals' call.
    parts.zone = Zone("AnimalCrossingCutScene", t, {side * 0.5f, 2, -20.0f}, {side, 4, 6});
    parts.zone->AddComponent<AudioSource>()->clip = AnimalCall();
    // Placed to hold the ends of the three routes: with a half width of 7.5 they finish at x =
    // -13.5 and z = -2.5, 0.5 and 3.5, inside a box from x = -14.5 to -10.5 and z = -4.5 to 5.5.
    // Move the two together.
    parts.end = Zone("KidsCutSceneEnd", t, {-side - 5.0f, 1.5f, 0.5f}, {4, 3, 10});
    parts.camera = SceneCamera(t, parts.zone->transform().localPosition);
    return parts;
}

void RegisterAnimalCrossingProp() { RegisterPropKind("animalCrossing", Place, Wire); }

}  // namespace busway::content
