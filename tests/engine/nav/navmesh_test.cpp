#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/nav/NavMesh.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {

// A straight road strip between two centre points, flat across its width.
struct Strip {
    Vector3 a, b;
    float width;
};

struct Roads {
    std::vector<Strip> strips;
    NavMeshSources src;

    void Add(Vector3 a, Vector3 b, float width = 8.0f, bool flipWinding = false) {
        strips.push_back({a, b, width});
        const Vector3 dir = glm::normalize(Vector3(b.x - a.x, 0, b.z - a.z));
        const Vector3 side = Vector3(dir.z, 0, -dir.x) * (width * 0.5f);
        if (flipWinding)
            src.AddQuad(a + side, b + side, b - side, a - side);
        else
            src.AddQuad(a - side, b - side, b + side, a + side);
    }

    // Height of the road surface under p, if p lies on a strip (with a margin in metres).
    bool Under(Vector3 p, float margin, float& height) const {
        for (const Strip& s : strips) {
            const Vector3 ab(s.b.x - s.a.x, 0, s.b.z - s.a.z);
            const float len = glm::length(ab);
            const Vector3 dir = ab / len;
            const Vector3 ap(p.x - s.a.x, 0, p.z - s.a.z);
            const float along = glm::dot(ap, dir);
            const float across = glm::length(ap - dir * along);
            if (along < -margin || along > len + margin || across > s.width * 0.5f + margin) continue;
            height = s.a.y + (s.b.y - s.a.y) * std::clamp(along / len, 0.0f, 1.0f);
            return true;
        }
        return false;
    }

    // Every corner and every point between corners lies on a road, at the road's height.
    void ExpectOnRoads(const NavMeshPath& path) const {
        for (size_t i = 0; i + 1 < path.corners.size(); ++i)
            for (float t = 0; t <= 1.0f; t += 0.05f) {
                const Vector3 p = Lerp(path.corners[i], path.corners[i + 1], t);
                float h = 0;
                ASSERT_TRUE(Under(p, 0.3f, h)) << "segment " << i << " leaves the road at " << p.x << "," << p.z;
                if (t == 0) { EXPECT_NEAR(p.y, h, 0.5f) << "corner " << i << " is off the surface"; }
            }
    }
};

float Length(const NavMeshPath& p) {
    float len = 0;
    for (size_t i = 0; i + 1 < p.corners.size(); ++i) len += Distance(p.corners[i], p.corners[i + 1]);
    return len;
}

// An L: east along z = 0, then north up a ramp to 10 m.
Roads LRoads(bool flip) {
    Roads r;
    r.Add({-4, 0, 0}, {104, 0, 0}, 8, flip);
    r.Add({100, 0, -4}, {100, 0, 4}, 8, flip);  // the flat corner
    r.Add({100, 0, 4}, {100, 10, 104}, 8, flip);
    return r;
}

}  // namespace

// Either winding of the source triangles, and every way of partitioning the cells.
class LRoadPath : public ::testing::TestWithParam<std::tuple<bool, NavMeshPartition>> {};

