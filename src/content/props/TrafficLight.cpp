/*
 * Builds traffic lights and lets those of one junction take turns. Place makes the light for a
 * socket and adds it as an approach to its junction's shared JunctionLights, whose phase changes
 * reach the stop lines and the red countdown through onPhase; Wire later puts the
 * TrafficLightStatus on the zone. Junction and phase come from a plan made once from all sockets
 * and used up in order, so lights must be placed in the order of the world's sockets.
 * AddLightCycle instead drives a single light from a looping clip.
 */
#include "content/props/TrafficLight.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/props/Props.h"
#include "engine/render/LensFlare.h"
#include "engine/traffic/TrafficSystem.h"
#include "game/road/JunctionLights.h"
#include "game/road/TrafficLightStatus.h"

namespace busway::content {
using namespace engine;
using namespace props;

namespace {

// One lamp of a traffic head: dark housing always there, the lit disc is the named object.
GameObject* Lamp(const char* name, Transform* head, float y, Color c) {
    SolidShared("Off", Mesh::SharedCylinder(0.2f, 0.05f, 16), Mat(kLampOff), {0, y, -0.26f}, head, {90, 0, 0});
    SolidShared("Visor", Mesh::SharedBox({0.5f, 0.05f, 0.3f}), Mat(kHousing), {0, y + 0.25f, -0.38f}, head);
    // The lit disc sits 0.02 further forward than the dark one and is a little thicker, so it
    // covers it while active and uncovers it when switched off.
    GameObject* lamp = SolidShared(name, Mesh::SharedCylinder(0.2f, 0.06f, 16), Glow(c), {0, y, -0.28f}, head, {90, 0, 0});
    // The lamp is turned 90 degrees about x, so its local -y points out of the front of the head
    // and the glow floats just before the disc. As a child of the lamp it goes out with it.
    GameObject* glow = Empty("Glow", T(lamp), {0, -0.1f, 0});
    auto* flare = glow->AddComponent<LensFlare>();
    flare->color = c;
    flare->brightness = 0.35f;
    flare->ghosts = false;
    return lamp;
}

// Each junction's lights take turns: approaches along one axis share a phase, the phases follow
// one another, and a light is red while the others have their green and yellow.
struct LightPlan {
    int junction = 0, phase = 0, phases = 2;
};
// Gives one entry per "trafficLight" socket, in socket order. Lights are first grouped into
// junctions by distance, then the approaches of each junction are grouped into phases by
// direction.
std::vector<LightPlan> JunctionPlan(const BuiltWorld& w) {
    std::vector<const Socket*> lights;
    for (const Socket& s : w.sockets)
        if (s.kind == "trafficLight") lights.push_back(&s);
    std::vector<LightPlan> plan(lights.size());
    std::vector<int> junction(lights.size(), -1);
    int junctions = 0;
    for (size_t i = 0; i < lights.size(); ++i) {
        // Distance is measured from a group's first light and is not chained: with lights at 0, 60
        // and 120 on a line, the first two share a junction and the third starts its own.
        if (junction[i] >= 0) continue;
        junction[i] = junctions++;
        for (size_t j = i + 1; j < lights.size(); ++j)  // approaches of one junction end close together
            if (junction[j] < 0 && glm::length(lights[j]->position - lights[i]->position) < 70.0f) junction[j] = junction[i];
    }
    std::vector<std::vector<float>> axes(static_cast<size_t>(junctions));
    for (size_t i = 0; i < lights.size(); ++i) {
        auto& ax = axes[size_t(junction[i])];
        // Folds the yaw into 0 to 180, so opposite approaches fall on one axis: 270 and -90 both
        // become 90.
        float a = std::fmod(std::fmod(lights[i]->yaw, 180.0f) + 180.0f, 180.0f);
        int found = -1;
        for (size_t k = 0; k < ax.size(); ++k) {
            // Axes wrap at 180, so the gap is taken both ways round: 5 and 175 differ by 170 one
            // way but 10 the other, which is under 25 and makes them one axis.
            float d = std::fabs(ax[k] - a);
            if (std::min(d, 180.0f - d) < 25.0f) found = int(k);
        }
        if (found < 0) {
            found = int(ax.size());
            ax.push_back(a);
        }
        plan[i].junction = junction[i];
        plan[i].phase = found;
    }
    // Needs a second pass, because the number of axes is known only when all lights of a junction
    // have been seen. The minimum of 2 keeps a red phase for a junction whose lights all share one
    // axis.
    for (size_t i = 0; i < lights.size(); ++i) plan[i].phases = std::max<int>(2, int(axes[size_t(junction[i])].size()));
    return plan;
}

// The junctions of a scene's lights, filled as the lights are placed.
struct Junctions {
    bool planned = false;
    std::vector<LightPlan> plan;
    size_t next = 0;
    std::vector<JunctionLights*> lights;
};

// The junction's cycle drives the lamps. Traffic stops at the line from yellow on and goes again
// at green; each red phase starts the zone's red countdown with its length.
TrafficLightParts Place(const PropSite& site) {
    Junctions& j = site.State<Junctions>();
    if (!j.planned) {
        j.plan = JunctionPlan(site.world);
        j.planned = true;
    }
    TrafficLightParts light = MakeTrafficLight(site.parent, site.at);
    // A light beyond the plan joins no junction and is returned as built, showing green.
    if (j.next >= j.plan.size()) return light;
    const LightPlan& lp = j.plan[j.next++];
    // The first light of a junction creates its cycle object; later ones find it by number.
    // Junctions are numbered in the order their first lights appear, so the list grows without
    // gaps.
    while (int(j.lights.size()) <= lp.junction) {
        GameObject* g = Empty("JunctionLights_" + std::to_string(j.lights.size()), site.props);
        j.lights.push_back(g->AddComponent<JunctionLights>());
    }
    JunctionLights* jl = j.lights[size_t(lp.junction)];
    jl->phases = lp.phases;
    JunctionLights::Approach a;
    a.light = light.root;
    a.red = light.red;
    a.yellow = light.yellow;
    a.green = light.green;
    a.zone = light.zone;
    a.phase = lp.phase;
    // The callback outlives this call, so it holds its own stop line ids and Refs that are tested
    // before use.
    a.onPhase = [ts = Ref<TrafficSystem>(site.world.traffic), lines = site.socket.stopLines,
                 z = Ref<GameObject>(light.zone)](int lit, float left) {
        if (ts)
            for (int id : lines) ts->SetStopLineRed(id, lit != 2);
        // Only red has a countdown. The status is looked up at each change because Wire adds it
        // after this callback is made, and a disabled one starts no coroutine.
        if (lit != 0 || !z) return;
        if (auto* status = z->GetComponent<TrafficLightStatus>(); status && status->isActiveAndEnabled())
            status->StartCoroutine(status->wait(int(std::lround(left))));
    };
    jl->approaches.push_back(std::move(a));
    return light;
}

void Wire(const TrafficLightParts& light, const PropWiring&) {
    auto* status = light.zone->AddComponent<TrafficLightStatus>();
    status->Red = light.red;
    status->Yellow = light.yellow;
    status->Green = light.green;
}

}  // namespace

TrafficLightParts MakeTrafficLight(Transform* parent, const Placement& at) {
    GameObject* root = Root("TrafficLight", parent, at);
    Transform* t = T(root);
    float side = at.roadHalfWidth;
    float poleX = side + 0.8f;
    SolidShared("Pole", Mesh::SharedCylinder(0.14f, 6.2f, 12), Mat(kPoleGrey), {poleX, 3.1f, 0}, t);
    // The arm reaches from the pole to above the middle of the right half: with a half width of 7
    // the pole is at 7.8, the arm is 4.3 long and the head hangs at 3.5.
    float armLen = poleX - side * 0.5f;
    Box("Arm", t, {armLen, 0.16f, 0.16f}, kPoleGrey, {poleX - armLen * 0.5f, 6.0f, 0});
    GameObject* head = Empty("Head", t, {side * 0.5f, 5.0f, 0});
    Box("Housing", T(head), {0.7f, 1.9f, 0.5f}, kHousing, {0, 0, 0});
    Box("Backplate", T(head), {0.95f, 2.15f, 0.05f}, palette::markingYellow, {0, 0, 0.27f});
    TrafficLightParts parts{root};
    parts.red = Lamp("Red", T(head), 0.6f, palette::lampRed);
    parts.red->SetActive(false);
    parts.yellow = Lamp("Yellow", T(head), 0.0f, palette::lampYellow);
    parts.yellow->SetActive(false);
    parts.green = Lamp("Green", T(head), -0.6f, palette::lampGreen);
    Box("StopLine", t, {side, 0.02f, 0.45f}, palette::marking, {side * 0.5f, 0.02f, -2.0f});
    // Covers z = -12 to -2, ending at the middle of the stop line.
    parts.zone = Zone("SignalZone", t, {side * 0.5f, 2, -7.0f}, {side, 4, 10});
    return parts;
}

AnimationClipRef AddLightCycle(const TrafficLightParts& light, const LightTimes& times,
                               std::function<void(int lit, float secondsLeft)> onPhase) {
    auto show = [r = Ref<GameObject>(light.red), y = Ref<GameObject>(light.yellow), g = Ref<GameObject>(light.green),
                 onPhase](int lit, float left) {
        GameObject* lamps[3] = {r.get(), y.get(), g.get()};
        for (int i = 0; i < 3; ++i)
            if (lamps[i]) lamps[i]->SetActive(i == lit);
        if (onPhase) onPhase(lit, left);
    };
    const float total = times.green + times.yellow + times.red;
    struct Phase {
        int lit;
        float start, length;
    };
    // Lit numbers follow the lamps array in show: 0 red, 1 yellow, 2 green. With the default times
    // green starts at 0, yellow at 10 and red at 13 of 25 seconds.
    const Phase phases[3] = {{2, 0.0f, times.green}, {1, times.green, times.yellow}, {0, times.green + times.yellow, times.red}};
    // The clip starts `offset` into the cycle: it opens with the phase running there.
    float o = total > 0 ? std::fmod(std::fmod(times.offset, total) + total, total) : 0.0f;
    auto clip = std::make_shared<AnimationClip>("Cycle", total, true);
    // With the default times and an offset of 12, yellow is shown at once with 1 second left, then
    // red comes at 1, green at 13 and yellow again at 23.
    for (const Phase& p : phases) {
        if (o >= p.start && o < p.start + p.length) clip->AddEvent(0.0f, [show, p, o] { show(p.lit, p.start + p.length - o); });
        float at = std::fmod(p.start - o + total, total);
        // A phase that starts exactly at the offset gets 0 here and already has its opening event,
        // so it is not added twice.
        if (at > 0.0f) clip->AddEvent(at, [show, p] { show(p.lit, p.length); });
    }
    clip->length = total;
    auto* anim = light.root->GetComponent<Animation>();
    if (!anim) anim = light.root->AddComponent<Animation>();
    anim->AddClip(clip);
    anim->clip = "Cycle";
    anim->playAutomatically = true;
    return clip;
}

void RegisterTrafficLightProp() { RegisterPropKind("trafficLight", Place, Wire); }

}  // namespace busway::content
