/*
 * Builds a road-wide trigger with a hidden hamlet under it, then gives the trigger an ActiveScene
 * component that holds the hamlet's root. Placing and wiring are separate passes, and
 * SceneSwitchParts carries both objects from one to the other.
 */
#include "content/props/SceneSwitch.h"

#include <string>

#include "content/props/Props.h"
#include "game/road/RoadZones.h"

namespace busway::content {
using namespace engine;
using namespace props;

namespace {

SceneSwitchParts Place(const PropSite& site) { return MakeSceneSwitchZone(site.parent, site.at); }

void Wire(const SceneSwitchParts& parts, const PropWiring&) { parts.zone->AddComponent<ActiveScene>()->scene = parts.scene; }

}  // namespace

SceneSwitchParts MakeSceneSwitchZone(Transform* parent, const Placement& at) {
    GameObject* z = RoadZone("ActiveScene", parent, at);
    // Undoes the 2 by which RoadZone raises the trigger, so the houses stand at road level.
    GameObject* scene = Empty("scene", &z->transform(), {0, -2, 0});
    // What the zone brings into view: a hamlet of houses and trees on both sides of the road ahead.
    static const Color walls[] = {Color::FromHex(0xf1e4c8), Color::FromHex(0xd9c2a0), Color::FromHex(0xe8d6b0)};
    static const Color roofs[] = {Color::FromHex(0xb5523b), Color::FromHex(0x8c4a32)};
    for (int i = 0; i < 6; ++i) {
        // Houses alternate sides, right first, at three depths: with a half width of 7.5 the first
        // three stand at x 23.5, -26.5 and 29.5.
        float side = (i % 2 ? -1.0f : 1.0f) * (at.roadHalfWidth + 16.0f + float(i % 3) * 3.0f);
        GameObject* house = Empty("House" + std::to_string(i), T(scene), {side, 0, 40.0f + float(i) * 22.0f});
        Box("Walls", T(house), {7, 4.5f, 9}, walls[i % 3], {0, 2.25f, 0});
        // A pitched roof of two slabs meeting over the middle.
        Box("RoofLeft", T(house), {4.6f, 0.3f, 9.6f}, roofs[i % 2], {-1.88f, 5.82f, 0}, {0, 0, 35});
        // At 35 degrees a 4.6 slab covers about 3.77 across, so centres at 1.88 make the slabs
        // meet at x 0 while their outer edges come down to the wall top at 4.5.
        Box("RoofRight", T(house), {4.6f, 0.3f, 9.6f}, roofs[i % 2], {1.88f, 5.82f, 0}, {0, 0, -35});
        Box("Gables", T(house), {5.4f, 1.6f, 9.0f}, walls[i % 3], {0, 5.3f, 0});
        for (int k = 0; k < 2; ++k) {
            // Trees go on the side of the house away from the road.
            GameObject* tree = Empty("Tree", T(house), {(side > 0 ? 1.0f : -1.0f) * 7.0f, 0, float(k) * 9.0f - 4.5f});
            Box("Trunk", T(tree), {0.4f, 2.4f, 0.4f}, Color::FromHex(0x6b4a2f), {0, 1.2f, 0});
            SolidShared("Crown", Mesh::SharedSphere(1.8f, 10), Mat(palette::grassDark), {0, 3.6f, 0}, T(tree));
        }
    }
    scene->SetActive(false);
    return {z, scene};
}

void RegisterSceneSwitchProp() {
    RegisterPropKind("densityHigh", Place, Wire);
    RegisterPropKind("sceneSwitch", Place, Wire);
}

}  // namespace busway::content
