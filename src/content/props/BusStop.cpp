/*
 * Builds a bus stop from simple shapes and empty points under one root, where x = 0 is the middle
 * of the road, +X leads to the kerb and z runs along the road. Offsets start from roadHalfWidth,
 * so the whole stop moves outward on a wider road. The caller gets handles to the parts that need
 * behaviour later; pickUpArea and zone stay null without pickUp, so check them before use.
 */
#include "content/props/BusStop.h"

#include <string>

namespace busway::content {
using namespace engine;
using namespace props;

BusStopParts MakeBusStop(Transform* parent, const Placement& at, bool pickUp, const char* name) {
    GameObject* root = Root(name, parent, at);
    Transform* t = T(root);
    float side = at.roadHalfWidth;
    float sx = side + 2.2f;  // shelter centre, on the pavement
    Box("Pavement", t, {4.4f, 0.15f, 10.0f}, palette::pavement, {side + 2.2f, 0.075f, 0});
    Box("Kerb", t, {0.3f, 0.18f, 10.0f}, palette::kerb, {side + 0.15f, 0.09f, 0});

    // Raised by 0.15 to stand on the pavement, whose box is 0.15 high and centred at 0.075.
    GameObject* shelter = Empty("Shelter", t, {sx, 0.15f, 0});
    Transform* sh = T(shelter);
    auto glassMat = Material::Create(Color{0.62f, 0.82f, 0.92f, 0.45f}, Material::Shader::Transparent);
    SolidShared("BackGlass", Mesh::SharedBox({0.06f, 2.1f, 4.0f}), glassMat, {1.0f, 1.25f, 0}, sh);
    for (float z : {-2.05f, 2.05f}) {
        SolidShared("SideGlass", Mesh::SharedBox({1.8f, 2.1f, 0.06f}), glassMat, {0.1f, 1.25f, z}, sh);
        for (float x : {-0.8f, 1.0f}) Box("Pillar", sh, {0.12f, 2.5f, 0.12f}, palette::metal, {x, 1.25f, z});
    }
    Box("Roof", sh, {2.4f, 0.16f, 4.6f}, palette::accent, {0.1f, 2.55f, 0});
    Box("RoofEdge", sh, {2.44f, 0.1f, 4.64f}, palette::marking, {0.1f, 2.43f, 0});

    GameObject* bench = Empty("Bench", sh, {0.55f, 0, 0});
    Box("Seat", T(bench), {0.5f, 0.08f, 3.0f}, palette::trunk, {0, 0.45f, 0});
    Box("Back", T(bench), {0.08f, 0.4f, 3.0f}, palette::trunk, {0.25f, 0.7f, 0});
    for (float z : {-1.3f, 1.3f}) Box("Leg", T(bench), {0.4f, 0.45f, 0.08f}, palette::metal, {0, 0.22f, z});

    GameObject* sign = Empty("SignPost", t, {side + 0.6f, 0.15f, -3.6f});
    Post(T(sign), {0, 0, 0}, 2.8f);
    auto icon = Material::Create(Color::white(), Material::Shader::Unlit);
    icon->mainTexture = road::BusIconTexture();
    Box("Board", T(sign), {0.7f, 0.7f, 0.06f}, Color::FromHex(0x1e5fb4), {0, 2.75f, 0.04f});
    // The board spans z 0.01 to 0.07, so icons at 0 and 0.08 clear its faces by 0.01 and do not
    // flicker against them.
    SolidShared("Icon", road::QuadMesh(0.66f, 0.66f), icon, {0, 2.75f, -0.0f}, T(sign));
    // The same from the other side, for drivers coming the other way.
    SolidShared("IconBack", road::QuadMesh(0.66f, 0.66f), icon, {0, 2.75f, 0.08f}, T(sign), {0, 180, 0});

    // In front of the shelter, so passengers walking to the bus pass clear of its glass.
    BusStopParts parts{root};
    GameObject* people = parts.passengers = Empty("Passengers", t, {sx - 1.3f, 0.15f, 0});
    // Staggers the spots: x alternates between -0.2 and 0.3 while z runs -1.5, -0.5, 0.5, 1.5. Yaw
    // -90 turns them towards the road.
    for (int i = 0; i < 4; ++i)
        parts.spots.push_back(Empty("Spot" + std::to_string(i), T(people), {(i % 2) * 0.5f - 0.2f, 0, -1.5f + i * 1.0f}, {0, -90, 0}));

    float laneX = side - 1.8f;  // the right-hand lane beside the kerb
    // The ring hangs from the root, not from PickUpArea, so it exists without pickUp too and is
    // not removed along with that group.
    parts.marker = MarkerRing("particle", t, {laneX, 0, 0}, 2.2f, palette::gold);
    if (pickUp) {
        parts.pickUpArea = Empty("PickUpArea", t, {laneX, 0, 0});
        parts.zone = Zone("CityBusStopPickUp", T(parts.pickUpArea), {0, 2, 0}, {3.6f, 4, 12});
        Empty("resetPos", T(parts.zone), {0, -2, 0});
    }
    return parts;
}

}  // namespace busway::content
