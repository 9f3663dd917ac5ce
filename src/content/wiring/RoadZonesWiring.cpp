#include <string>
#include <type_traits>
#include <vector>

#include "content/audio/SoundKit.h"
#include "content/common/Kit.h"
#include "content/prefabs/road/RoadKit.h"
#include "content/prefabs/RoadProps.h"
#include "content/wiring/Wiring.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/audio/Synth.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/vehicle/VehicleCamera.h"
#include "game/level/GameHandler.h"
#include "game/level/MoveCamera.h"
#include "game/road/CrossingCutScenes.h"
#include "game/road/DriverStartingCutScene.h"
#include "game/road/RoadZones.h"
#include "game/road/ToolPlaza.h"
#include "game/road/TrafficLightStatus.h"
#include "game/road/TrainActivator.h"

namespace busway::content {

using namespace engine;

namespace {

// Props as placed: named after the prop, or that name and "_" and their world socket.
void CollectProps(GameObject* root, const std::string& stem, std::vector<GameObject*>& out) {
    const std::string& n = root->name;
    if (n == stem || n.rfind(stem + "_", 0) == 0) {
        out.push_back(root);
        return;
    }
    for (Transform* ch : root->transform().children()) CollectProps(ch->gameObject(), stem, out);
}

std::vector<GameObject*> Props(const std::string& stem) {
    std::vector<GameObject*> out;
    for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects()) CollectProps(root, stem, out);
    return out;
}

GameObject* Parent(GameObject* g) {
    Transform* p = g ? g->transform().parent() : nullptr;
    return p ? p->gameObject() : nullptr;
}

Animator* AnimatorOf(GameObject* root, const std::string& name) {
    GameObject* g = FindDeep(root, name);
    return g ? g->GetComponent<Animator>() : nullptr;
}

// --- Sounds of the road scenes, made once --------------------------------------------------

namespace syn = engine::synth;

// Two crossing bells ringing in turn for as long as a train takes to pass.
ClipRef CrossingBells() {
    static ClipRef clip = [] {
        syn::Signal s;
        for (int i = 0; i < 24; ++i) syn::Mix(s, sound::Bell(i % 2 ? 1120.0f : 1180.0f, 0.4f, 0.3f, 1.41f, 2.2f), 0.5f * float(i));
        syn::FadeOut(s, 0.4f);
        return syn::ToClip(std::move(s), "CrossingBells");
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
        return syn::ToClip(std::move(s), "TrainPassing");
    }();
    return clip;
}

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
        syn::Normalize(s, 0.8f);
        return syn::ToClip(std::move(s), "AnimalCall");
    }();
    return clip;
}

// Burning road flares: a crackling hiss that loops.
ClipRef FlareHiss() {
    static ClipRef clip = [] {
        syn::Signal s = syn::WhiteNoise(4.0f, 77u, 0.35f);
        syn::BandPass(s, 2500.0f, 0.8f, true);
        syn::Tremolo(s, 7.0f, 0.4f);
        for (float t = 0.1f; t < 3.9f; t += 0.37f) {
            syn::Signal pop = syn::WhiteNoise(0.02f, 78u + unsigned(t * 100), 0.6f);
            syn::FadeOut(pop, 0.015f);
            syn::MixWrapped(s, pop, t);
        }
        syn::Normalize(s, 0.6f);
        return syn::ToClip(std::move(s), "FlareHiss");
    }();
    return clip;
}

// --- Zones ---------------------------------------------------------------------------------

void WireTolls() {
    for (GameObject* zone : AllNamed("ToolPlaza")) {
        GameObject* lane = Parent(zone);
        auto* plaza = zone->AddComponent<ToolPlaza>();
        plaza->anim = AnimatorOf(lane, "Barrier");
        if (GameObject* marks = FindDeep(lane, "particles")) plaza->particles.push_back(marks);
    }
    for (GameObject* zone : AllNamed("CityToolBoth")) {
        auto* booth = zone->AddComponent<CityToolBoth>();
        booth->parkingPoint = FindDeep(zone, "parkingPoint");
        booth->sprite = FindDeep(zone, "sprite");
        zone->AddComponent<ToolBoth>()->stick = AnimatorOf(Parent(zone), "Barrier");
    }
}

