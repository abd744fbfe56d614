/*
 * Tests the triangles that cover the filled part of an image, given a method, an origin, an amount
 * and a direction. The triangles live in a unit square with y up, three points each. Rather than
 * fix an exact triangulation, the table tests compare total area and probe one point that should
 * be covered and one that should not. Separate tests cover empty amounts, steady growth and
 * origins out of range.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/ImageFill.h"

namespace engine {
namespace {

// Sums half the absolute cross product of two edges per triangle, so winding does not matter.
// Overlapping triangles would be counted twice, which makes an overlap show up as too much area.
float Area(const std::vector<Vector2>& tris) {
    float a = 0.0f;
    // Writing the bound as i + 2 < size avoids unsigned underflow on an empty list and ignores an
    // incomplete last triangle.
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        Vector2 u = tris[i + 1] - tris[i], v = tris[i + 2] - tris[i];
        a += std::abs(u.x * v.y - u.y * v.x) * 0.5f;
    }
    return a;
}

bool Covers(const std::vector<Vector2>& tris, Vector2 p) {
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        // The sign tells which side of the line from a to b the point lies on; zero means on the
        // line.
        auto side = [&](Vector2 a, Vector2 b) {
            return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        };
        float d0 = side(tris[i], tris[i + 1]), d1 = side(tris[i + 1], tris[i + 2]),
              d2 = side(tris[i + 2], tris[i]);
        // A point is inside when the three signs do not disagree. That works for either winding,
        // and a point on an edge counts as covered.
        bool neg = d0 < 0 || d1 < 0 || d2<0, pos = d0> 0 || d1 > 0 || d2 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

// Area alone cannot tell a left fill from a right one, so each row also carries a point on either
// side of the fill's border.
struct Case {
    const char* name;
    FillMethod method;
    int origin;
    float amount;
    bool clockwise;
    float area;
    Vector2 inside;
    Vector2 outside;
};

class FillCases : public ::testing::TestWithParam<Case> {};

TEST_P(FillCases, CoversTheExpectedPartOfTheSquare) {
    const Case& c = GetParam();
    auto tris = ComputeFillTriangles(c.method, c.origin, c.amount, c.clockwise);
    // Checked first because Area and Covers silently skip leftover points.
    ASSERT_EQ(tris.size() % 3, 0u);
    EXPECT_NEAR(Area(tris), c.area, 1e-4f);
    EXPECT_TRUE(Covers(tris, c.inside)) << "should cover " << c.inside.x << "," << c.inside.y;
    EXPECT_FALSE(Covers(tris, c.outside)) << "should leave " << c.outside.x << "," << c.outside.y;
    // Fills must stay within the unit square; the small slack allows for rounding.
    for (Vector2 p : tris) {
        EXPECT_GE(p.x, -1e-5f);
        EXPECT_LE(p.x, 1 + 1e-5f);
        EXPECT_GE(p.y, -1e-5f);
        EXPECT_LE(p.y, 1 + 1e-5f);
    }
}

using M = FillMethod;
// Origin numbers mean different things per method: for Horizontal 0 is left and 1 is right, while
// for Radial360 0 is bottom, 1 is right and 2 is top. Clockwise from the bottom heads left, so an
// eighth of a turn is the triangle between the centre, the bottom middle and the bottom left
// corner, with area 0.5 * 0.5 / 2 = 0.125. Radial rows use amounts where symmetry makes area equal
// amount.
INSTANTIATE_TEST_SUITE_P(
    ImageFill, FillCases,
    ::testing::Values(
        Case{"HorizontalFromLeft", M::Horizontal, 0, 0.3f, true, 0.3f, {0.1f, 0.5f}, {0.5f, 0.5f}},
        Case{"HorizontalFromRight", M::Horizontal, 1, 0.3f, true, 0.3f, {0.9f, 0.5f}, {0.5f, 0.5f}},
        Case{"VerticalFromBottom", M::Vertical, 0, 0.25f, true, 0.25f, {0.5f, 0.1f}, {0.5f, 0.5f}},
        Case{"VerticalFromTop", M::Vertical, 1, 0.25f, true, 0.25f, {0.5f, 0.9f}, {0.5f, 0.5f}},
        Case{"Radial360QuarterClockwiseFromBottom",
             M::Radial360,
             0,
             0.25f,
             true,
             0.25f,
             {0.25f, 0.25f},
             {0.75f, 0.25f}},
        Case{"Radial360QuarterCounterClockwise",
             M::Radial360,
             0,
             0.25f,
             false,
             0.25f,
             {0.75f, 0.25f},
             {0.25f, 0.25f}},
        Case{"Radial360EighthIsATriangle", M::Radial360, 0, 0.125f, true, 0.125f, {0.4f, 0.1f}, {0.1f, 0.4f}},
        Case{"Radial360HalfFromTop", M::Radial360, 2, 0.5f, true, 0.5f, {0.8f, 0.5f}, {0.2f, 0.5f}},
        Case{"Radial360ThreeQuartersLeavesLastQuadrant",
             M::Radial360,
             0,
             0.75f,
             true,
             0.75f,
             {0.2f, 0.8f},
             {0.8f, 0.2f}},
        Case{"Radial360FromRight", M::Radial360, 1, 0.25f, true, 0.25f, {0.8f, 0.2f}, {0.8f, 0.8f}},
        Case{"Radial180HalfFromBottom", M::Radial180, 0, 0.5f, true, 0.5f, {0.2f, 0.3f}, {0.8f, 0.3f}},
        Case{"Radial180FromLeft", M::Radial180, 1, 0.5f, true, 0.5f, {0.5f, 0.8f}, {0.5f, 0.2f}},
        Case{"Radial90BottomLeftClockwise", M::Radial90, 0, 0.5f, true, 0.5f, {0.2f, 0.8f}, {0.8f, 0.2f}},
        Case{"Radial90BottomLeftCounterClockwise",
             M::Radial90,
             0,
             0.5f,
             false,
             0.5f,
             {0.8f, 0.2f},
             {0.2f, 0.8f}},
        Case{"Radial90TopRightClockwise", M::Radial90, 2, 0.5f, true, 0.5f, {0.8f, 0.2f}, {0.2f, 0.8f}},
        Case{"FullAmountIsTheWholeSquare", M::Radial360, 3, 1.0f, true, 1.0f, {0.01f, 0.99f}, {2.0f, 2.0f}},
        Case{"AmountAboveOneClamps", M::Horizontal, 0, 1.5f, true, 1.0f, {0.99f, 0.5f}, {1.5f, 0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImageFill, NothingIsFilledAtZeroNegativeOrMissingAmounts) {
    // NaN needs its own case because it compares false with everything, so a plain check for
    // amount <= 0 lets it through.
    for (float amount : {0.0f, -0.5f, std::nanf("")})
        for (M m : {M::Horizontal, M::Vertical, M::Radial90, M::Radial180, M::Radial360})
            EXPECT_TRUE(ComputeFillTriangles(m, 0, amount, true).empty());
}

TEST(ImageFill, RadialAreaGrowsWithTheAmount) {
    for (M m : {M::Radial90, M::Radial180, M::Radial360}) {
        float last = 0.0f;
        for (int i = 1; i <= 20; ++i) {
            // The direction flips at each step. Both directions cover mirrored shapes of equal
            // area, so the growth must hold regardless.
            float area = Area(ComputeFillTriangles(m, 1, static_cast<float>(i) / 20.0f, i % 2 == 0));
            EXPECT_GT(area, last) << static_cast<int>(m) << " at " << i;
            last = area;
        }
        EXPECT_NEAR(last, 1.0f, 1e-5f);
    }
}

// Compares whole triangle lists, so a clamped origin must give the same points in the same order:
// 7 acts as 1 and -2 as 0.
TEST(ImageFill, OriginsOutOfRangeUseTheNearestOne) {
    EXPECT_EQ(ComputeFillTriangles(M::Horizontal, 7, 0.4f, true),
              ComputeFillTriangles(M::Horizontal, 1, 0.4f, true));
    EXPECT_EQ(ComputeFillTriangles(M::Radial360, -2, 0.4f, true),
              ComputeFillTriangles(M::Radial360, 0, 0.4f, true));
}

}  // namespace
}  // namespace engine
