/*
 * Tests how the 2D canvas gathers quads and text into vertices and batches, reading the results
 * back without drawing them on a GPU. Draw calls append geometry under the current transform and
 * clip, and a new batch starts when the texture or clip changes. Reset starts a new frame and
 * clears what the previous one left behind.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Canvas2D.h"

namespace engine {
namespace {

TEST(Canvas2D, QuadsOfOnePictureAndClipShareOneBatch) {
    Canvas2D c(100, 100);
    auto pic = std::make_shared<Texture2D>(2, 2);
    c.DrawQuad({0, 0, 10, 10}, {1, 1, 1, 1}, pic);
    c.DrawQuad({20, 0, 10, 10}, {1, 0, 0, 1}, pic);
    // No texture is given, so this cannot join the batch of the two quads above.
    c.DrawQuad({40, 0, 10, 10}, {1, 1, 1, 1});
    c.PushClipRect({0, 0, 50, 50});
    c.DrawQuad({60, 0, 10, 10}, {1, 1, 1, 1});
    c.PopClipRect();
    ASSERT_EQ(c.batches().size(), 3u);
    // Two quads of two triangles each, so 2 * 6 = 12.
    EXPECT_EQ(c.batches()[0].count, 12u);
    EXPECT_EQ(c.batches()[0].texture, pic);
    EXPECT_FALSE(c.batches()[1].clipped);
    EXPECT_TRUE(c.batches()[2].clipped);
}

TEST(Canvas2D, NestedClipsIntersect) {
    Canvas2D c(100, 100);
    c.PushClipRect({10, 10, 50, 50});
    c.PushClipRect({30, 0, 100, 40});
    c.DrawQuad({0, 0, 100, 100}, {1, 1, 1, 1});
    // The first clip spans x 10 to 60 and y 10 to 60, the second x 30 to 130 and y 0 to 40. Their
    // overlap is x 30 to 60 and y 10 to 40.
    const Canvas2D::Rect& r = c.batches().at(0).clip;
    EXPECT_EQ(r.x, 30);
    EXPECT_EQ(r.y, 10);
    EXPECT_EQ(r.width, 30);
    EXPECT_EQ(r.height, 30);
}

TEST(Canvas2D, InvisibleShapesAreLeftOut) {
    Canvas2D c(100, 100);
    c.DrawQuad({0, 0, 10, 10}, {1, 1, 1, 0});
    // The colour is opaque here; the fill amount of 0 is what leaves nothing to draw.
    c.DrawFilledQuad({0, 0, 10, 10}, {1, 1, 1, 1}, FillMethod::Radial360, 0, 0.0f, true);
    // The markup's last two digits are alpha 00, which hides the text although the base colour is
    // opaque.
    c.DrawText({0, 0, 100, 20}, "<color=#FFFFFF00>hidden</color>", {1, 1, 1, 1}, TextStyle{});
    EXPECT_TRUE(c.empty());
}

TEST(Canvas2D, TheTransformTakesLocalUnitsToPixels) {
    Canvas2D c(200, 200);
    // The scale applies first, then the move: the corner (10, 5) becomes (20, 10) and ends at (70,
    // 70).
    c.SetTransform(glm::scale(glm::translate(glm::mat4(1.0f), {50, 60, 0}), {2, 2, 1}));
    EXPECT_FLOAT_EQ(c.PixelsPerUnit({0, 0}), 2.0f);
    c.DrawQuad({0, 0, 10, 5}, {1, 1, 1, 1});
    ASSERT_EQ(c.vertices().size(), 4u);
    EXPECT_EQ(glm::vec2(c.vertices()[0].position), glm::vec2(50, 60));
    EXPECT_EQ(glm::vec2(c.vertices()[2].position), glm::vec2(70, 70));
}

TEST(Canvas2D, MeasuredTextWrapsOnlyWhenGivenAWidth) {
    TextStyle style;
    style.fontSize = 20;
    Vector2 line = Canvas2D::MeasureText("wave after wave after wave", style);
    Vector2 wrapped = Canvas2D::MeasureText("wave after wave after wave", style, 100.0f);
    EXPECT_GT(line.x, 100.0f);
    EXPECT_LE(wrapped.x, 100.0f);
    EXPECT_GT(wrapped.y, line.y * 2.0f);
    // Colour tags must add no width, or tagged text would wrap and align differently from plain
    // text.
    EXPECT_EQ(Canvas2D::MeasureText("<color=#FF0000>wave</color>", style).x,
              Canvas2D::MeasureText("wave", style).x);
}

TEST(Canvas2D, ResetEmptiesTheFrame) {
    Canvas2D c(100, 100);
    // This clip is never popped, so the last check fails if Reset leaves it on the stack.
    c.PushClipRect({0, 0, 1, 1});
    c.DrawQuad({0, 0, 10, 10}, {1, 1, 1, 1});
    c.Reset(300, 200);
    EXPECT_TRUE(c.empty());
    EXPECT_EQ(c.width(), 300);
    c.DrawQuad({0, 0, 10, 10}, {1, 1, 1, 1});
    EXPECT_FALSE(c.batches().at(0).clipped);
}

}  // namespace
}  // namespace engine
