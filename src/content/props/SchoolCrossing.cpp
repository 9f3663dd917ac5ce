/*
 * Builds a school crossing with its sign, four children, their routes, two triggers and a hidden
 * camera, then connects them to the cutscene components. The wiring pass looks for a traffic light
 * standing at the crossing and gives it to the start trigger's scene. Wiring comes after all props
 * are placed, so the light's socket may come before or after the crossing's.
 */
#include "content/props/SchoolCrossing.h"

#include <memory>
#include <string>

#include "content/props/Props.h"
#include "content/props/TrafficLight.h"
#include "content/wiring/Wiring.h"
#include "engine/anim/Animator.h"
#include "game/road/CrossingCutScenes.h"
#include "game/road/CrossingWalkers.h"
#include "game/road/TrafficLightStatus.h"

namespace busway::content {
using namespace engine;
using namespace props;

namespace {

CrossingParts Place(const PropSite& site) { return MakeSchoolCrossing(site.parent, site.at); }

// The stop-line zone of the light the crossing stands at: the light at the same place.
TrafficLightStatus* LightAt(const PlacedProps& placed, Vector3 pos) {
    TrafficLightStatus* best = nullptr;
    // Only lights closer than 5 count, and each match narrows the range, so the nearest wins. With
    // none in range the result is null.
    float bestD = 5.0f;
    for (auto [socket, light] : placed.OfKind<TrafficLightParts>("trafficLight")) {
        auto* status = light->zone->GetComponent<TrafficLightStatus>();
        // A light is passed over if its zone has no status component at this moment. The registry
        // lists traffic lights before school crossings, so their wiring has already run.
        if (!status) continue;
        float d = Distance(light->root->transform().position(), pos);
        if (d < bestD) {
            bestD = d;
            best = status;
        }
    }
    return best;
}

void Wire(const CrossingParts& crossing, const PropWiring& w) {
    WireSceneCamera(crossing.camera, w.level);
    TrafficLightStatus* light = LightAt(w.placed, crossing.root->transform().position());
    auto* scene = crossing.zone->AddComponent<SchoolCrossingCutScene>();
    scene->kids = AddWalkers<KidsAi>(crossing, 1.3f);
    scene->cam = crossing.camera.cam;
    scene->trafficLightStatus = light;
    // False when no light was found, and trafficLightStatus is then null. The end trigger gets the
    // same value, so keep the two in step.
    scene->schoolCrossing = light != nullptr;
    auto* end = crossing.end->AddComponent<KidsCutSceneEnd>();
    end->cam = crossing.camera.cam;
    end->schoolCrossing = light != nullptr;
}

}  // namespace

CrossingParts MakeSchoolCrossing(Transform* parent, const Placement& at) {
    GameObject* root = Root("SchoolCrossing", parent, at);
    Transform* t = T(root);
    CrossingParts parts{root};
    float side = at.roadHalfWidth;
    Zebra(t, side, 0, 3.0f);
    GameObject* sign = Empty("SchoolSign", t, {side + 1.0f, 0, -6.0f});
    Post(T(sign), {0, 0, 0.1f}, 2.5f);
    Box("Board", T(sign), {0.9f, 0.9f, 0.06f}, palette::markingYellow, {0, 2.8f, 0}, {0, 0, 45});
    // Set at z -0.05, just ahead of the board's front face at -0.03, on the side that oncoming
    // traffic sees.
    road::Figure("Pictogram", T(sign), {0, 2.5f, -0.05f}, 0, 0.55f, palette::textDark, palette::textDark, palette::textDark);
    const Color shirts[4] = {palette::accent, palette::bad, palette::good, palette::gold};
    for (int i = 0; i < 4; ++i) {
        // Children wait in two rows of two: with side 7.5, Kid0 is at x 9.1, z -1 and Kid3 at x
        // 10, z 0.2.
        float z = -1.0f + (i % 2) * 1.2f;
        Vector3 start{side + 1.6f + (i / 2) * 0.9f, 0, z};
        GameObject* kid = road::Figure("Kid" + std::to_string(i), t, start, -90.0f, 1.15f, shirts[i], kPoliceBlue, kSkin);
        Box("Bag", T(kid), {0.28f, 0.3f, 0.14f}, palette::busStripe, {0, 0.72f, -0.14f});
        MakeWalkerBody(kid, {0.5f, 1.2f, 0.5f});
        auto c = std::make_shared<AnimatorController>();
        c->AddState("Idle");
        // Each leg swings against the arm on its own side. The clip is made from this kid's own
        // figure, so every kid gets its own controller.
        c->AddState("Walk", road::WalkClip(kid, {{"LegL", 1}, {"LegR", -1}, {"ArmL", -1}, {"ArmR", 1}}, 28.0f, 0.6f));
        c->AddBoolTransition("Idle", "Walk", "IsWalking", true);
        c->AddBoolTransition("Walk", "Idle", "IsWalking", false);
        kid->AddComponent<Animator>()->controller = c;
        // Three points straight across at the kid's own z. With side 7.5 they are x 7, -2.25 and
        // -11.5, which ends the walk inside the end trigger.
        parts.walkers.push_back({kid, Route("Route" + std::to_string(i), t, {side - 0.5f, 0, z}, {-side - 4.0f, 0, z}, 3)});
    }
    // Covers only the right half of the road, from z -15 to -9, so it catches the bus before the
    // stripes.
    parts.zone = Zone("SchoolCrossingCutScene", t, {side * 0.5f, 2, -12.0f}, {side, 4, 6});
    parts.end = Zone("KidsCutSceneEnd", t, {-side - 4.0f, 1.5f, 0}, {3, 3, 8});
    // Needs the start trigger to exist already, since the view is set from its local position.
    parts.camera = SceneCamera(t, parts.zone->transform().localPosition);
    return parts;
}

void RegisterSchoolCrossingProp() { RegisterPropKind("schoolCrossing", Place, Wire); }

}  // namespace busway::content
