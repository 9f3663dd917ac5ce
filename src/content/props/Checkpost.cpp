/*
 * Builds a police checkpost and registers it as the "checkpost" kind. MakeCheckpost lays out the
 * scenery, the barrier and the stop zone, and returns handles to them; Wire then puts the fining
 * component on the zone and hands it the barrier group. The bus comes along +Z, passing the cones
 * first, then entering the zone, which ends at the barrier line.
 */
#include "content/props/Checkpost.h"

#include "content/props/Props.h"
#include "game/road/OverspeedingFine.h"

namespace busway::content {
using namespace engine;
using namespace props;

namespace {

// A low-poly police car, nose along +Z.
GameObject* PoliceCar(Transform* parent, Vector3 pos, float yaw) {
    GameObject* car = Empty("PoliceCar", parent, pos, {0, yaw, 0});
    Transform* t = T(car);
    Box("Body", t, {1.9f, 0.75f, 4.4f}, palette::marking, {0, 0.7f, 0});
    Box("Stripe", t, {1.94f, 0.22f, 4.44f}, kPoliceBlue, {0, 0.75f, 0});
    Box("Cabin", t, {1.7f, 0.6f, 2.2f}, palette::glass, {0, 1.35f, -0.2f});
    Box("Roof", t, {1.72f, 0.08f, 1.9f}, palette::marking, {0, 1.67f, -0.2f});
    Box("LightRed", t, {0.5f, 0.16f, 0.3f}, palette::lampRed, {-0.3f, 1.8f, -0.2f});
    Box("LightBlue", t, {0.5f, 0.16f, 0.3f}, palette::accent, {0.3f, 1.8f, -0.2f});
    // A cylinder stands upright by default, so the 90 degree roll lays its axle across the car.
    // Its centre height equals the radius, 0.36, which rests the wheel on the ground.
    for (float z : {-1.4f, 1.4f})
        for (float x : {-0.9f, 0.9f})
            SolidShared("Wheel", Mesh::SharedCylinder(0.36f, 0.26f, 12), Mat(palette::tyre), {x, 0.36f, z}, t, {0, 0, 90});
    return car;
}

// Every checkpost fines this much, so the fixed fine message stays true.
constexpr int kCheckpostFine = 200;

CheckpostParts Place(const PropSite& site) { return MakeCheckpost(site.parent, site.at); }

void Wire(const CheckpostParts& post, const PropWiring&) {
    auto* fine = post.zone->AddComponent<OverspeedingFine>();
    fine->fine = kCheckpostFine;
    // This is the group, not the arm inside it: hiding it takes the barrier away while the booth
    // and the officer stay.
    fine->ClosingBarrier = post.closingBarrier;
}

}  // namespace

CheckpostParts MakeCheckpost(Transform* parent, const Placement& at) {
    GameObject* root = Root("Checkpost", parent, at);
    Transform* t = T(root);
    float side = at.roadHalfWidth;
    Booth("Booth", t, {side + 2.0f, 0, 1.5f}, kPoliceBlue);
    road::TextBoard("PoliceBoard", t, "POLICE", 0.5f, kPoliceBlue, palette::marking, {side + 2.0f, 3.2f, 0.35f});
    PoliceCar(t, {side + 3.2f, 0, 9.0f}, -10.0f);
    road::Figure("Police", t, {side + 0.9f, 0, -1.0f}, -90.0f, 1.8f, kPoliceBlue, palette::textDark, kSkin);
    CheckpostParts parts{root};
    parts.closingBarrier = Empty("ClosingBarrier", t);
    parts.barrier = road::BarrierArm("Barrier", T(parts.closingBarrier), {side + 0.3f, 1.0f, 0}, side * 2.0f - 0.4f);
    // Centred at z -4.5 and 9 deep, the zone covers z -9 to 0 over the full road width, so the bus
    // is inside it before it reaches the arm at z 0.
    parts.zone = Zone("OverspeedingFine", t, {0, 2, -4.5f}, {side * 2.0f, 4, 9});
    // Cones funnelling the lane towards the post.
    for (int i = 0; i < 4; ++i)
        SolidShared("Cone", Mesh::SharedCylinder(0.18f, 0.6f, 8), Mat(palette::busStripe), {side - 0.4f, 0.3f, -16.0f + i * 3.0f}, t);
    return parts;
}

void RegisterCheckpostProp() { RegisterPropKind("checkpost", Place, Wire); }

}  // namespace busway::content
