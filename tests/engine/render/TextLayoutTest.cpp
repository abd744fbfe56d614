/*
 * Checks text layout from font to glyph quads: wrapping, alignment, colour runs, measured size and
 * UTF-8 decoding. Most tests go through the fixture's Layout helper, which lays out one white run
 * in a rectangle whose lower left corner is (10, 20), and then compare the outermost quad edges
 * with that rectangle. The y axis points up, so a rectangle 300 high has its top at 320.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"

namespace engine::internal {
namespace {

class TextLayout : public ::testing::Test {
protected:
    void SetUp() override {
        font_ = Font::Default();
        // A fatal failure in SetUp keeps the test body from running, so Layout never dereferences
        // a null font.
        ASSERT_NE(font_, nullptr) << "font " << LANESIEGE_FONT_FILE << " missing";
    }
    TextLayoutResult Layout(const std::string& text, glm::vec2 size, TextStyle style, float ppu = 1.0f) {
        return LayoutText(*font_, {{text, Color::white()}}, {10.0f, 20.0f}, size, style, ppu);
    }
    static glm::vec2 Min(const TextLayoutResult& r) {
        // The start value lies beyond any real quad, so the first quad replaces it. Without quads
        // it comes back unchanged, and Max likewise gives -1e9.
        glm::vec2 m(1e9f);
        for (const auto& q : r.quads) m = glm::min(m, q.min);
        return m;
    }
    static glm::vec2 Max(const TextLayoutResult& r) {
        glm::vec2 m(-1e9f);
        for (const auto& q : r.quads) m = glm::max(m, q.max);
        return m;
    }
    // Not owned: the fixture never deletes it.
    Font* font_ = nullptr;
};

TEST_F(TextLayout, LongTextWrapsInsideTheRectangle) {
    TextStyle style;
    style.fontSize = 20;
    auto r = Layout("the quick brown fox jumps over the lazy dog", {150, 300}, style);
    EXPECT_GE(r.lineCount, 3);
    // The two units of slack let a glyph's quad reach a little outside its pen position; the right
    // edge, 10 + 150 = 160, gets one unit below.
    EXPECT_GE(Min(r).x, 10.0f - 2.0f);
    EXPECT_LE(Max(r).x, 160.0f + 1.0f);
    EXPECT_LE(r.size.x, 150.0f);
    // Upper alignment: the first line starts just under the top.
    EXPECT_LE(Max(r).y, 320.0f);
    EXPECT_GT(Max(r).y, 320.0f - 20.0f);
}

TEST_F(TextLayout, WithoutWrappingTextRunsPastTheRectangle) {
    TextStyle style;
    style.fontSize = 20;
    style.wrap = false;
    auto r = Layout("the quick brown fox jumps over the lazy dog", {150, 300}, style);
    EXPECT_EQ(r.lineCount, 1);
    EXPECT_GT(Max(r).x, 160.0f);
}

TEST_F(TextLayout, AWordLongerThanTheLineIsBrokenInside) {
    TextStyle style;
    style.fontSize = 20;
    auto r = Layout("abcdefghijklmnopqrstuvwxyz", {60, 300}, style);
    // There is no space to wrap at, so the breaks must fall between letters to keep the word
    // within 60 units.
    EXPECT_GE(r.lineCount, 3);
    EXPECT_LE(Max(r).x, 70.0f + 1.0f);
}

TEST_F(TextLayout, NewlinesStartNewLines) {
    TextStyle style;
    style.fontSize = 16;
    // The empty line between the two newlines in a row counts too, which makes four.
    EXPECT_EQ(Layout("one\ntwo\n\nfour", {400, 300}, style).lineCount, 4);
}

struct AnchorCase {
    TextAlignment anchor;
    int column, row;  // 0 left/upper, 1 centre/middle, 2 right/lower
};

TEST_F(TextLayout, AlignmentPlacesTheTextInTheRectangle) {
    const glm::vec2 size{300, 200};
    const AnchorCase cases[] = {{TextAlignment::UpperLeft, 0, 0},    {TextAlignment::UpperCenter, 1, 0},
                                {TextAlignment::UpperRight, 2, 0},   {TextAlignment::MiddleLeft, 0, 1},
                                {TextAlignment::MiddleCenter, 1, 1}, {TextAlignment::MiddleRight, 2, 1},
                                {TextAlignment::LowerLeft, 0, 2},    {TextAlignment::LowerCenter, 1, 2},
                                {TextAlignment::LowerRight, 2, 2}};
    for (const AnchorCase& c : cases) {
        TextStyle style;
        style.fontSize = 24;
        style.alignment = c.anchor;
        auto r = Layout("Wave 3", size, style);
        glm::vec2 lo = Min(r), hi = Max(r);
        // The four gaps between the text's outer quad edges and the rectangle, which spans 10 to
        // 310 across and 20 to 220 up.
        float left = lo.x - 10.0f, right = 310.0f - hi.x, below = lo.y - 20.0f, above = 220.0f - hi.y;
        const float tol = 4.0f;
        SCOPED_TRACE(static_cast<int>(c.anchor));
        // For centred text the two side gaps must match. Their difference is twice the offset from
        // the centre, so a tolerance of 4 lets the text sit up to 2 units off.
        float across = c.column == 0 ? left : c.column == 1 ? std::abs(left - right) : right;
        EXPECT_LT(across, tol);
        // Vertical placement goes by the font's line box, so leave room for ascent and descent.
        float down = c.row == 0 ? above : c.row == 1 ? std::abs(above - below) : below;
        EXPECT_LT(down, 8.0f);
    }
}

TEST_F(TextLayout, GlyphsTakeTheColourOfTheirRun) {
    TextStyle style;
    auto runs = ParseRichText("ab<color=#FF0000>cd</color>");
    auto r = LayoutText(*font_, runs, {0, 0}, {200, 50}, style);
    // One quad for each visible character, in reading order, so index 3 is the "d" inside the
    // colour tag.
    ASSERT_EQ(r.quads.size(), 4u);
    EXPECT_EQ(r.quads[0].color, glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(r.quads[3].color, glm::vec4(1, 0, 0, 1));
    EXPECT_LT(r.quads[1].max.x, r.quads[2].max.x);
}

TEST_F(TextLayout, TransparentCharactersKeepTheirPlace) {
    TextStyle style;
    auto typed =
        LayoutText(*font_, ParseRichText("Hel<color=#00000000>lo</color>"), {0, 0}, {300, 50}, style);
    auto full = LayoutText(*font_, ParseRichText("Hello"), {0, 0}, {300, 50}, style);
    // Characters with zero alpha must still produce quads. Splitting the word into two runs must
    // not shift anything either, so quad i has to start at exactly the same point in both layouts.
    ASSERT_EQ(typed.quads.size(), full.quads.size());
    for (size_t i = 0; i < full.quads.size(); ++i) EXPECT_EQ(typed.quads[i].min, full.quads[i].min);
}

TEST_F(TextLayout, SizeScalesWithFontSizeAndNotWithPixelDensity) {
    TextStyle small, big;
    small.fontSize = 20;
    big.fontSize = 40;
    std::vector<RichTextRun> runs{{"Level 12", Color::white()}};
    glm::vec2 a = MeasureText(*font_, runs, small), b = MeasureText(*font_, runs, big);
    EXPECT_NEAR(b.x / a.x, 2.0f, 0.1f);
    EXPECT_NEAR(b.y / a.y, 2.0f, 0.1f);
    // The result is in layout units, not pixels: a density of 2.5 may change it only by the
    // rounding of glyph sizes, here up to 5 percent.
    glm::vec2 dense = MeasureText(*font_, runs, small, 2.5f);
    EXPECT_NEAR(dense.x, a.x, a.x * 0.05f);
}

TEST(Utf8, DecodesMultiByteAndReplacesBrokenBytes) {
    // Characters of one, two, three and four bytes in a row, so a wrong length for one would spoil
    // those after it.
    EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"),
              (std::vector<char32_t>{U'a', U'\u00E9', U'\u20AC', U'\U0001F600'}));
    EXPECT_EQ(DecodeUtf8("x\xC3"), (std::vector<char32_t>{U'x', 0xFFFD}));
    // A bad first byte uses up only itself, so the "y" survives. A hex escape takes every hex
    // digit that follows, so a letter from a to f in place of "y" would become part of the escape.
    EXPECT_EQ(DecodeUtf8("\xFFy"), (std::vector<char32_t>{0xFFFD, U'y'}));
}

}  // namespace
}  // namespace engine::internal