TEST_P(LRoadPath, CornersFollowTheRoadRoundTheBendAndUpTheRamp) {
    Roads roads = LRoads(std::get<0>(GetParam()));
    NavMeshBuildSettings s;
    s.partition = std::get<1>(GetParam());
    NavMeshData nav;
    std::string error;
    ASSERT_TRUE(nav.Build(roads.src.vertices, roads.src.indices, s, &error)) << error;

    NavMeshPath path;
    ASSERT_TRUE(nav.CalculatePath({5, 0.5f, 0}, {100, 9.5f, 95}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 3u);  // it must turn at the bend, not cut across the field
    EXPECT_NEAR(path.corners.front().x, 5, 0.5f);
    EXPECT_NEAR(path.corners.front().z, 0, 0.5f);
    EXPECT_NEAR(path.corners.back().x, 100, 0.5f);
    EXPECT_NEAR(path.corners.back().z, 95, 0.5f);
    EXPECT_NEAR(path.corners.back().y, 9.5f, 0.5f);
    roads.ExpectOnRoads(path);
    EXPECT_LT(Length(path), 95 + 95 + 5);

    // The way back is the same road.
    NavMeshPath back;
    ASSERT_TRUE(nav.CalculatePath({100, 9.5f, 95}, {5, 0.5f, 0}, back));
    roads.ExpectOnRoads(back);
    EXPECT_NEAR(Length(back), Length(path), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Sources, LRoadPath,
                         ::testing::Combine(::testing::Bool(),
                                            ::testing::Values(NavMeshPartition::Watershed, NavMeshPartition::Monotone,
                                                              NavMeshPartition::Layers)));

TEST(NavMeshGrid, PathAcrossStitchedTilesStaysOnTheRoads) {
    // 4 x 4 roads 60 m apart; small tiles so the path crosses many tile seams.
    Roads roads;
    for (int i = 0; i < 4; ++i) {
        roads.Add({i * 60.0f, 0, -4}, {i * 60.0f, 0, 184});
        roads.Add({-4, 0, i * 60.0f}, {184, 0, i * 60.0f});
    }
    NavMeshBuildSettings s;
    s.tileSize = 32;
    NavMeshData nav;
    ASSERT_TRUE(nav.Build(roads.src.vertices, roads.src.indices, s));
    EXPECT_GT(nav.tileCount(), 4);

    struct Case { Vector3 from, to; float shortest; };
    const Case cases[] = {
        {{0, 0, 0}, {180, 0, 180}, 360},   // opposite corners
        {{30, 0, 0}, {60, 0, 150}, 180},   // mid-block to mid-block, across the blocks
        {{120, 0, 90}, {0, 0, 90}, 180},   // between two parallel roads, round a block
    };
    for (const Case& c : cases) {
        NavMeshPath path;
        ASSERT_TRUE(nav.CalculatePath(c.from, c.to, path));
        EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
        roads.ExpectOnRoads(path);
        EXPECT_NEAR(Distance(path.corners.front(), c.from), 0, 0.6f);
        EXPECT_NEAR(Distance(path.corners.back(), c.to), 0, 0.6f);
        // Corners hug the inner edges, so the path is no longer than the centre lines.
        EXPECT_LT(Length(path), c.shortest + 1);
    }
}

TEST(NavMeshGrid, GreedierSearchStaysWithinItsWeightOfTheShortestRoute) {
    // From A (0,0) to B (100,0): a short way round below (140 m), and a long one that starts
    // straight at B and then wanders off (260 m).
    Roads roads;
    roads.Add({0, 0, 4}, {0, 0, -24});
    roads.Add({-4, 0, -20}, {104, 0, -20});
    roads.Add({100, 0, -24}, {100, 0, 4});
    roads.Add({-4, 0, 0}, {64, 0, 0});
    roads.Add({60, 0, -4}, {60, 0, 84});
    roads.Add({56, 0, 80}, {104, 0, 80});
    roads.Add({100, 0, 84}, {100, 0, 2});
    for (float weight : {1.0f, 1.4f}) {
        SCOPED_TRACE(weight);
        NavMeshBuildSettings s;
        s.pathSearchWeight = weight;
        NavMeshData nav;
        ASSERT_TRUE(nav.Build(roads.src.vertices, roads.src.indices, s));
        NavMeshPath path;
        ASSERT_TRUE(nav.CalculatePath({0, 0, 0}, {100, 0, 0}, path));
        roads.ExpectOnRoads(path);
        EXPECT_LT(Length(path), 140 * weight + 1);
        NavMeshPath other;
        ASSERT_TRUE(nav.CalculatePath({60, 0, 40}, {100, 0, 40}, other));
        EXPECT_EQ(other.status, NavMeshPathStatus::PathComplete) << "the long way is open too";
    }
}

TEST(NavMeshGrid, ABridgeDeckIsReachedByItsRampNotFromTheRoadUnderIt) {
    // A deck at 6 m crosses over an east-west road; its only way up is a ramp from a road 100 m
    // to the south. Seen from above the two roads touch, yet the route must go round.
    Roads roads;
    roads.Add({-4, 0, 0}, {164, 0, 0});        // under the bridge
    roads.Add({0, 0, 4}, {0, 0, -104});        // west, down to the southern road
    roads.Add({-4, 0, -100}, {104, 0, -100});  // the southern road
    roads.Add({100, 0, -96}, {100, 6, -30});   // the ramp
    roads.Add({100, 6, -30}, {100, 6, 30});    // the deck, over the road at z = 0
    NavMeshData nav;
    std::string error;
    ASSERT_TRUE(nav.Build(roads.src.vertices, roads.src.indices, {}, &error)) << error;

    NavMeshPath path;
    ASSERT_TRUE(nav.CalculatePath({150, 0, 0}, {100, 6, 20}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_NEAR(Distance(path.corners.back(), {100, 6, 20}), 0, 0.6f);
    // West 150 m, south 100, east 100 and up the ramp 120: never up through the deck.
    EXPECT_GT(Length(path), 440);
    EXPECT_LT(Length(path), 480);
}

TEST(NavMeshSample, FindsTheNearestRoadPointWithinTheDistanceOnly) {
    Roads roads = LRoads(false);
    NavMeshData nav;
    ASSERT_TRUE(nav.Build(roads.src.vertices, roads.src.indices));
    // The road along z = 0 is 8 wide; the mesh stops one cell short of its edge.
    struct Case { Vector3 point; float maxDistance; bool found; Vector3 expected; };
    const Case cases[] = {
        {{50, 1.5f, 0}, 2, true, {50, 0, 0}},       // above the road: straight down
        {{50, 0, 7}, 5, true, {50, 0, 3.5f}},       // beside it: to the edge
        {{50, 0, 7}, 3, false, {}},                 // beside it, but too far
        {{50, 0, -20}, 10, false, {}},              // in the field
        {{100, 5, 54}, 2, true, {100, 5, 54}},      // halfway up the ramp
        {{100, 8, 54}, 2, false, {}},               // 3 m over the ramp
    };
    for (const Case& c : cases) {
        NavMeshHit hit;
        const bool found = nav.SamplePosition(c.point, c.maxDistance, hit);
        EXPECT_EQ(found, c.found) << c.point.x << "," << c.point.y << "," << c.point.z << " within " << c.maxDistance;
        EXPECT_EQ(hit.hit, c.found);
        if (!found || !c.found) continue;
        EXPECT_NEAR(hit.position.x, c.expected.x, 0.3f);
        EXPECT_NEAR(hit.position.y, c.expected.y, 0.3f);
        EXPECT_NEAR(hit.position.z, c.expected.z, 0.6f);
        EXPECT_LE(hit.distance, c.maxDistance);
    }
}

TEST(NavMeshPathQuery, UnreachableAndOffMeshGoals) {
    Roads roads;
    roads.Add({0, 0, 0}, {50, 0, 0});
    roads.Add({0, 0, 40}, {50, 0, 40});  // a second road, not joined to the first
    NavMeshData nav;
    ASSERT_TRUE(nav.Build(roads.src.vertices, roads.src.indices));

    NavMeshPath path;
    ASSERT_TRUE(nav.CalculatePath({5, 0, 0}, {45, 0, 40}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    float h;
    EXPECT_TRUE(roads.Under(path.corners.back(), 0.3f, h));
    EXPECT_LT(std::abs(path.corners.back().z), 4.0f) << "a partial path ends on the road it can drive";

    // A goal far from any road gives nothing and leaves no corners behind.
    EXPECT_FALSE(nav.CalculatePath({5, 0, 0}, {25, 0, 20}, path));
    EXPECT_TRUE(path.corners.empty());
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);

    NavMeshData none;
    NavMeshHit hit;
    EXPECT_FALSE(none.CalculatePath({5, 0, 0}, {45, 0, 0}, path));
    EXPECT_FALSE(none.SamplePosition({5, 0, 0}, 100, hit));
}

TEST(NavMeshBuild, RejectsSourcesWithNothingWalkable) {
    NavMeshData nav;
    std::string error;
    const std::vector<Vector3> none;
    EXPECT_FALSE(nav.Build(none, std::vector<int>{}, {}, &error));
    EXPECT_FALSE(error.empty());

    // A wall only, and a triangle whose indices point past the vertices.
    const std::vector<Vector3> wall = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    EXPECT_FALSE(nav.Build(wall, std::vector<int>{0, 1, 2, 0, 2, 3, 0, 5, 9}, {}, &error));
    EXPECT_TRUE(nav.empty());

    // A good build after a failed one works, and a failed one drops the old mesh.
    Roads roads;
    roads.Add({0, 0, 0}, {50, 0, 0});
    ASSERT_TRUE(nav.Build(roads.src.vertices, roads.src.indices));
    EXPECT_FALSE(nav.Build(wall, std::vector<int>{0, 1, 2}, {}, &error));
    NavMeshHit hit;
    EXPECT_FALSE(nav.SamplePosition({25, 0, 0}, 2, hit));
}

class SceneNavMesh : public SceneFixture {};

TEST_F(SceneNavMesh, BelongsToTheSceneThatBuiltIt) {
    SceneManager::Register("NavRoads", [] {
        Roads roads;
        roads.Add({0, 0, 0}, {50, 0, 0});
        NavMesh::Build(roads.src.vertices, roads.src.indices);
    });
    SceneManager::Register("NavEmpty", [] {});

    SceneManager::LoadScene("NavRoads");
    Frame();
    ASSERT_TRUE(NavMesh::isBuilt());
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({25, 1, 0}, 2, hit));

    SceneManager::LoadScene("NavEmpty");
    Frame();
    EXPECT_FALSE(NavMesh::isBuilt());
    EXPECT_FALSE(NavMesh::SamplePosition({25, 1, 0}, 2, hit));
}
