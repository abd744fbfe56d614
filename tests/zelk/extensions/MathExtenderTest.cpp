#include "zelk/extensions/MathExtender.h"

#include <gtest/gtest.h>

using namespace ZELK;

TEST(IdleFormatter, WritesLargeAmountsWithASuffixPerPowerOfAThousand) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {42, "42"},
        {1500, "1.50K"},
        {123456, "123K"},
        {999999, "1000K"},
        {1000000, "1.00M"},
        {-1500, "-1.50K"},
        {-150000, "-150.00K"},
        {0.05, "0.05"},
        {1000, "1.00K"},
        {2.5e9, "2.50B"},
        {7e12, "7.00T"},
        {3e15, "3.00Qa"},
        {4e27, "4.00Oc"},
        {5e30, "4999999999999999817948147482624.00"},
        {999, "999"},
    };
    for (const Case& c : cases) EXPECT_EQ(MathExtender::IdleFormatter(c.value), c.text) << c.value;
}

TEST(IdleRounder, RoundsToACoarseStepInsideItsPowerOfAThousand) {
    struct Case {
        double value;
        double rounded;
    };
    const Case cases[] = {
        {1234, 1230}, {7777, 8000}, {33333, 35000}, {245000, 240000}, {255000, 260000}, {999, 1000}, {0, 0},
        {400, 400},   {430, 440},   {650, 650},     {675, 700},       {-1234, -1230},   {1e6, 1e6},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(MathExtender::IdleRounder(c.value), c.rounded) << c.value;
}

TEST(MathExtender, RatiosAreClampedToZeroToOne) {
    EXPECT_FLOAT_EQ(MathExtender::ClampRatio(5, 20), 0.25f);
    EXPECT_FLOAT_EQ(MathExtender::ClampRatio(30, 20), 1.0f);
    EXPECT_FLOAT_EQ(MathExtender::ClampRatio(-3, 20), 0.0f);
    EXPECT_FLOAT_EQ(MathExtender::ClampInverseRatio(5, 20), 0.75f);
    EXPECT_FLOAT_EQ(MathExtender::ClampInverseRatio(30, 20), 0.0f);
}
