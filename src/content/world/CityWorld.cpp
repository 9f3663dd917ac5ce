/*
 * Builds the grid city: the road graph comes first, then road and lane geometry, named sockets,
 * reset zones, pavements, blocks of buildings or parks, and finally street furniture and ground.
 * Everything goes through one working Build, whose network, props, navigation quads, sockets and
 * keep-clear list are shared by the steps. The order matters: node radii are settled before
 * anything asks for a trimmed road, and stops are recorded as keep-clear before furniture is
 * placed. Finish then runs over the filled Build, and the sockets are moved into the result last.
 */
#include <cmath>

#include "content/world/World.h"
#include "content/world/WorldKit.h"
#include "engine/physics/Collider.h"

namespace busway::content {

using namespace worldkit;

BuiltWorld BuildCityWorld(bool navigation) {
    BuiltWorld out;
    Build w;
    w.net = CityNetwork();
    auto* root = GameObject::Create("World");
    auto* colliders = Empty("Colliders", &root->transform());
    auto* tgo = GameObject::Create("TrafficSystem", &root->transform());
    out.traffic = tgo->AddComponent<TrafficSystem>();
    // Must run before the roads are built, because Trimmed cuts each road back by its end nodes'
    // radii and every length below depends on that. Nodes without a radius stay untrimmed.
    for (auto& n : w.net.nodes)
        if (n.radius > 0) n.radius = 5.0f;

    BuildRoads(w, true, true);
    BuildLanes(w);
    // Grid corners join only two streets and the final terminal one, so neither gets crossings.
    for (size_t i = 0; i < w.net.nodes.size(); ++i)
        if (w.net.nodes[i].radius > 0 && w.net.RoadsAt(int(i)).size() >= 3) Zebras(w, int(i));
    LightSockets(w, out.traffic, "");

    // Bus stops on every third street, one side each.
    int stop = 0;
    for (size_t ri = 0; ri < w.net.roads.size(); ++ri) {
        const Road& r = w.net.roads[ri];
        // Picks roads 1, 4, 7 and so on. The side comes from ri / 3 % 2, so road 1 uses side 0,
        // road 4 side 1 and road 7 side 0 again.
        if (!r.traffic || ri % 3 != 1) continue;
        float len = Length(w.net.Trimmed(int(ri)));
        Socket& s = w.OnRoad("BusStop_" + std::to_string(stop++), "busStop", int(ri), int(ri / 3) % 2, len * 0.5f);
        w.keepClear.push_back(s.position);
    }
    {
        // Start on the west avenue heading north; the final station east of the grid.
        int startRoad = 0;
        // Avenue0_1 lies in the x = 0 column and runs towards +Z. If the name in CityNetwork
        // changes, this falls back to road 0 without any error.
        for (size_t i = 0; i < w.net.roads.size(); ++i)
            if (w.net.roads[i].name == "Avenue0_1") startRoad = int(i);
        w.keepClear.push_back(w.OnRoad("CourtesyStart", "courtesyStart", startRoad, 0, 20.0f).position);
        int t = CityFinalNode(w.net);
        // The final node has exactly one road, so index 0 exists. That road was added with the
        // grid junction as its a end, which makes end minus a point outwards along the road.
        int road = w.net.RoadsAt(t)[0];
        const Road& r = w.net.roads[size_t(road)];
        float len = Length(w.net.Trimmed(road));
        w.OnRoad("FinalStation", "finalStation", road, 0, len - 22.0f);
        Vector3 end = w.net.nodes[size_t(t)].position;
        Terminal(w, &colliders->transform(), end, glm::normalize(end - w.net.nodes[size_t(r.a)].position), r.halfWidth(), "Final", true);
        w.Add("MinimapCenter", "minimapCenter", Vector3(0.0f), 0.0f, 0.0f);
    }
    // Reset zones round the edge, just outside the outer streets; the road to the final
    // station leaves a gap on the east side.
    {
        float e = kCityHalfExtent + 5.0f + 25.0f, full = kCityHalfExtent * 2 + 110.0f;
        // The gap is centred on the street that leads out to the station.
        float gz = w.net.nodes[size_t(CityFinalNode(w.net))].position.z, lo = -full * 0.5f, hi = full * 0.5f;
        // Lengths of the two east pieces, leaving a 90 m gap around gz. With full 600 and gz 0, lo
        // is -300 and below is 255, so the first piece is centred at -172.5 and covers -300 to
        // -45.
        float below = (gz - 45.0f) - lo, above = hi - (gz + 45.0f);
        const struct { Vector3 c; float yaw, length; } zones[] = {
            {{0, 0, -e}, 90.0f, full},  {{0, 0, e}, 270.0f, full}, {{-e, 0, 0}, 180.0f, full},
            {{e, 0, lo + below * 0.5f}, 0.0f, below}, {{e, 0, hi - above * 0.5f}, 0.0f, above}};
        int k = 0;
        for (auto& z : zones) {
            Socket& s = w.Add("reset_" + std::to_string(k++), "reset", z.c, z.yaw, 5.0f);
            s.length = z.length;
            s.width = 40.0f;
        }
        // An outer sidewalk round the grid.
        float o = kCityHalfExtent + 5.0f + 2.0f, len = kCityHalfExtent * 2 + 18.0f;
        // Each strip is 4 m deep and centred 7 m outside the grid line, so it covers 5 to 9 m. The
        // 18 m added to len takes it 9 m past both ends, which fills the corners.
        for (int side = 0; side < 4; ++side) {
            Quaternion q = Euler(0, side * 90.0f, 0);
            Vector3 c = q * Vector3(0, 0, o);
            w.props.Box(c, {len, 0.15f, 4.0f}, side * 90.0f, kPavement);
            // Centred at 5.15 m with a depth of 0.3, the kerb's outer face is flush with the
            // strip's road edge at 5 m, and it stands 0.05 above the paving.
            w.props.Box(q * Vector3(0, 0, o - 1.85f), {len, 0.2f, 0.3f}, side * 90.0f, kKerb);
            auto* slab = GameObject::Create("Sidewalk", &colliders->transform());
            // props.Box takes the centre of the bottom face, while the collider is centred on its
            // transform, hence the lift by half the 0.15 thickness.
            slab->transform().localPosition = c + Vector3(0, 0.075f, 0);
            slab->transform().localRotation = q;
            slab->AddComponent<BoxCollider>(Vector3(0.0f), Vector3(len, 0.15f, 4.0f));
            Vector3 y(0, 0.15f, 0);
            w.nav.AddQuad(c + q * Vector3(-len / 2, 0, -2) + y, c + q * Vector3(len / 2, 0, -2) + y, c + q * Vector3(len / 2, 0, 2) + y,
                          c + q * Vector3(-len / 2, 0, 2) + y);
        }
    }

    // Blocks: a raised pavement slab with kerbs, then buildings or a park.
    const float h = kCityHalfExtent, road = 5.0f;
    for (int bz = 0; bz + 1 < kCityGrid; ++bz)
        for (int bx = 0; bx + 1 < kCityGrid; ++bx) {
            // kCityGrid junctions a side enclose kCityGrid - 1 blocks, each centred half a spacing
            // in from its corner junction.
            Vector3 c(-h + (bx + 0.5f) * kCitySpacing, 0, -h + (bz + 0.5f) * kCitySpacing);
            float half = kCitySpacing * 0.5f - road;
            w.props.Box(c, {half * 2, 0.15f, half * 2}, 0, kPavement);
            for (int s = 0; s < 4; ++s) {
                float yaw = s * 90.0f;
                Vector3 edge = c + Euler(0, yaw, 0) * Vector3(0, 0, half - 0.15f);
                w.props.Box(edge, {half * 2, 0.2f, 0.3f}, yaw, kKerb);
                // Sidewalk ring for walkers.
                Quaternion q = Euler(0, yaw, 0);
                Vector3 y(0, 0.15f, 0);
                // The inner edge is 4 m shorter at each end, so the four pieces meet along the
                // corner diagonals without overlapping.
                w.nav.AddQuad(c + q * Vector3(-half, 0, half) + y, c + q * Vector3(half, 0, half) + y,
                              c + q * Vector3(half - 4, 0, half - 4) + y, c + q * Vector3(-half + 4, 0, half - 4) + y);
            }
            auto* slab = GameObject::Create("Block", &colliders->transform());
            slab->transform().localPosition = c + Vector3(0, 0.075f, 0);
            slab->AddComponent<BoxCollider>(Vector3(0.0f), Vector3(half * 2, 0.15f, half * 2));
            bool park = (bx == 1 && bz == 3) || (bx == 3 && bz == 1);
            Vector3 top = c + Vector3(0, 0.15f, 0);
            // The slab, kerbs and collider are already in place, so a park only skips the
            // buildings.
            if (park) {
                w.props.Box(top, {half * 2 - 8, 0.05f, half * 2 - 8}, 0, palette::grass);
                for (int i = 0; i < 18; ++i) Tree(w, top + Vector3(w.Rand(-half + 8, half - 8), 0, w.Rand(-half + 8, half - 8)), w.Rand(0.9f, 1.4f), false);
                continue;
            }
            // Is 1 at the map's middle and falls to 0 at 1.2 times the half extent; beyond that it
            // goes negative, which the max below clamps. Heights therefore run from about 22 to 65
            // in the middle and 7 to 15 at the far corners.
            float centreness = 1.0f - glm::length(c) / (h * 1.2f);
            int plots = 3;
            float plot = (half * 2 - 10.0f) / plots;
            for (int px = 0; px < plots; ++px)
                for (int pz = 0; pz < plots; ++pz) {
                    if (px == 1 && pz == 1) continue;  // courtyard
                    Vector3 p = top + Vector3(-half + 5 + (px + 0.5f) * plot, 0, -half + 5 + (pz + 0.5f) * plot);
                    float height = 7.0f + std::max(0.0f, centreness) * w.Rand(15.0f, 50.0f) + w.Rand(0.0f, 8.0f);
                    // Taking at least 2 m off the plot in each direction keeps neighbouring
                    // buildings apart.
                    Vector3 size{plot - w.Rand(2.0f, 5.0f), height, plot - w.Rand(2.0f, 5.0f)};
                    Building(w, &colliders->transform(), p, size, 0.0f, kBuildingColors[w.RandInt(0, 6)]);
                }
        }
    // Street furniture along every street, clear of the stops.
    for (size_t ri = 0; ri < w.net.roads.size(); ++ri) {
        const Road& r = w.net.roads[ri];
        auto line = w.net.Trimmed(int(ri));
        float len = Length(line);
        // A road trimmed down to a single point has length 0, so the loop never runs for it.
        for (float d = 8.0f; d < len - 6.0f; d += 14.0f) {
            Vector3 fwd;
            Vector3 p = PointAt(line, d, &fwd);
            for (float s : {-1.0f, 1.0f}) {
                Vector3 at = p + RightOf(fwd) * s * (r.halfWidth() + 1.2f) + Vector3(0, 0.15f, 0);
                if (w.NearKept(at, 12.0f)) continue;
                // Cycles by slot: d = 8 gives 0, 22 gives 1, 36 gives 2 and 50 gives 0 again. Slot
                // 2 stays empty except on every fourth road.
                int k = int(d / 14.0f) % 3;
                if (k == 0) Lamp(w, at, RightOf(fwd) * -s);
                else if (k == 1) Tree(w, at + RightOf(fwd) * s * 0.6f, 0.75f, false);
                else if (int(ri) % 4 == 0) Bench(w, at + RightOf(fwd) * s * 1.8f, YawOf(fwd) + (s > 0 ? -90.0f : 90.0f));
            }
        }
    }
    Ground(w, &root->transform(), 700.0f, 40, [](Vector3 p) {
        return Shade(Color::Lerp(palette::grass, palette::grassDark, Noise(p)), 0.8f);
    });
    Finish(w, out, root, navigation);
    // The city is small and seen from above on the mini-map: fog only far out.
    auto* look = root->GetComponent<WorldLook>();
    // The look is fetched after Finish, since nothing in this function adds a WorldLook to root
    // directly; keep that order.
    look->fogStart = 250.0f;
    look->fogEnd = 700.0f;
    out.sockets = std::move(w.sockets);
    return out;
}

}  // namespace busway::content
