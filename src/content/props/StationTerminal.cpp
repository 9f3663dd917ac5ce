/*
 * Builds a bus station from boxes on the positive x side of the road, working outwards from the
 * road's half width: bays first, then the building. The parts a world may already supply are
 * gathered in structure, so a caller can hide them and keep the pylon, the start marker and the
 * arrival zone. One displayName names the root and fills both boards.
 */
#include "content/props/StationTerminal.h"

namespace busway::content {
using namespace engine;
using namespace props;

StationTerminalParts MakeStationTerminal(Transform* parent, const Placement& at, const std::string& displayName) {
    GameObject* root = Empty(displayName, parent, at.position, {0, at.yaw, 0});
    Transform* t = T(root);
    StationTerminalParts parts{root};
    float side = at.roadHalfWidth;
    const float bayW = 4.6f;
    float x0 = side + 1.0f;  // the near edge of the bays
    for (int i = 0; i < 3; ++i) {
        // With a road half width of 7, x0 is 8 and the bay centres fall at 10.3, 14.9 and 19.5.
        float cx = x0 + bayW * (i + 0.5f);
        GameObject* b = Empty("Bay" + std::to_string(i), t, {cx, 0, 0});
        parts.structure.push_back(b);
        Box("Line", T(b), {0.15f, 0.03f, 18.0f}, palette::marking, {bayW * 0.5f, 0.04f, 0});
        Box("Platform", T(b), {0.9f, 0.2f, 16.0f}, palette::pavement, {bayW * 0.5f + 0.0f, 0.1f, 0});
    }
    // Canopy over the bays.
    GameObject* canopy = Empty("Canopy", t, {x0 + bayW * 1.5f, 0, 0});
    parts.structure.push_back(canopy);
    Box("Roof", T(canopy), {bayW * 3.0f + 1.0f, 0.4f, 22.0f}, palette::marking, {0, 5.6f, 0});
    Box("Fascia", T(canopy), {bayW * 3.0f + 1.1f, 0.35f, 22.1f}, palette::busStripe, {0, 5.35f, 0});
    for (int i = 0; i <= 3; ++i)
        for (float z : {-9.0f, 9.0f})
            Box("Pillar", T(canopy), {0.3f, 5.4f, 0.3f}, palette::metal, {-bayW * 1.5f + i * bayW, 2.7f, z});
    // The building behind the bays; its name faces the road.
    float bx = x0 + bayW * 3.0f + 6.0f;
    // Reaches from the road's edge to the building's centre, so it also runs in under the walls:
    // for a half width of 7, bx is 27.8 and the slab is 20.8 wide, centred on 17.4.
    parts.structure.push_back(Box("Apron", t, {bx - side, 0.05f, 40.0f}, palette::asphalt, {(bx + side) * 0.5f, 0.025f, 0}));
    GameObject* building = Empty("Building", t, {bx, 0, 0});
    parts.structure.push_back(building);
    Box("Walls", T(building), {10.0f, 7.0f, 32.0f}, palette::wall, {0, 3.5f, 0});
    Box("Roof", T(building), {10.6f, 0.5f, 32.6f}, palette::roof, {0, 7.25f, 0});
    // The walls' road face is at x = -5. Glass and doors stand slightly proud of it, the doors a
    // little further than the glass, so no two faces share a plane and flicker.
    Box("Glass", T(building), {0.08f, 2.4f, 24.0f}, palette::glass, {-5.02f, 1.6f, 0});
    Box("Doors", T(building), {0.1f, 2.6f, 3.0f}, palette::accent, {-5.04f, 1.3f, 0});
    road::TextBoard("NameBoard", T(building), displayName, 1.8f, palette::busStripe, palette::marking,
                    {-5.2f, 5.95f, 0}, {0, 90, 0}, 28.0f);
    // A pylon beside the road for drivers arriving, short of the platforms and their canopies;
    // its board stays clear of the kerb, where a double-decker's roof or the chase camera passes.
    GameObject* pylon = Empty("Pylon", t, {side + 4.0f, 0, -34.0f});
    Box("Mast", T(pylon), {0.4f, 4.5f, 0.4f}, palette::metal, {0, 2.25f, 0});
    road::TextBoard("Name", T(pylon), displayName, 0.9f, palette::busStripe, palette::marking, {0, 4.8f, -0.3f},
                    Vector3(0.0f), 6.0f);
    parts.startMarker = MarkerRing("StartMarker", t, {x0 + bayW * 0.5f, 0, 0}, 2.0f, palette::good);
    parts.arrival = Zone("Active", t, {x0 + bayW * 1.5f, 2, 0}, {bayW, 4, 14});
    // The zone's centre is 2 above the ground, so the ring goes back down by 2.
    MarkerRing("obj", T(parts.arrival), {0, -2, 0}, 2.0f, palette::gold);
    return parts;
}

}  // namespace busway::content
