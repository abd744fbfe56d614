/*
 * Checks vector helpers that shorten a vector without turning it, replace one component or drop z.
 */
#include "zelk/extensions/VectorMathExtender.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace ZELK;

TEST(VectorMathExtender, ReduceMagnitudeByUnitsKeepsTheDirectionAndTheFloor) {
    struct Case {
        Vector2 v;
        float reduction, limit;
        Vector2 expected;
    };
    // The new length is the old one less the reduction, but at least the limit: (3, 4) has length
    // 5, less 1 is 4, giving (2.4, 3.2); less 4 is 1, raised to 2. A short vector is lengthened to
    // the limit too. A negative reduction changes nothing, and a vector of almost no length gives
    // zero, having no usable direction.
    const Case cases[] = {
        {{3, 4}, 1, 2, {2.4f, 3.2f}}, {{3, 4}, 4, 2, {1.2f, 1.6f}}, {{0.3f, 0.4f}, 0, 2, {1.2f, 1.6f}},
        {{3, 4}, -1, 2, {3, 4}},      {{0, 0}, 1, 2, {0, 0}},       {{1e-6f, 0}, 0, 2, {0, 0}},
    };
    for (const Case& c : cases) {
        Vector2 r = VectorMathExtender::ReduceMagnitudeByUnits(c.v, c.reduction, c.limit);
        EXPECT_NEAR(r.x, c.expected.x, 1e-5) << c.v.x << "," << c.v.y << " by " << c.reduction;
        EXPECT_NEAR(r.y, c.expected.y, 1e-5) << c.v.x << "," << c.v.y << " by " << c.reduction;
    }
    EXPECT_EQ(VectorMathExtender::CleanY({1, 2, 3}, 0), Vector3(1, 0, 3));
    EXPECT_EQ(VectorMathExtender::CleanX({1, 2, 3}, 7), Vector3(7, 2, 3));
    EXPECT_EQ(VectorMathExtender::XY2({1, 2, 3}), Vector2(1, 2));
}
