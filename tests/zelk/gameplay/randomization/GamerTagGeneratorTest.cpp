/*
 * Generates many gamer tags and parses each one back into the word lists and patterns it could
 * have come from. IsWrittenAs undoes the letter-to-digit swaps, WordEnds finds where a listed word
 * may stop, and Matches combines them recursively over a pattern. PatternOf tries the patterns in
 * order, and the tests count its answers. Further tests cover the swaps, the log line and
 * repeatability under a seed.
 */
#include <gmock/gmock.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Random.h"
#include "support/EngineTest.h"
#include "zelk/gameplay/randomization/GamerTagGenerator.h"

using namespace engine;
using ZELK::GamerTagGenerator;

namespace {
enum Part { Adjective, Noun, Number };
// The order matters: PatternOf reports the position plus one, and a tag that fits several patterns
// counts for the earliest.
const std::vector<std::vector<Part>> kPatterns = {
    {Adjective, Noun, Number}, {Noun, Number}, {Adjective, Number}, {Adjective, Noun}, {Noun, Noun}};

// Whether `written` is `word` with some of its lower-case a, e, i, o, s written as 4, 3, 1, 0, 5.
bool IsWrittenAs(std::string_view word, std::string_view written) {
    // A swap replaces one character by one, so a different length rules the word out and makes the
    // indexing below valid.
    if (word.size() != written.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
        if (word[i] == written[i]) continue;
        // The position found here indexes numbersToReplace too, so the two tables must stay
        // aligned. A character not in the table, such as a capital S, may not differ at all.
        size_t at = GamerTagGenerator::lettersToReplace.find(word[i]);
        if (at == std::string_view::npos || GamerTagGenerator::numbersToReplace[at] != written[i])
            return false;
    }
    return true;
}

// 0 to 99 in decimal without leading zeros.
bool IsNumberText(std::string_view text) {
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // Accepts 7 and 42 but not 07 or 100; empty text fails both size checks.
    if (text.size() == 1) return digit(text[0]);
    return text.size() == 2 && digit(text[0]) && digit(text[1]) && text[0] != '0';
}

// Collects every possible end, not just the first, because one listed word may begin another and
// the shorter one may lead nowhere. The length check comes before substr so that the slice is
// never cut short.
template <class Words>
std::vector<size_t> WordEnds(const Words& words, std::string_view tag, size_t from) {
    std::vector<size_t> ends;
    for (std::string_view w : words)
        if (from + w.size() <= tag.size() && IsWrittenAs(w, tag.substr(from, w.size())))
            ends.push_back(from + w.size());
    return ends;
}

// Tries each end of the current word and backtracks when the rest does not fit; success needs the
// pattern and the tag to run out together. If a word matches Sn3aky in Sn3aky42, it ends at 6 and
// leaves 42 for the next part.
bool Matches(const std::vector<Part>& pattern, size_t part, std::string_view tag, size_t from) {
    if (part == pattern.size()) return from == tag.size();
    // A number takes all the remaining text, so it can only be the last part. With from at the end
    // of the tag, substr gives empty text, which is rejected.
    if (pattern[part] == Number) return part + 1 == pattern.size() && IsNumberText(tag.substr(from));
    auto ends = pattern[part] == Adjective ? WordEnds(GamerTagGenerator::adjectives, tag, from)
                                           : WordEnds(GamerTagGenerator::nouns, tag, from);
    for (size_t end : ends)
        if (Matches(pattern, part + 1, tag, end)) return true;
    return false;
}

// The first pattern (1-based) that explains the tag.
std::optional<int> PatternOf(std::string_view tag) {
    for (size_t p = 0; p < kPatterns.size(); ++p)
        if (Matches(kPatterns[p], 0, tag, 0)) return static_cast<int>(p + 1);
    return std::nullopt;
}
}  // namespace

class GamerTags : public EngineTest {};

// The number is matched as 0 to 99 without leading zeros.
TEST_F(GamerTags, EveryTagIsOneOfTheFivePatternsWithoutBlanks) {
    std::map<int, int> patterns;
    for (int i = 0; i < 3000; ++i) {
        std::string tag = GamerTagGenerator::GenerateGamerTag();
        ASSERT_EQ(tag.find(' '), std::string::npos) << tag;
        std::optional<int> pattern = PatternOf(tag);
        ASSERT_TRUE(pattern) << tag;
        ++patterns[*pattern];
    }
    EXPECT_EQ(patterns.size(), 5u) << "all patterns occur";
    // An even split would be 600 tags per pattern, so 400 leaves room for chance and for ambiguous
    // tags.
    for (auto [pattern, count] : patterns) EXPECT_GT(count, 400) << "pattern " << pattern;
}

TEST_F(GamerTags, SneakyKeepsItsCapitalAndTurnsEachSmallVowelIndependently) {
    std::set<std::string> forms;
    // A single word turns up rarely, so it takes many tags to see all four of its forms.
    for (int i = 0; i < 6000; ++i) {
        std::string tag = GamerTagGenerator::GenerateGamerTag();
        // The two forms starting with 5 are searched for but missing from the expected set, which
        // proves the capital is never swapped. The rfind call with position 0 tests for a prefix.
        for (std::string_view word : {"Sneaky", "Sn3aky", "Sne4ky", "Sn34ky", "5neaky", "5n34ky"})
            if (tag.rfind(word, 0) == 0) forms.insert(std::string(word));
    }
    EXPECT_EQ(forms, (std::set<std::string>{"Sneaky", "Sn3aky", "Sne4ky", "Sn34ky"}));
}

TEST_F(GamerTags, EachTagIsLogged) {
    std::string tag = GamerTagGenerator::GenerateGamerTag();
    EXPECT_THAT(log.Texts(LogLevel::Info), ::testing::ElementsAre("Generated Gamer Tag: " + tag));
}

TEST_F(GamerTags, TheSameSeedGivesTheSameTags) {
    auto run = [] {
        Random::InitState(77);
        std::vector<std::string> tags;
        for (int i = 0; i < 20; ++i) tags.push_back(GamerTagGenerator::GenerateGamerTag());
        return tags;
    };
    EXPECT_EQ(run(), run());
}
