/*
 * Pins two approximate root functions to known values; SqrtGPT gives about one over the root, 0.1
 * for 100.
 */
#include "zelk/extensions/SpeedMath.h"

#include <gtest/gtest.h>

using ZELK::SpeedMath;

TEST(SpeedMath, TheBitTrickRootsAreExactOnEvenPowersAndCloseElsewhere) {
    EXPECT_EQ(SpeedMath::Sqrt(16), 4);
    EXPECT_EQ(SpeedMath::Sqrt(4), 2);
    EXPECT_EQ(SpeedMath::Sqrt(2), 1.5f);
    EXPECT_NEAR(SpeedMath::SqrtGPT(4), 0.4992f, 1e-4f);
    EXPECT_NEAR(SpeedMath::SqrtGPT(100), 0.1f, 1e-3f);
}
