#include "content/props/LevelCrossing.h"

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>

#include "content/audio/SoundKit.h"
#include "content/props/Props.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/audio/Lossless.h"
#include "engine/audio/Synth.h"
#include "game/road/TrainActivator.h"

namespace busway::content {
using namespace engine;
using namespace props;

namespace {

namespace syn = engine::synth;

// Two crossing bells ringing in turn for as long as a train takes to pass.
ClipRef CrossingBells() {
    static ClipRef clip = [] {
        syn::Signal s;
        for (int i = 0; i < 24; ++i) syn::Mix(s, sound::Bell(i % 2 ? 1120.0f : 1180.0f, 0.4f, 0.3f, 1.41f, 2.2f), 0.5f * float(i));
        syn::FadeOut(s, 0.4f);
        return engine::Compress(*syn::ToClip(std::move(s), "CrossingBells"));  // kept coded: seconds of floats otherwise
    }();
    return clip;
}

// A passing train: a horn as it comes, then the rumble and the clack of the rail joints.
ClipRef TrainPassing() {
    static ClipRef clip = [] {
        const float len = 9.0f;
        syn::Signal s = syn::WhiteNoise(len, 91u, 0.5f);
        syn::LowPass(s, 180.0f);
        syn::LowPass(s, 260.0f);
        syn::Tremolo(s, 3.0f, 0.25f);
        for (float t = 0.8f; t < len - 0.5f; t += 0.42f) {
            syn::Signal clack = syn::WhiteNoise(0.05f, 92u + unsigned(t * 10), 0.5f);
            syn::BandPass(clack, 900.0f, 2.0f);
            syn::FadeOut(clack, 0.04f);
            syn::Mix(s, clack, t);
        }
        syn::Signal horn;
        for (float n : {57.0f, 61.0f, 64.0f}) syn::Mix(horn, sound::Note(syn::Wave::Saw, n, 1.6f, 0.12f, {0.05f, 0.2f, 0.85f, 0.3f}));
        syn::LowPass(horn, 1400.0f);
        syn::Mix(s, horn, 0.2f);
        syn::FadeIn(s, 1.0f);
        syn::FadeOut(s, 2.5f);
        syn::Normalize(s, 0.8f);
        return engine::Compress(*syn::ToClip(std::move(s), "TrainPassing"));  // kept coded: seconds of floats otherwise
    }();
    return clip;
}

LevelCrossingParts Place(const PropSite& site) { return MakeLevelCrossing(site.parent, site.at); }

void Wire(const LevelCrossingParts& crossing, const PropWiring&) {
    crossing.approach->AddComponent<ActiveTrainArea>();
    auto* gate = crossing.zone->AddComponent<TrainActivator>();
    gate->train = crossing.train->GetComponent<Animator>();
    gate->trainStick1 = crossing.stick1->GetComponent<Animator>();
    gate->trainStick2 = crossing.stick2->GetComponent<Animator>();
    gate->ringsSound = crossing.rings->GetComponent<AudioSource>();
    gate->TrainSound = crossing.trainSound->GetComponent<AudioSource>();
    // The train's run ends past the crossing: then the barriers lift.
    if (Animator* a = gate->train.get(); a && a->controller && a->controller->states.count("Run")) {
        auto& clip = a->controller->states.at("Run").clip;
        Ref<TrainActivator> weak(gate);
        if (clip)
            clip->AddEvent(clip->length, [weak] {
                if (weak) weak->OpenStick();
            });
    }
}

}  // namespace

LevelCrossingParts MakeLevelCrossing(Transform* parent, const Placement& at) {
    GameObject* root = Root("LevelCrossing", parent, at);
    Transform* t = T(root);
    LevelCrossingParts parts{root};
    float side = at.roadHalfWidth;
    const float reach = 80.0f;  // rails run this far either side of the road
    GameObject* rails = Empty("Rails", t);
    Box("Ballast", T(rails), {reach * 2.0f, 0.08f, 3.4f}, palette::pavement, {0, 0.04f, 0});
    for (float z : {-0.75f, 0.75f}) Box("Rail", T(rails), {reach * 2.0f, 0.12f, 0.1f}, palette::metal, {0, 0.14f, z});
    for (int i = 0; i < 80; ++i) Box("Sleeper", T(rails), {0.35f, 0.06f, 2.6f}, palette::trunk, {-reach + i * 2.0f + 1.0f, 0.1f, 0});
    // Barriers before the rails on either side of the road, as the pair of sticks the train opens.
    auto stick = [&](const char* name, Vector3 pivot, float yaw, float length) {
        GameObject* holder = Empty(std::string(name) + "Mount", t, pivot, {0, yaw, 0});
        GameObject* arm = road::BarrierArm(name, T(holder), {0, 1.0f, 0}, length);
        // The train opens them with a trigger; bools "Open" / "Close" also work.
        auto c = arm->GetComponent<Animator>()->controller;
        c->AddTriggerTransition("Closed", "Open", "Open").mirrorTime = true;
        c->AddTriggerTransition("Open", "Closed", "Close").mirrorTime = true;
        // A trigger leaves "Open" false: only a bool that was set true lowers it again.
        std::erase_if(c->transitions, [](const AnimatorTransition& tr) {
            return tr.from == "Open" && tr.to == "Closed" && !tr.conditions.empty() &&
                   tr.conditions[0].kind == AnimatorCondition::Kind::Bool && tr.conditions[0].parameter == "Open";
        });
        return arm;
    };
    parts.stick1 = stick("trainStick1", {side + 0.3f, 0, -3.5f}, 0, side * 2.0f - 0.4f);
    parts.stick2 = stick("trainStick2", {-side - 0.3f, 0, 3.5f}, 180, side * 2.0f - 0.4f);
    // Flashing lamps on a post beside each barrier, blinking in turn.
    GameObject* lights = Empty("Lights", t);
    for (auto [x, z, yaw] : {std::tuple{side + 1.2f, -4.0f, 0.0f}, std::tuple{-side - 1.2f, 4.0f, 180.0f}}) {
        GameObject* post = Empty("LightPost", T(lights), {x, 0, z}, {0, yaw, 0});
        Post(T(post), {0, 0, 0}, 3.0f, 0.08f);
        Box("Crossbuck", T(post), {1.2f, 0.18f, 0.04f}, palette::marking, {0, 3.1f, -0.05f}, {0, 0, 35});
        Box("Crossbuck", T(post), {1.2f, 0.18f, 0.04f}, palette::marking, {0, 3.1f, -0.06f}, {0, 0, -35});
        Box("Bar", T(post), {1.0f, 0.12f, 0.1f}, kHousing, {0, 2.3f, -0.05f});
        for (float lx : {-0.4f, 0.4f}) {
            SolidShared("Off", Mesh::SharedCylinder(0.16f, 0.05f, 12), Mat(kLampOff), {lx, 2.3f, -0.12f}, T(post), {90, 0, 0});
            GameObject* lamp = SolidShared("Lamp", Mesh::SharedCylinder(0.16f, 0.06f, 12), Glow(palette::lampRed),
                                           {lx, 2.3f, -0.14f}, T(post), {90, 0, 0});
            auto clip = BlinkClip(lamp, 1.0f);
            if (lx > 0) {  // the second lamp lights while the first is dark
                clip = std::make_shared<AnimationClip>("Blink", 1.0f, true);
                clip->AddActive(lamp, {{0, false}, {0.5f, true}});
                clip->length = 1.0f;
            }
            lamp->AddComponent<Animator>()->controller = LoopController(clip);
        }
    }
    // One ring and one pass, each as long as it lasts, rather than a loop that never ends.
    parts.rings = Empty("ringsSound", t, {side + 1.2f, 3.0f, -4.0f});
    parts.rings->AddComponent<AudioSource>()->clip = CrossingBells();
    // The train, waiting out of sight on the left, runs across to the right.
    Vector3 from{-reach + 20.0f, 0, 0}, to{reach - 20.0f + 60.0f, 0, 0};
    GameObject* start = Empty("TrainStart", t, from, {0, 90, 0});
    GameObject* end = Empty("TrainEnd", t, to, {0, 90, 0});
    GameObject* train = parts.train = Empty("train", t, from, {0, 90, 0});
    Transform* tr = T(train);
    // Built along its own +Z, the locomotive in front.
    GameObject* loco = Empty("Locomotive", tr);
    Box("Body", T(loco), {2.8f, 3.2f, 14.0f}, palette::busStripe, {0, 2.2f, 0});
    Box("Cab", T(loco), {2.9f, 1.2f, 3.0f}, palette::glass, {0, 3.1f, 5.0f});
    Box("Stripe", T(loco), {2.84f, 0.4f, 14.04f}, palette::markingYellow, {0, 1.4f, 0});
    Box("Roof", T(loco), {2.5f, 0.3f, 13.0f}, palette::metal, {0, 3.95f, 0});
    SolidShared("Headlamp", Mesh::SharedBox({0.6f, 0.3f, 0.1f}), Glow(Color::FromHex(0xfff3c4)), {0, 2.6f, 7.02f}, T(loco));
    for (int i = 0; i < 3; ++i) {
        GameObject* car = Empty("Carriage" + std::to_string(i), tr, {0, 0, -15.0f * (i + 1)});
        Box("Body", T(car), {2.8f, 3.0f, 14.0f}, palette::accent, {0, 2.1f, 0});
        Box("Windows", T(car), {2.84f, 0.8f, 12.0f}, palette::glass, {0, 2.6f, 0});
        Box("Roof", T(car), {2.5f, 0.3f, 13.5f}, palette::metal, {0, 3.75f, 0});
    }
    for (int i = 0; i < 4; ++i)
        for (float z : {-5.0f, 5.0f})
            Box("Bogie", tr, {2.2f, 0.6f, 2.0f}, palette::tyre, {0, 0.5f, -15.0f * i + z});
    parts.trainSound = Empty("TrainSound", tr, {0, 2, 0});
    parts.trainSound->AddComponent<AudioSource>()->clip = TrainPassing();
    auto run = std::make_shared<AnimationClip>("Run");
    run->AddPosition(tr, {{0, start->transform().localPosition}, {9.0f, end->transform().localPosition}});
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Run", run);
    c->AddState("Passed");
    c->AddExitTransition("Run", "Passed");
    auto* anim = train->AddComponent<Animator>();
    anim->controller = c;
    anim->SetEnabled(false);
    parts.approach = Zone("ActiveTrainArea", t, {side * 0.5f, 2, -45.0f}, {side, 4, 6});
    parts.zone = Zone("TrainActivator", t, {side * 0.5f, 2, -8.0f}, {side, 4, 6});
    return parts;
}

void RegisterLevelCrossingProp() { RegisterPropKind("levelCrossing", Place, Wire); }

}  // namespace busway::content
