/*
 * Checks the mapping of texture coordinates into a sub-image, which shifts, scales and turns them
 * about the centre (0.5, 0.5), with angles given in whole turns.
 */
#include "zelk/extensions/VisualExtender.h"

#include <gtest/gtest.h>

using engine::Vector2;
using ZELK::VisualExtender;

namespace {
void ExpectNear(Vector2 a, Vector2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
}
}  // namespace

TEST(SubImageCoordinates, OffsetScaleAndTurnAboutTheCentre) {
    ExpectNear(VisualExtender::TranslateToSubUV({0.3f, 0.8f}, {0, 0}, 1, 0), {0.3f, 0.8f});
    // The distance from the centre is scaled: 0.5 + (0.75 - 0.5) * 2 = 1.
    ExpectNear(VisualExtender::TranslateToSubUV({0.75f, 0.5f}, {0, 0}, 2, 0), {1.0f, 0.5f});
    // The offset is subtracted: 0.6 - 0.1 = 0.5.
    ExpectNear(VisualExtender::TranslateToSubUV({0.6f, 0.5f}, {0.1f, 0}, 1, 0), {0.5f, 0.5f});
    // A quarter turn takes (0.25, 0) from the centre to (0, 0.25).
    ExpectNear(VisualExtender::TranslateToSubUV({0.75f, 0.5f}, {0, 0}, 1, 0.25f), {0.5f, 0.75f});
    ExpectNear(VisualExtender::Revolve({1, 0}, 0.5f), {-1, 0});
}