// Road flares round the cones of an accident, their hiss carrying about sixty metres.
void AddFlares(GameObject* warning) {
    GameObject* cone = FindDeep(warning, "Cone2");
    if (!cone) return;
    GameObject* flares = GameObject::Create("Flares", &warning->transform());
    flares->transform().localPosition = cone->transform().localPosition + Vector3(0.6f, 0, 0);
    // Two burning sticks on the road, red glow and sparks.
    for (float dz : {-1.2f, 1.2f}) {
        GameObject* stick = SolidShared("Flare", Mesh::Box({0.08f, 0.08f, 0.35f}), road::Glow(palette::lampRed),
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
        sparks->maxParticles = 40;
    }
    auto* src = flares->AddComponent<AudioSource>();
    src->clip = FlareHiss();
    src->loop = true;
    src->volume = 0.0f;
    src->playOnAwake = true;
    src->Play();
    flares->AddComponent<EnableFlares>()->audio = src;
}

void WireSmallZones(const LevelParts& parts) {
    for (GameObject* z : AllNamed("AccidentPopUp")) z->AddComponent<AccidentPopUp>();
    for (GameObject* w : Props("AccidentWarning")) AddFlares(w);
    // Highway announcements warn of the police checkpoint further on.
    for (GameObject* z : Props("Annoucment")) z->AddComponent<Annoucment>()->sound = SoundType::PoliceCheckpost;
    // The signs at the ends of the highways point straight on.
    for (GameObject* z : AllNamed("GiveDirection")) z->AddComponent<GiveDirection>()->Forward = true;
    for (GameObject* z : Props("DecreaseTraffic")) z->AddComponent<DecreaseTraffic>();
    for (GameObject* z : Props("ActiveScene")) z->AddComponent<ActiveScene>()->scene = FindDeep(z, "scene");
    for (GameObject* z : AllNamed("DeactiveScene")) z->AddComponent<DeactiveScene>()->Scene = FindDeep(z, "Scene");
    for (GameObject* z : AllNamed("ActivityArea")) z->AddComponent<ActivityArea>();

    GameHandler* gh = parts.handler ? parts.handler->GetComponent<GameHandler>() : nullptr;
    for (GameObject* z : Props("ActivateLeaves")) {
        z->AddComponent<ActivateLeaves>();
        if (gh && !gh->Leaves) gh->Leaves = FindDeep(z, "Leaves");
    }
    for (GameObject* bus : parts.buses)
        if (bus) bus->AddComponent<LeavesSystem>()->SetEnabled(false);
}

// The scene camera looks over the waiting bus at the crossing and glides a little closer while
// it plays, drawn over the driving camera.
void SceneCamera(GameObject* cam, GameObject* startZone, const LevelParts& parts) {
    if (!cam) return;
    if (auto* c = cam->GetComponent<Camera>()) c->depth = 5;
    Vector3 zone = startZone ? startZone->transform().localPosition : Vector3(0, 0, -20);
    // From behind and to the left of the bus, so it does not hide the walkers ahead of it.
    Vector3 eye(zone.x - 9.0f, 7.0f, zone.z - 16.0f), look(0, 0.8f, 0);
    Quaternion facing = LookRotation(look - eye);
    cam->transform().localPosition = eye;
    cam->transform().localRotation = facing;
    Transform* parent = cam->transform().parent();
    GameObject* from = GameObject::Create("camStart", parent);
    from->transform().localPosition = eye;
    from->transform().localRotation = facing;
    GameObject* to = GameObject::Create("camEnd", parent);
    to->transform().localPosition = eye + facing * Vector3(0, 0, 5.0f);
    to->transform().localRotation = facing;
    auto* glide = cam->AddComponent<MoveCamera>();
    glide->startPosition = &from->transform();
    glide->endPosition = &to->transform();
    glide->speed = 0.4f;
    if (parts.mainCamera) glide->vekCam = parts.mainCamera->GetComponent<VehicleCamera>();
}

template <class Walker> std::vector<Ref<Walker>> Walkers(GameObject* root, const char* stem, float speed) {
    std::vector<Ref<Walker>> out;
    for (int i = 0;; ++i) {
        GameObject* w = FindDeep(root, stem + std::to_string(i));
        if (!w) break;
        auto* ai = w->AddComponent<Walker>();
        ai->speed = speed;
        if constexpr (std::is_same_v<Walker, AnimalAi>) ai->anim = w->GetComponent<Animation>();
        else ai->anim = w->GetComponent<Animator>();
        if (GameObject* route = FindDeep(root, "Route" + std::to_string(i)))
            for (Transform* p : route->transform().children()) ai->route.emplace_back(p->gameObject());
        out.emplace_back(ai);
    }
    return out;
}

// The stop-line zone of the light a school crossing stands at: the light at the same place.
TrafficLightStatus* LightAt(Vector3 pos) {
    TrafficLightStatus* best = nullptr;
    float bestD = 5.0f;
    for (GameObject* zone : AllNamed("SignalZone")) {
        GameObject* light = Parent(zone);
        auto* status = zone->GetComponent<TrafficLightStatus>();
        if (!light || !status) continue;
        float d = Distance(light->transform().position(), pos);
        if (d < bestD) {
            bestD = d;
            best = status;
        }
    }
    return best;
}

void WireCrossings(const LevelParts& parts) {
    for (GameObject* root : Props("AnimalCrossing")) {
        GameObject* cam = FindDeep(root, "cam");
        GameObject* zone = FindDeep(root, "AnimalCrossingCutScene");
        SceneCamera(cam, zone, parts);
        if (zone) {
            auto* scene = zone->AddComponent<AnimalCrossingCutScene>();
            scene->kids = Walkers<AnimalAi>(root, "Animal", 1.4f);
            scene->cam = cam;
            if (auto* call = zone->GetComponent<AudioSource>()) call->clip = AnimalCall();
        }
        if (GameObject* end = FindDeep(root, "KidsCutSceneEnd")) end->AddComponent<KidsCutSceneEnd>()->cam = cam;
    }
    for (GameObject* root : Props("SchoolCrossing")) {
        GameObject* cam = FindDeep(root, "cam");
        GameObject* zone = FindDeep(root, "SchoolCrossingCutScene");
        SceneCamera(cam, zone, parts);
        TrafficLightStatus* light = LightAt(root->transform().position());
        if (zone) {
            auto* scene = zone->AddComponent<SchoolCrossingCutScene>();
            scene->kids = Walkers<KidsAi>(root, "Kid", 1.3f);
            scene->cam = cam;
            scene->trafficLightStatus = light;
            scene->schoolCrossing = light != nullptr;
        }
        if (GameObject* end = FindDeep(root, "KidsCutSceneEnd")) {
            auto* e = end->AddComponent<KidsCutSceneEnd>();
            e->cam = cam;
            e->schoolCrossing = light != nullptr;
        }
    }
    for (GameObject* root : Props("LevelCrossing")) {
        if (GameObject* approach = FindDeep(root, "ActiveTrainArea")) approach->AddComponent<ActiveTrainArea>();
        GameObject* zone = FindDeep(root, "TrainActivator");
        if (!zone) continue;
        auto* crossing = zone->AddComponent<TrainActivator>();
        crossing->train = AnimatorOf(root, "train");
        crossing->trainStick1 = AnimatorOf(root, "trainStick1");
        crossing->trainStick2 = AnimatorOf(root, "trainStick2");
        if (GameObject* g = FindDeep(root, "ringsSound")) crossing->ringsSound = g->GetComponent<AudioSource>();
        if (GameObject* g = FindDeep(root, "TrainSound")) crossing->TrainSound = g->GetComponent<AudioSource>();
        // One ring and one pass, each as long as it lasts, rather than a loop that never ends.
        if (crossing->ringsSound) {
            crossing->ringsSound->clip = CrossingBells();
            crossing->ringsSound->loop = false;
        }
        if (crossing->TrainSound) {
            crossing->TrainSound->clip = TrainPassing();
            crossing->TrainSound->loop = false;
        }
        // The train's run ends past the crossing: then the barriers lift.
        if (Animator* a = crossing->train.get(); a && a->controller && a->controller->states.count("Run")) {
            auto& clip = a->controller->states.at("Run").clip;
            Ref<TrainActivator> weak(crossing);
            if (clip)
                clip->AddEvent(clip->length, [weak] {
                    if (weak) weak->OpenStick();
                });
        }
    }
}

// Each bus's opening scene: its driver walks the authored waypoints to the seat.
void WireDriver(GameObject* bus) {
    GameObject* cut = FindDeep(bus, "StartingCutScene");
    GameObject* driver = FindDeep(cut, "Driver");
    if (!driver) return;
    auto* walk = driver->AddComponent<DriverStartingCutScene>();
    if (GameObject* wps = FindDeep(cut, "waypoints"))
        for (Transform* p : wps->transform().children()) walk->waypoints.push_back(p);
    walk->Remote = FindDeep(driver, "Remote");
    // The click of the key remote as the hand comes up.
    if (auto* a = driver->GetComponent<Animator>(); a && a->controller && a->controller->states.count("Text"))
        if (auto& clip = a->controller->states.at("Text").clip) {
            Ref<DriverStartingCutScene> weak(walk);
            clip->AddEvent(0.3f, [weak] {
                if (weak) weak->PlayRemoteSound();
            });
        }
}

}  // namespace

void WireRoadZones(const LevelParts& parts) {
    WireTolls();
    WireSmallZones(parts);
    WireCrossings(parts);
    for (GameObject* bus : parts.buses)
        if (bus) WireDriver(bus);
}

}  // namespace busway::content
