/*
 * Builds a speed limit sign with a trigger across the road, and links the trigger to the checkpost
 * on the same road. The limit travels from the socket through SpeedLimitParts, which serves both
 * the number on the board and the value the trigger component receives.
 */
#include "content/props/SpeedLimit.h"

#include <algorithm>
#include <string>

#include "content/props/Checkpost.h"
#include "content/props/Props.h"
#include "content/wiring/Wiring.h"
#include "game/road/StartCheckingSppedLimit.h"

namespace busway::content {
using namespace engine;
using namespace props;

namespace {

SpeedLimitParts Place(const PropSite& site) {
    // Zero or less means no limit was given and becomes 80; a given limit is raised to at least
    // 20, so 15 becomes 20.
    int limit = site.socket.speedLimit > 0 ? std::max(20, site.socket.speedLimit) : 80;
    return MakeSpeedLimitZone(site.parent, site.at, limit);
}

// The limit arms the checkpost of its own carriageway, which shows itself once armed.
void Wire(const SpeedLimitParts& sign, const PropWiring& w) {
    auto* arm = sign.zone->AddComponent<StartCheckingSppedLimit>();
    // Without a road name no checkpost can be matched, so the component keeps its own defaults.
    if (w.socket.road.empty()) return;
    arm->speedLimit = sign.limit;
    for (auto [socket, post] : w.placed.OfKind<CheckpostParts>("checkpost"))
        if (socket->road == w.socket.road) {
            arm->currentPoliceStop = post->root;
            // Checkposts come before speed limits in the registry, so this one has been wired by
            // the time it is hidden.
            post->root->SetActive(false);
        }
    if (!arm->currentPoliceStop) LogWiringMiss("StartCheckingSppedLimit", "currentPoliceStop", "no checkpost on " + w.socket.road);
}

}  // namespace

SpeedLimitParts MakeSpeedLimitZone(Transform* parent, const Placement& at, int limit) {
    GameObject* root = Root("SpeedLimit", parent, at);
    Transform* t = T(root);
    float side = at.roadHalfWidth;
    GameObject* sign = Empty("SpeedLimitSign", t, {side + 1.0f, 0, 0});
    Post(T(sign), {0, 0, 0.1f}, 2.6f);
    SolidShared("Rim", Mesh::SharedCylinder(0.62f, 0.06f, 24), Mat(palette::bad), {0, 2.9f, 0}, T(sign), {90, 0, 0});
    // Unlit like the number's board, so the two read as one white face.
    SolidShared("Disc", Mesh::SharedCylinder(0.48f, 0.07f, 24), Glow(palette::marking), {0, 2.9f, -0.01f}, T(sign), {90, 0, 0});
    // The faces step towards the driver so none hides the next: rim at z -0.03, disc at -0.045,
    // number at -0.06.
    road::TextBoard("Number", T(sign), std::to_string(limit), 0.6f, palette::marking, palette::textDark,
                    {0, 2.9f, -0.06f}, Vector3(0.0f), 0.8f, false);
    return {root, Zone("StartCheckingSppedLimit", t, {0, 2, 0}, {side * 2.0f, 4, 6}), limit};
}

void RegisterSpeedLimitProp() { RegisterPropKind("speedLimit", Place, Wire); }


}  // namespace busway::content
