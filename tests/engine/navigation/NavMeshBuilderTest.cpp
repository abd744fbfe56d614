/*
 * Bakes small triangle soups into navmeshes and checks the result through point queries, since a
 * mesh's polygons are an awkward thing to compare directly. Soups supply vertices, indices and
 * solid ranges; Build turns them into a mesh or into null plus a reason, and NavMeshQuery then
 * tells which points lie near walkable ground. The last test bakes in tiles through the
 * process-wide BakedTileCache, so it clears that cache first and leaves it cleared with a 32 MiB
 * budget.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include <glm/trigonometric.hpp>

#include "engine/navigation/BakedTileCache.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshQuery.h"
#include "engine/navigation/NavTestSoup.h"

using engine::internal::kAllAreas;
using engine::internal::NavMeshBuilder;
using engine::internal::NavMeshBuildSettings;
using engine::internal::NavMeshQuery;
using engine::internal::NavSample;

namespace {

// True when some mesh point of any area lies within `within` of p; the sample itself is dropped.
// The distance counts in all directions, so a small `within` is needed to test a spot close to a
// mesh edge.
bool OnMesh(const NavMeshQuery& q, glm::vec3 p, float within = 0.3f) {
    NavSample s;
    return q.SamplePosition(p, within, kAllAreas, s);
}

}  // namespace

TEST(NavMeshBuilder, BakesTheFloorAndLeavesTheObstacleAndItsClearanceOut) {
    NavTestSoup soup;
    soup.Floor(-10, 10, -5, 5);
    soup.Box({0, 1, 0}, {1, 1, 1});
    std::string error;
    auto mesh = NavMeshBuilder::Build(soup.vertices, soup.indices, {}, soup.solids, &error);
    ASSERT_TRUE(mesh) << error;
    NavMeshQuery q(mesh);

    EXPECT_TRUE(OnMesh(q, {-6, 0, 0}));
    EXPECT_TRUE(OnMesh(q, {0, 0, 3}));
    EXPECT_FALSE(OnMesh(q, {0, 0, 0})) << "under the box";
    // The box side is at z = 1, so this point is 0.2 out and the query reaches to z = 1.3. A miss
    // means the cleared strip is wider than 0.3.
    EXPECT_FALSE(OnMesh(q, {0, 0, 1.2f}, 0.1f)) << "within one agent radius of the box side";
    // The same margin at the rim: the floor ends at x = -10 and the query reaches to x = -9.7.
    EXPECT_FALSE(OnMesh(q, {-9.8f, 0, 0}, 0.1f)) << "within one agent radius of the floor edge";
}

TEST(NavMeshBuilder, FillsSolidsSoNothingInsideABigBoxIsWalkable) {
    NavTestSoup soup;
    // The slab spans y from -0.5 to 0, so its top is the ground, and the box on it spans y from 0
    // to 4 and 3 units each way in x and z.
    soup.Box({0, -0.25f, 0}, {15, 0.25f, 15});
    soup.Box({0, 2, 0}, {3, 2, 3});
    std::string error;
    auto solid = NavMeshBuilder::Build(soup.vertices, soup.indices, {}, soup.solids, &error);
    ASSERT_TRUE(solid) << error;
    NavMeshQuery q(solid);
    // The nearest open ground is beyond x or z = 3 and the roof is at y = 4, both far outside a
    // reach of 0.5, so only a floor inside the box could give a hit.
    EXPECT_FALSE(OnMesh(q, {0, 0, 0}, 0.5f)) << "inside the box";
    EXPECT_TRUE(OnMesh(q, {0, 4, 0}, 0.5f)) << "its roof";
    EXPECT_TRUE(OnMesh(q, {8, 0, 0}, 0.5f));

    // The same faces as loose triangles leave a hollow that Recast would happily walk.
    auto hollow = NavMeshBuilder::Build(soup.vertices, soup.indices, {}, {}, &error);
    // Leaving out the solid ranges is the only difference from the first bake, which shows that
    // the ranges, not the triangles, are what close the inside.
    ASSERT_TRUE(hollow) << error;
    EXPECT_TRUE(OnMesh(NavMeshQuery(hollow), {0, 0, 0}, 0.5f));
}

TEST(NavMeshBuilder, BakesTheSameMeshWhicheverWayTheTrianglesAreWound) {
    NavTestSoup upward, downward;
    upward.Floor(-10, 10, -5, 5);
    // The corners run the other way round than in Floor: (b - a) x (c - a) points to -y here and
    // to +y there. The covered rectangle is the same.
    downward.Quad({-10, 0, -5}, {10, 0, -5}, {10, 0, 5}, {-10, 0, 5});
    std::string errorA, errorB;
    auto a = NavMeshBuilder::Build(upward.vertices, upward.indices, {}, {}, &errorA);
    auto b = NavMeshBuilder::Build(downward.vertices, downward.indices, {}, {}, &errorB);
    ASSERT_TRUE(a) << errorA;
    ASSERT_TRUE(b) << errorB;
    EXPECT_EQ(a->polygonCount(), b->polygonCount());
}

TEST(NavMeshBuilder, KeepsSlopesUpToTheAgentSlopeOnly) {
    struct Case {
        float slopeDegrees;
        bool walkable;
    };
    for (const Case c : {Case{20, true}, Case{60, false}}) {
        NavTestSoup soup;
        // The quad runs 10 units along x, so the rise is 10 * tan(slope): about 3.64 at 20 degrees
        // and 17.32 at 60.
        const float rise = 10.0f * std::tan(glm::radians(c.slopeDegrees));
        soup.Quad({-5, 0, -5}, {-5, 0, 5}, {5, rise, 5}, {5, rise, -5});
        std::string error;
        auto mesh = NavMeshBuilder::Build(soup.vertices, soup.indices, {}, soup.solids, &error);
        // The slope is the only surface in the soup, so when it is too steep nothing walkable is
        // left and Build returns null instead of an empty mesh.
        EXPECT_EQ(mesh != nullptr, c.walkable) << c.slopeDegrees << " degrees: " << error;
    }
}

TEST(NavMeshBuilder, RefusesBadInputWithAReason) {
    NavTestSoup floor;
    floor.Floor(-10, 10, -5, 5);
    NavMeshBuildSettings zeroRadius;
    zeroRadius.agentRadius = 0;
    NavMeshBuildSettings hugeArea;
    // On the 20 x 10 floor this asks for 20000 x 10000 cells.
    hugeArea.cellSize = 0.001f;
    NavTestSoup tiny;
    // Clearance of more than 0.25 taken from each side leaves nothing of a floor 0.5 wide.
    tiny.Floor(0, 0.5f, 0, 0.5f);
    struct Case {
        const char* name;
        std::vector<glm::vec3> vertices;
        std::vector<int> indices;
        NavMeshBuildSettings settings;
        // A part of the expected message, not the whole of it.
        const char* error;
        // The default lets rows without solids stop at the error text.
        std::vector<engine::internal::NavMeshSolid> solids = {};
    };
    // Each row breaks one thing and leaves the rest valid, so the message can be tied to its
    // cause. Solids are {first triangle, count} and the message prints first..first + count - 1:
    // {1, 2} gives 1..2 when the floor has only triangles 0 and 1, and {0, 0} gives 0..-1.
    const Case cases[] = {
        {"no triangles", floor.vertices, {}, {}, "no triangles to bake"},
        {"ragged indices", floor.vertices, {0, 1, 2, 0}, {}, "index count 4 is not a multiple of 3"},
        {"index out of range", floor.vertices, {0, 1, 9}, {}, "triangle 0 refers to vertex 9 of 4"},
        {"non-finite vertex",
         {{0, 0, 0}, {1, 0, 0}, {0, 0, std::numeric_limits<float>::quiet_NaN()}},
         {0, 1, 2},
         {},
         "vertex 2 is not finite"},
        {"zero radius", floor.vertices, floor.indices, zeroRadius, "agentRadius must be > 0 (got 0)"},
        {"grid too large", floor.vertices, floor.indices, hugeArea, "raise cellSize"},
        {"too small for the agent",
         tiny.vertices,
         tiny.indices,
         {},
         "no walkable area for an agent of this size"},
        {"solid past the end",
         floor.vertices,
         floor.indices,
         {},
         "solid 0 covers triangles 1..2 of 2",
         {{1, 2}}},
        {"empty solid", floor.vertices, floor.indices, {}, "solid 0 covers triangles 0..-1 of 2", {{0, 0}}},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(NavMeshBuilder::Build(c.vertices, c.indices, c.settings, c.solids, &error)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}

TEST(NavMeshTiles, ATileSizeBelowSixteenIsRefused) {
    const std::vector<glm::vec3> vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    const std::vector<int> indices = {0, 1, 2, 0, 2, 3};
    engine::internal::NavMeshBuildSettings settings;
    // 0 is accepted as well as 16 and up, so the refused values lie between them or below zero.
    settings.tileSize = 8;
    std::string error;
    EXPECT_FALSE(engine::internal::NavMeshBuilder::Build(vertices, indices, settings, {}, &error));
    EXPECT_EQ(error, "tileSize must be 0 or at least 16 (got 8)");
}

namespace {

// The mesh as queries see it: its polygon count and the nearest mesh point to each point of a grid.
std::vector<float> Survey(const std::shared_ptr<engine::internal::NavMeshData>& mesh) {
    std::vector<float> out{static_cast<float>(mesh->polygonCount())};
    NavMeshQuery q(mesh);
    // Steps of 0.5 from -29.5 and -4.75 are exact in float, so two surveys visit identical points:
    // 119 along x and 20 along z.
    for (float x = -29.5f; x < 30; x += 0.5f)
        for (float z = -4.75f; z < 5; z += 0.5f) {
            NavSample s;
            if (!q.SamplePosition({x, 0, z}, 0.3f, kAllAreas, s)) continue;
            // The grid point is stored beside its sample because misses are skipped; without x and
            // z, a miss in one mesh would be harder to tell from a moved sample in the other.
            out.insert(out.end(), {x, z, s.position.x, s.position.y, s.position.z});
        }
    return out;
}

}  // namespace

TEST(BakedTiles, TheSameGeometryBakedAgainComesFromTheCacheAndChangedTilesAreBakedAfresh) {
    // The cache is shared by the whole process, so tiles baked by earlier tests could otherwise be
    // found here.
    auto& cache = engine::internal::BakedTileCache::Process();
    cache.Clear();
    NavTestSoup soup;
    soup.Floor(-30, 30, -5, 5);
    soup.Box({-20, 1, 0}, {1, 1, 1});
    NavMeshBuildSettings s;
    s.cellSize = 0.25f;
    std::string error;
    auto first = NavMeshBuilder::Build(soup.vertices, soup.indices, s, soup.solids, &error);
    ASSERT_TRUE(first) << error;
    // Hits are compared with a reading taken just before each bake, so the checks don't depend on
    // where the counter stood.
    const uint64_t hits = cache.hits();
    auto again = NavMeshBuilder::Build(soup.vertices, soup.indices, s, soup.solids, &error);
    ASSERT_TRUE(again) << error;
    EXPECT_GT(cache.hits(), hits);
    EXPECT_EQ(Survey(again), Survey(first));
    // The tiles taken from the cache must still hold the gap that the box left.
    EXPECT_FALSE(OnMesh(NavMeshQuery(again), {-20, 0, 0}));

    // The box moves to the other end: the tiles around both places are baked, the rest reused.
    NavTestSoup moved;
    moved.Floor(-30, 30, -5, 5);
    moved.Box({20, 1, 0}, {1, 1, 1});
    const uint64_t before = cache.hits();
    auto other = NavMeshBuilder::Build(moved.vertices, moved.indices, s, moved.solids, &error);
    ASSERT_TRUE(other) << error;
    NavMeshQuery q(other);
    // The box's old place has to be floor again; a tile reused there by mistake would still have
    // the hole.
    EXPECT_TRUE(OnMesh(q, {-20, 0, 0}));
    EXPECT_FALSE(OnMesh(q, {20, 0, 0}));
    EXPECT_GT(cache.hits(), before) << "the tiles in the middle did not change";

    // Over its budget the cache starts over; bakes stay right.
    cache.budgetBytes = 1;
    NavTestSoup middle;
    middle.Floor(-30, 30, -5, 5);
    middle.Box({0, 1, 0}, {1, 1, 1});
    auto unbudgeted = NavMeshBuilder::Build(middle.vertices, middle.indices, s, middle.solids, &error);
    ASSERT_TRUE(unbudgeted) << error;
    EXPECT_LE(cache.bytes(), 1u);
    NavMeshQuery u(unbudgeted);
    EXPECT_FALSE(OnMesh(u, {0, 0, 0}));
    EXPECT_TRUE(OnMesh(u, {-20, 0, 0}));
    // The budget outlives this test along with the cache, so it is raised to 32 * 1048576 bytes
    // for whatever runs next in the process.
    cache.budgetBytes = size_t{32} << 20;
    cache.Clear();
}
