/*
 * Checks PointGrid's candidate lists against a brute-force search over the same points. The grid
 * may offer points outside the radius, but it must not miss one inside it, and the indices must
 * come out ascending. A fixed random seed makes the queries repeat for a given standard library.
 */
#include "engine/core/PointGrid.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

using engine::PointGrid;
using engine::Vector3;

namespace {
// Distance is measured on x and z alone, so a point's height doesn't exclude it. The boundary
// counts as inside.
std::vector<uint32_t> WithinOnTheGround(const std::vector<Vector3>& points, Vector3 c, float r) {
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < points.size(); ++i)
        if (std::hypot(points[i].x - c.x, points[i].z - c.z) <= r) out.push_back(i);
    return out;
}
}  // namespace

TEST(PointGridQueries, EveryPointWithinTheRadiusIsOfferedInAscendingOrder) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> x(-16, 16), z(-40, 40), y(-1, 3);
    std::vector<Vector3> points;
    for (int i = 0; i < 400; ++i) points.push_back({x(rng), y(rng), z(rng)});
    // It follows the 400 random points, so its index is 400, the one looked for at the end.
    points.push_back({500, 0, -500});  // a stray one far off the rest
    PointGrid grid;
    grid.Build(points, 6.0f);
    std::vector<uint32_t> offered;
    for (int q = 0; q < 200; ++q) {
        const Vector3 c{x(rng), 0, z(rng)};
        const float r = std::uniform_real_distribution<float>(0, 15)(rng);
        grid.Candidates(c, r, offered);
        // The binary searches below need sorted input, so order is asserted first.
        ASSERT_TRUE(std::is_sorted(offered.begin(), offered.end()));
        for (uint32_t i : WithinOnTheGround(points, c, r))
            ASSERT_TRUE(std::binary_search(offered.begin(), offered.end(), i))
                << "point " << i << " query " << q;
    }
    grid.Candidates({500, 0, -500}, 1.0f, offered);
    EXPECT_THAT(offered, ::testing::Contains(400u)) << "the stray point is still found";
}

TEST(PointGridQueries, AnEmptyGridAndANegativeOrUndefinedRadiusOfferNothing) {
    PointGrid grid;
    // The leftover 7 shows that a query with nothing to offer still empties the caller's list.
    std::vector<uint32_t> offered{7};
    grid.Build({}, 6.0f);
    grid.Candidates({0, 0, 0}, 100.0f, offered);
    EXPECT_THAT(offered, ::testing::IsEmpty());
    grid.Build({{0, 0, 0}, {1, 0, 1}}, 6.0f);
    grid.Candidates({0, 0, 0}, -1.0f, offered);
    EXPECT_THAT(offered, ::testing::IsEmpty());
    grid.Candidates({0, 0, 0}, std::numeric_limits<float>::quiet_NaN(), offered);
    EXPECT_THAT(offered, ::testing::IsEmpty());
    // An infinite radius is valid, unlike NaN, and must offer both points.
    grid.Candidates({0, 0, 0}, std::numeric_limits<float>::infinity(), offered);
    EXPECT_THAT(offered, ::testing::ElementsAre(0u, 1u));
}
