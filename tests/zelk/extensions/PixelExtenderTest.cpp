#include "zelk/extensions/PixelExtender.h"

#include <gtest/gtest.h>

using engine::Color;
using ZELK::PixelExtender;
using ZELK::TexChannel;

namespace {
const Color kSolidRed{1, 0, 0, 1}, kSolidBlue{0, 0, 1, 1}, kClear{0, 0, 0, 0};
}  // namespace

TEST(PixelArrays, TheSideIsTheRoundedRootOfTheLength) {
    EXPECT_EQ(PixelExtender::SideOf(16), 4);
    EXPECT_EQ(PixelExtender::SideOf(20), 4);
    EXPECT_EQ(PixelExtender::SideOf(0), 0);
}

TEST(PixelArrays, SubtractionUnionAndIntersectionPickPixelsByAlpha) {
    PixelExtender::Pixels a{kSolidRed, kSolidRed, {1, 0, 0, 0.2f}, kClear};
    PixelExtender::Pixels b{kSolidBlue, kClear, kSolidBlue, kClear};
    EXPECT_EQ(PixelExtender::CalcPixelSubstraction(a, b, 0.5f),
              (PixelExtender::Pixels{kClear, kSolidRed, kClear, kClear}));
    EXPECT_EQ(PixelExtender::CalcPixelUnion(a, b, 0.5f),
              (PixelExtender::Pixels{kSolidRed, kSolidRed, kSolidBlue, kClear}));
    EXPECT_EQ(PixelExtender::CalcPixelIntersect(a, b, 0.5f),
              (PixelExtender::Pixels{kSolidRed, kClear, kClear, kClear}));
}

TEST(PixelArrays, SolidityIsReadAtRoundedCoordinatesAndOutsideIsNeverSolid) {
    // 2 x 2, row by row: only row 1, column 0 is solid.
    PixelExtender::Pixels p{kClear, kClear, kSolidRed, kClear};
    EXPECT_TRUE(PixelExtender::IsPixelSolid(p, 1, 0, 2));
    EXPECT_FALSE(PixelExtender::IsPixelSolid(p, 0, 1, 2));
    // u 0.25 × 2 = 0.5 rounds to column 0 (halves to even); v 0.7 × 2 = 1.4 to row 1.
    EXPECT_TRUE(PixelExtender::IsPixelSolid(p, engine::Vector2(0.25f, 0.7f), -1));
    EXPECT_FALSE(PixelExtender::IsPixelSolid(p, engine::Vector2(0.25f, 0.99f), -1)) << "row 2 is outside";
    std::vector<bool> mask{false, false, true, false};
    EXPECT_TRUE(PixelExtender::IsPixelMaskIndexSolid(mask, engine::Vector2(0.25f, 0.7f), 2));
    EXPECT_FALSE(PixelExtender::IsPixelMaskIndexSolid(mask, -1, 0, 2));
}

TEST(PixelArrays, UniqueColoursKeepTheFirstOfEachLikenessAndSkipFaintPixels) {
    float step = 1.0f / 255;
    PixelExtender::Pixels p{
        kSolidRed, {1 - 2 * step, 0, 0, 1}, kSolidBlue, {0, 1, 0, 0.1f}, {1 - 5 * step, 0, 0, 1}};
    EXPECT_TRUE(PixelExtender::IsEquivalentTo(p[0], p[1], 3));
    EXPECT_FALSE(PixelExtender::IsEquivalentTo(p[0], p[4], 3));
    EXPECT_TRUE(PixelExtender::IsEquivalentTo(kSolidRed, {1, 0, 0, 0}, 0)) << "alpha is ignored";
    EXPECT_EQ(PixelExtender::ExtractUniqueColors(p, 0.5f, 3), (PixelExtender::Pixels{p[0], p[2], p[4]}));
}

TEST(PixelArrays, ChannelMapsAndCounts) {
    PixelExtender::Pixels p{kSolidRed, kSolidBlue, {0.6f, 0, 0, 1}, kClear};
    std::vector<bool> red = PixelExtender::MapChannelActivity(p, TexChannel::R, 0.5f);
    EXPECT_EQ(red, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(PixelExtender::CountActivePixels(red), 2);
    EXPECT_EQ(PixelExtender::CountActivePixels(PixelExtender::MapChannelActivity(p, TexChannel::A, 1)), 3);
}

TEST(PixelArrays, ExpositionLevelsMarkEdgesOfTheTargetAndLockedPixels) {
    // 3 x 3 target with a hole in the top-right corner; the centre is locked.
    PixelExtender::Pixels target(9, kSolidRed);
    target[8] = kClear;
    PixelExtender::Pixels locked(9, kClear);
    locked[4] = kSolidBlue;
    locked[5] = kSolidBlue;
    std::vector<int> levels = PixelExtender::MapPixelExpositionLevels(target, locked, 0.5f);
    EXPECT_EQ(levels, (std::vector<int>{2, 2, 2, 2, 2, 2, 2, 1, 0}));
}
