/*
 * Builds an accident scene from a triangular sign beside the road, a slanting row of cones on it,
 * two sparking flares and a trigger zone ahead of them. MakeAccidentWarning lays these out in the
 * root's frame and hands one cone to Flares, which places the flares next to it. The hiss is
 * synthesised once and shared, and its source starts silent, so it is heard only after something
 * raises the volume.
 */
#include "content/props/AccidentWarning.h"

#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/Lossless.h"
#include "engine/audio/Synth.h"
#include "engine/render/ParticleSystem.h"

namespace busway::content {
using namespace engine;
using namespace props;

namespace {

namespace syn = engine::synth;

// Burning road flares: a crackling hiss that loops.
ClipRef FlareHiss() {
    static ClipRef clip = [] {
        syn::Signal s = syn::WhiteNoise(4.0f, 77u, 0.35f);
        syn::BandPass(s, 2500.0f, 0.8f, true);
        syn::Tremolo(s, 7.0f, 0.4f);
        // Eleven short pops, 0.37 s apart, with the seed taken from the time so that they don't
        // all sound alike. The last starts near 3.8 s and ends before the loop point.
        for (float t = 0.1f; t < 3.9f; t += 0.37f) {
            syn::Signal pop = syn::WhiteNoise(0.02f, 78u + unsigned(t * 100), 0.6f);
            syn::FadeOut(pop, 0.015f);
            syn::MixWrapped(s, pop, t);
        }
        // Done after the mixing, because the pops add to the level of the hiss.
        syn::Normalize(s, 0.6f);
        return engine::Compress(*syn::ToClip(std::move(s), "FlareHiss"));  // kept coded: seconds of floats otherwise
    }();
    return clip;
}

// Road flares round the cones of an accident, their hiss carrying about sixty metres.
GameObject* Flares(GameObject* warning, GameObject* cone) {
    GameObject* flares = GameObject::Create("Flares", &warning->transform());
    // The cone's local position can be copied because both objects are children of the same root.
    flares->transform().localPosition = cone->transform().localPosition + Vector3(0.6f, 0, 0);
    // Two burning sticks on the road, red glow and sparks.
    for (float dz : {-1.2f, 1.2f}) {
        GameObject* stick = SolidShared("Flare", Mesh::SharedBox({0.08f, 0.08f, 0.35f}), Glow(palette::lampRed),
                                        {0, 0.05f, dz}, &flares->transform(), {0, 30.0f * dz, 0});
        auto* sparks = stick->AddComponent<ParticleSystem>();
        sparks->startColor = Color::FromHex(0xff5a36);
        sparks->endColor = Color::FromHex(0xffd27a, 0.0f);
        sparks->startLifetime = 0.7f;
        sparks->startSpeed = 1.2f;
        sparks->startSize = 0.18f;
        sparks->endSize = 0.05f;
        sparks->emissionRate = 30.0f;
        sparks->coneAngle = 30.0f;
        sparks->additive = true;
        // At 30 sparks a second living 0.7 s about 21 are alive at once, so the cap leaves room.
        sparks->maxParticles = 40;
    }
    auto* src = flares->AddComponent<AudioSource>();
    src->clip = FlareHiss();
    src->loop = true;
    // Playing starts at once but silently, so whatever sets the volume later has no need to start
    // the source.
    src->volume = 0.0f;
    src->playOnAwake = true;
    src->Play();
    return flares;
}

}  // namespace

AccidentWarningParts MakeAccidentWarning(Transform* parent, const Placement& at) {
    GameObject* root = Root("AccidentWarning", parent, at);
    Transform* t = T(root);
    float side = at.roadHalfWidth;
    GameObject* sign = Empty("WarningSign", t, {side + 1.0f, 0, 0});
    Post(T(sign), {0, 0, 0.1f}, 2.6f);
    // A triangle standing on its base: the three-sided cylinder turned on its axis, then faced to the road.
    GameObject* face = Empty("Face", T(sign), {0, 2.9f, 0}, {90, 0, 0});
    SolidShared("Plate", Mesh::SharedCylinder(0.8f, 0.06f, 3), Mat(palette::bad), {0, 0, 0}, T(face), {0, 90, 0});
    // The inner triangle is pushed towards the driver: with the face turned 90 degrees about X,
    // local -Y points along -Z. Its front is at -0.055 against the plate's -0.03, so it shows with
    // a red rim around it.
    SolidShared("Inner", Mesh::SharedCylinder(0.6f, 0.07f, 3), Mat(palette::marking), {0, -0.02f, 0}, T(face), {0, 90, 0});
    Box("Mark", T(sign), {0.1f, 0.36f, 0.04f}, palette::textDark, {0, 3.0f, -0.06f});
    Box("Dot", T(sign), {0.1f, 0.1f, 0.04f}, palette::textDark, {0, 2.74f, -0.06f});
    GameObject* flareCone = nullptr;
    for (int i = 0; i < 6; ++i) {
        // The row slants into the road as it goes: with a half width of 7.5 the cones run from x =
        // 7, z = 30 to x = 4, z = 45.
        GameObject* cone = Empty("Cone" + std::to_string(i), t, {side - 0.5f - i * 0.6f, 0, 30.0f + i * 3.0f});
        SolidShared("Body", Mesh::SharedCylinder(0.2f, 0.7f, 8), Mat(palette::busStripe), {0, 0.35f, 0}, T(cone));
        Box("Band", T(cone), {0.32f, 0.1f, 0.32f}, palette::marking, {0, 0.45f, 0});
        Box("Foot", T(cone), {0.5f, 0.06f, 0.5f}, palette::busStripe, {0, 0.03f, 0});
        // Flares dereferences this cone, so the loop must reach index 2.
        if (i == 2) flareCone = cone;
    }
    GameObject* zone = Zone("AccidentPopUp", t, {0, 2, 8.0f}, {side * 2.0f, 4, 6});
    return {root, zone, Flares(root, flareCone)};
}

}  // namespace busway::content
