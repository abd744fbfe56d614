/*
 * Checks what NavMeshQuery::SamplePosition returns on a bare 20 x 10 floor at y = 0: the nearest
 * point, its distance and normal, and the limits set by reach and area mask. The fixture bakes
 * that floor with default settings for each test and hands the mesh to a query the tests share by
 * name only, so no test sees another's state.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshQuery.h"
#include "engine/navigation/NavTestSoup.h"

using engine::internal::kAllAreas;
using engine::internal::NavMeshBuilder;
using engine::internal::NavMeshQuery;
using engine::internal::NavSample;

namespace {

class NavMeshQueries : public ::testing::Test {
protected:
    NavMeshQueries() {
        NavTestSoup soup;
        soup.Floor(-10, 10, -5, 5);
        std::string error;
        auto mesh = NavMeshBuilder::Build(soup.vertices, soup.indices, {}, soup.solids, &error);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return from the function and
        // can't be used in a constructor.
        EXPECT_TRUE(mesh) << error;
        query = std::make_unique<NavMeshQuery>(mesh);
    }
    std::unique_ptr<NavMeshQuery> query;
};

}  // namespace

TEST_F(NavMeshQueries, SamplePositionFindsTheNearestPointWithinReach) {
    NavSample hit;
    // The point hovers 0.8 above the floor, so the nearest mesh point is straight below. x and z
    // must match closely, while the height gets a tolerance of 0.15 because a baked surface only
    // approximates the floor.
    ASSERT_TRUE(query->SamplePosition({2, 0.8f, 1}, 1.0f, kAllAreas, hit));
    EXPECT_NEAR(hit.position.x, 2, 1e-3);
    EXPECT_NEAR(hit.position.y, 0, 0.15);
    EXPECT_NEAR(hit.position.z, 1, 1e-3);
    EXPECT_NEAR(hit.distance, 0.8f, 0.15);
    EXPECT_GT(hit.normal.y, 0.99f);
    // Bit 0, the bit of area 0, which is the area the plain floor is baked with.
    EXPECT_EQ(hit.mask, 1);
}

TEST_F(NavMeshQueries, SamplePositionSnapsAPointBesideTheMeshToItsEdge) {
    NavSample hit;
    // The floor ends at z = 5 but the mesh near 4.4, so the point is about 1.6 from it and not 1,
    // still within the reach of 2.
    ASSERT_TRUE(query->SamplePosition({0, 0, 6}, 2.0f, kAllAreas, hit));
    EXPECT_NEAR(hit.position.x, 0.0f, 1e-3);
    EXPECT_NEAR(hit.position.z, 4.4f, 0.2f) << "the floor edge less the agent radius";
    EXPECT_NEAR(hit.distance, glm::distance(hit.position, glm::vec3(0, 0, 6)), 1e-4);
}

TEST_F(NavMeshQueries, SamplePositionMissesBeyondMaxDistance) {
    struct Case {
        glm::vec3 point;
        float maxDistance;
    };
    // The third row is the subtle one: 1.5 up and about 1.6 across are each under 2, but together
    // they make sqrt(1.5^2 + 1.6^2), about 2.19. The second is about 2.6 from the mesh edge, and
    // the last shows that a reach of zero does not stretch to a mesh just below.
    const Case misses[] = {
        {{0, 3, 0}, 2.5f},     // straight above, too high
        {{0, 0, 7}, 2.0f},     // beside the edge, too far
        {{0, 1.5f, 6}, 2.0f},  // inside the bounding box of the reach, outside its sphere
        {{0, 0.1f, 0}, 0.0f},
    };
    for (const Case& c : misses) {
        NavSample hit;
        EXPECT_FALSE(query->SamplePosition(c.point, c.maxDistance, kAllAreas, hit))
            << c.point.x << "," << c.point.y << "," << c.point.z << " within " << c.maxDistance;
    }
}

TEST_F(NavMeshQueries, SamplePositionSkipsAreasOutsideTheMask) {
    NavSample hit;
    // The floor is area 0, so a mask holding only area 2 finds nothing although the point is well
    // within reach.
    EXPECT_FALSE(query->SamplePosition({0, 0.1f, 0}, 1.0f, 1 << 2, hit));
    EXPECT_TRUE(query->SamplePosition({0, 0.1f, 0}, 1.0f, 1 << 0, hit));
}
