#include "content/props/FuelStation.h"

#include "content/props/Props.h"
#include "engine/render/MeshRenderer.h"
#include "game/road/ActiveFuelStation.h"

namespace busway::content {
using namespace engine;
using namespace props;

namespace {

FuelStationParts Place(const PropSite& site) { return MakeFuelStation(site.parent, site.at); }

void Wire(const FuelStationParts& station, const PropWiring&) {
    station.zone->AddComponent<ActiveFuelStation>()->FuelStationIcon = station.icon;
}

}  // namespace

FuelStationParts MakeFuelStation(Transform* parent, const Placement& at) {
    GameObject* root = Root("FuelStation", parent, at);
    Transform* t = T(root);
    float side = at.roadHalfWidth;
    float lane = side + 5.0f;  // the pump lane beside the road
    Box("Forecourt", t, {16.0f, 0.06f, 30.0f}, palette::asphalt, {side + 8.0f, 0.03f, 0});
    Box("Island", t, {1.4f, 0.2f, 10.0f}, palette::kerb, {lane + 2.4f, 0.1f, 0});
    // Centred 1.2 beyond the lane, the 8 wide roof spans lane - 2.8 to lane + 5.2 and so covers
    // both the pump lane and the island.
    GameObject* canopy = Empty("Canopy", t, {lane + 1.2f, 0, 0});
    Box("Roof", T(canopy), {8.0f, 0.5f, 14.0f}, palette::marking, {0, 5.4f, 0});
    Box("Fascia", T(canopy), {8.1f, 0.3f, 14.1f}, palette::busStripe, {0, 5.2f, 0});
    for (float x : {-3.5f, 3.5f})
        for (float z : {-6.0f, 6.0f}) Box("Pillar", T(canopy), {0.35f, 5.2f, 0.35f}, palette::metal, {x, 2.6f, z});
    for (int i = 0; i < 2; ++i) {
        // The pumps stand on the island's top at 0.2, at z -2.5 and 2.5, with their hoses on the
        // side facing the lane.
        GameObject* pump = Empty("Pump" + std::to_string(i), t, {lane + 2.4f, 0.2f, i ? 2.5f : -2.5f});
        Box("Body", T(pump), {0.7f, 1.7f, 0.9f}, palette::busStripe, {0, 0.85f, 0});
        Box("Screen", T(pump), {0.72f, 0.35f, 0.6f}, palette::glass, {0, 1.35f, 0});
        Box("Hose", T(pump), {0.1f, 0.8f, 0.1f}, palette::tyre, {-0.4f, 0.9f, 0.2f});
    }
    // At z -19 the sign stands 4 before the forecourt, which starts at z -15, so an approaching
    // driver reads it before the turn-in.
    GameObject* price = Empty("PriceSign", t, {side + 0.9f, 0, -19.0f});
    Box("Pylon", T(price), {0.3f, 4.0f, 0.3f}, palette::metal, {0, 2.0f, 0});
    road::TextBoard("Name", T(price), "FUEL", 0.8f, palette::busStripe, palette::marking, {0, 4.6f, -0.2f});
    road::TextBoard("Price", T(price), "4 / L", 0.6f, palette::textDark, palette::gold, {0, 3.7f, -0.2f});
    GameObject* shop = Empty("Shop", t, {side + 13.5f, 0, 4.0f});
    Box("Walls", T(shop), {4.0f, 3.2f, 8.0f}, palette::wall, {0, 1.6f, 0});
    Box("Roof", T(shop), {4.4f, 0.3f, 8.4f}, palette::roof, {0, 3.35f, 0});
    Box("Glass", T(shop), {0.06f, 1.6f, 5.0f}, palette::glass, {-2.02f, 1.4f, 0});
    GameObject* zone = Zone("ActiveFuelStation", t, {lane, 2, 0}, {4.5f, 4, 12});
    GameObject* icon = Empty("FuelStationIcon", t, {lane, 7.2f, 0});
    Box("Pin", T(icon), {0.9f, 0.9f, 0.9f}, palette::gold, {0, 0, 0}, {45, 0, 45});
    // Runs while "Pin" is the sole child, so the renderer found is the pin's. The beam added next
    // brings its own glow.
    icon->GetComponentInChildren<MeshRenderer>()->materials[0] = Glow(palette::gold);
    // Its centre is at 7.2 - 3.6 = 3.6 and its length is 6, so it reaches from 0.6 to 6.6 above
    // the ground, just under the pin.
    SolidShared("Beam", Mesh::SharedCylinder(0.08f, 6.0f, 6), Glow(palette::gold), {0, -3.6f, 0}, T(icon));
    return {root, zone, icon};
}

void RegisterFuelStationProp() { RegisterPropKind("fuel", Place, Wire); }

}  // namespace busway::content
