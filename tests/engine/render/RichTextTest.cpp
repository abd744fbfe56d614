/*
 * Checks how colour-tagged text is split into runs of one colour, and how the tags are stripped to
 * leave plain characters. A table of cases covers nesting, colour notations and broken tags, which
 * stay in the text as written. The remaining tests compare the two forms of ParseRichText, one
 * returning new runs and one refilling a kept vector, and check how alpha combines with the base
 * colour.
 */
#include <gtest/gtest.h>

#include "engine/render/RichText.h"

namespace engine {
namespace {

const Color kWhite{1, 1, 1, 1};
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
const Color kBlue{0, 0, 1, 1};

// The name becomes part of the gtest name, so it must be unique and made of letters, digits or
// underscores.
struct Case {
    const char* name;
    const char* text;
    std::vector<RichTextRun> runs;
};

class ParseRichTextCases : public ::testing::TestWithParam<Case> {};

TEST_P(ParseRichTextCases, SplitsTheTextIntoColouredRuns) {
    const Case& c = GetParam();
    auto runs = ParseRichText(c.text, kWhite);
    // Has to stop the test on a mismatch, because the loop indexes the expected runs by the parsed
    // count and could read past their end.
    ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].text, c.runs[i].text) << c.text << " run " << i;
        const Color &got = runs[i].color, &want = c.runs[i].color;
        EXPECT_NEAR(got.r, want.r, 1e-6f) << c.text << " run " << i;
        EXPECT_NEAR(got.g, want.g, 1e-6f) << c.text << " run " << i;
        EXPECT_NEAR(got.b, want.b, 1e-6f) << c.text << " run " << i;
        EXPECT_NEAR(got.a, want.a, 1e-6f) << c.text << " run " << i;
    }
}

// Colours nest: in "Nested" the first closing tag ends green and returns to red for "d", and the
// second returns to the base white for "e". A tag pair around nothing gives no run at all, and
// neighbours of equal colour become one run.
INSTANTIATE_TEST_SUITE_P(
    RichText, ParseRichTextCases,
    ::testing::Values(
        Case{"Plain", "plain text", {{"plain text", kWhite}}},
        Case{"SixDigits", "<color=#FF0000>red</color> after", {{"red", kRed}, {" after", kWhite}}},
        Case{"LowerCaseDigits", "<color=#00ff00>x</color>", {{"x", kGreen}}},
        Case{"HalfChannel",
             "<color=#804020>x</color>",
             {{"x", Color(128 / 255.0f, 64 / 255.0f, 32 / 255.0f, 1)}}},
        Case{"EightDigitsTransparent",
             "Hel<color=#00000000>lo</color>",
             {{"Hel", kWhite}, {"lo", Color(0, 0, 0, 0)}}},
        Case{"Nested",
             "a<color=#FF0000>b<color=#00FF00>c</color>d</color>e",
             {{"a", kWhite}, {"b", kRed}, {"c", kGreen}, {"d", kRed}, {"e", kWhite}}},
        Case{"UnclosedKeepsColourToTheEnd", "x<color=#0000FF>open", {{"x", kWhite}, {"open", kBlue}}},
        Case{"StrayCloseIsLiteral", "x</color>y", {{"x</color>y", kWhite}}},
        Case{"MalformedDigitsAreLiteral", "<color=#12>x</color>", {{"<color=#12>x</color>", kWhite}}},
        Case{"NonHexIsLiteral", "<color=#GG0000>x", {{"<color=#GG0000>x", kWhite}}},
        Case{"AngleBracketsThatAreNoTag", "a < b > c", {{"a < b > c", kWhite}}},
        Case{"NamedColour", "<color=blue>x</color>", {{"x", kBlue}}},
        Case{"QuotedValue", "<color=\"#FF0000\">x</color>", {{"x", kRed}}},
        Case{"BoldAndItalicAreDropped", "<b>bold</b> <i>it</i>", {{"bold it", kWhite}}},
        Case{"EmptyTagPairLeavesNothing", "<color=#FF0000></color>", {}},
        Case{"SameColourNeighboursJoin", "<color=#FF0000>a</color><color=#FF0000>b</color>", {{"ab", kRed}}},
        Case{"TagInsideBrokenTag", "<x<color=#FF0000>y", {{"<x", kWhite}, {"y", kRed}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A label parses again into the runs it kept: whatever they held before, it ends as a fresh parse.
TEST(RichText, ParsingIntoKeptRunsEndsAsAFreshParse) {
    // The order matters: five runs shrink to one and later grow to two, so leftovers from a longer
    // or differently coloured text would show.
    const char* texts[] = {"a<color=#FF0000>b<color=#00FF00>c</color>d</color>e",
                           "plain",
                           "",
                           "<color=#0000FF>one</color> two",
                           "a<color=#FF0000>b</color>",
                           "x"};
    std::vector<RichTextRun> kept;
    for (int pass = 0; pass < 2; ++pass)
        for (const char* text : texts) {
            // The second pass changes the base alpha, so a run that kept its old colour would
            // differ even where its text is the same.
            const Color base = pass == 0 ? kWhite : Color(1, 1, 1, 0.5f);
            ParseRichText(text, base, kept);
            EXPECT_EQ(kept, ParseRichText(text, base)) << text << " pass " << pass;
        }
}

TEST(RichText, TagAlphaIsScaledByTheBaseColoursAlpha) {
    // Hex 80 is 128, so the tagged run gets 128 / 255 × 0.5, about 0.251. The untagged run takes
    // the base's 0.5, and red is not scaled.
    auto runs = ParseRichText("a<color=#FF000080>b</color>", Color(1, 1, 1, 0.5f));
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_FLOAT_EQ(runs[0].color.a, 0.5f);
    EXPECT_NEAR(runs[1].color.a, 0.5f * 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(runs[1].color.r, 1.0f);
}

TEST(RichText, StrippingLeavesTheVisibleCharacters) {
    EXPECT_EQ(StripRichText("<color=#660088>Switching from A to B</color>"), "Switching from A to B");
    // Fully transparent text still counts as characters; just the markup goes.
    EXPECT_EQ(StripRichText("typ<color=#00000000>ing</color>"), "typing");
}

}  // namespace
}  // namespace engine
