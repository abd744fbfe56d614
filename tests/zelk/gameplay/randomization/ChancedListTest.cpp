/*
 * Checks a weighted list whose items and chances are parallel arrays, entry i of one belonging to
 * entry i of the other. Roll draws and keeps the item, scaling its weight if the multiplier is
 * zero or more; RollOneShot draws and removes it. Both share the same fallbacks: a total weight of
 * zero yields the first item, and an empty list logs an error and yields the type's default value.
 * Tests that depend on particular draws seed the generator first or repeat over many seeds.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "support/EngineTest.h"
#include "zelk/gameplay/randomization/ChancedList.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;
using ZELK::ChancedList;

namespace {
class ChancedDraws : public EngineTest {
protected:
    // Entries keep the order given here, which the tests on zero weights and duplicates depend on.
    static ChancedList<std::string> Make(const std::vector<std::pair<std::string, float>>& entries) {
        ChancedList<std::string> list;
        for (auto& [item, chance] : entries) list.Add(item, chance);
        return list;
    }
};
}  // namespace

TEST_F(ChancedDraws, PlainRollsFollowTheWeights) {
    auto list = Make({{"a", 1}, {"b", 2}, {"c", 1}});
    std::map<std::string, int> counts;
    const int draws = 40000;
    // The weights stay 1, 2, 1 throughout, so the draws are independent with odds of 1/4, 2/4 and
    // 1/4. Over 40000 draws the standard deviation of a share is at most 0.0025, which makes the
    // tolerance of 0.015 about six deviations.
    for (int i = 0; i < draws; ++i) ++counts[list.Roll(-1)];
    EXPECT_NEAR(counts["a"] / float(draws), 0.25f, 0.015f);
    EXPECT_NEAR(counts["b"] / float(draws), 0.50f, 0.015f);
    EXPECT_NEAR(counts["c"] / float(draws), 0.25f, 0.015f);
    EXPECT_THAT(list.chances, ElementsAre(1, 2, 1)) << "a negative multiplier leaves the weights alone";
}

TEST_F(ChancedDraws, ThreeOneShotDrawsDealEveryItemOnceInVaryingOrder) {
    std::map<std::string, int> firstDealt;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        Random::InitState(seed);
        auto list = Make({{"a", 1}, {"b", 1}, {"c", 1}});
        std::vector<std::string> dealt;
        // Each one-shot draw removes its item, so three draws must empty the list without a
        // repeat.
        for (int i = 0; i < 3; ++i) dealt.push_back(list.RollOneShot());
        ASSERT_THAT(dealt, UnorderedElementsAre("a", "b", "c")) << "seed " << seed;
        EXPECT_TRUE(list.IsEmpty());
        EXPECT_TRUE(list.chances.empty());
        ++firstDealt[dealt[0]];
    }
    // Even odds give 100 first deals per item; the tolerance of 0.08 accepts roughly 76 to 124.
    for (const char* item : {"a", "b", "c"}) EXPECT_NEAR(firstDealt[item] / 300.0f, 1 / 3.0f, 0.08f) << item;
}

TEST_F(ChancedDraws, AZeroWeightItemWaitsUntilItIsTheOnlyOneLeft) {
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        Random::InitState(seed);
        auto list = Make({{"a", 1}, {"zero", 0}, {"c", 1}});
        // The total is 2 and the zero item covers none of it, so a and c go first, in either
        // order. Then the total is 0 and the item can still be drawn.
        std::vector<std::string> dealt = {list.RollOneShot(), list.RollOneShot()};
        ASSERT_THAT(dealt, UnorderedElementsAre("a", "c")) << "seed " << seed;
        ASSERT_THAT(list.items, ElementsAre("zero"));
        EXPECT_THAT(list.chances, ElementsAre(0.0f));
        EXPECT_EQ(list.RollOneShot(), "zero") << "total 0: the first item is drawn";
    }
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(ChancedDraws, AllWeightsZeroAlwaysGiveTheFirstItem) {
    auto list = Make({{"first", 0}, {"second", 0}, {"third", 0}});
    // No weight separates the entries, so position decides. Fifty repeats rule out a lucky pick
    // among three.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(list.Roll(-1), "first");
}

TEST_F(ChancedDraws, AnEmptyListFallsThroughOnEveryDrawAndGivesTheDefault) {
    ChancedList<std::string> names;
    ChancedList<int> numbers;
    ChancedList<const int*> objects;
    // Two kinds of draw on three lists make four calls, each of which logs once; the count of 4
    // below depends on that.
    EXPECT_EQ(names.Roll(-1), "");
    EXPECT_EQ(names.RollOneShot(), "");
    EXPECT_EQ(numbers.Roll(2), 0);
    EXPECT_EQ(objects.RollOneShot(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Fallen Through!!"), 4);
    EXPECT_TRUE(names.IsEmpty());
    EXPECT_EQ(numbers.Count(), 0);
}

TEST_F(ChancedDraws, ThePlainDrawScalesTheDrawnWeightByAMultiplierOfZeroOrMore) {
    struct Case {
        float multiplier;
        float after;
    };
    // The starting weight is 3. Any negative value means no change, not only -1, whereas 0 is a
    // real factor: 3 × 0 = 0. With 0.5 the weight becomes 1.5.
    for (Case c : {Case{-1, 3}, Case{-0.5f, 3}, Case{0, 0}, Case{0.5f, 1.5f}, Case{1, 3}, Case{2, 6}}) {
        auto list = Make({{"only", 3}});
        EXPECT_EQ(list.Roll(c.multiplier), "only");
        EXPECT_FLOAT_EQ(list.GetChanceFor("only"), c.after) << "multiplier " << c.multiplier;
        EXPECT_EQ(list.Count(), 1) << "a plain draw keeps the item";
    }
}

TEST_F(ChancedDraws, RollZeroMakesTheOtherItemCertainFromThenOn) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        Random::InitState(seed);
        auto list = Make({{"a", 1}, {"b", 1}});
        // The drawn item's weight becomes 1 × 0 = 0 while the other stays at 1, so the other
        // covers the whole total. The later rolls pass -1 to keep it that way.
        std::string first = list.Roll(0);
        std::string other = first == "a" ? "b" : "a";
        EXPECT_FLOAT_EQ(list.GetChanceFor(first), 0);
        for (int i = 0; i < 30; ++i) ASSERT_EQ(list.Roll(-1), other) << "seed " << seed;
    }
}

TEST_F(ChancedDraws, ResetChanceForAnAbsentItemLogsAndChangesNothing) {
    auto list = Make({{"a", 1}, {"b", 2}});
    list.ResetChanceFor("missing", 5);
    EXPECT_THAT(log.Texts(LogLevel::Error), ElementsAre("Item not found"));
    EXPECT_THAT(list.chances, ElementsAre(1, 2));
    list.ResetChanceFor("b", 0.25f);
    EXPECT_THAT(list.chances, ElementsAre(1, 0.25f));
}

TEST_F(ChancedDraws, AnItemAddedTwiceHasTwoEntriesAndLookupsActOnTheFirst) {
    auto list = Make({{"twice", 1}, {"other", 4}, {"twice", 2}});
    EXPECT_EQ(list.Count(), 3);
    // The lookup stops at the first match: 1, not the later 2 or the sum 3. The reset below
    // likewise changes entry 0 and leaves entry 2 alone.
    EXPECT_FLOAT_EQ(list.GetChanceFor("twice"), 1);
    list.ResetChanceFor("twice", 7);
    EXPECT_THAT(list.chances, ElementsAre(7, 4, 2));
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_TRUE(list.chances.empty());
}

TEST_F(ChancedDraws, AskingTheChanceOfAnAbsentItemIsAnIndexError) {
    auto list = Make({{"a", 1}});
    // Unlike ResetChanceFor, which logs and returns, this lookup has no value to give for an
    // absent item and throws.
    EXPECT_THROW(list.GetChanceFor("missing"), std::out_of_range);
}

TEST_F(ChancedDraws, ObjectsCompareByIdentity) {
    // Equal values at different addresses: a comparison by value would hit the first entry and
    // leave 0, 1 instead of 1, 0.
    int first = 5, second = 5;
    ChancedList<int*> list;
    list.Add(&first, 1);
    list.Add(&second, 1);
    list.ResetChanceFor(&second, 0);
    EXPECT_THAT(list.chances, ElementsAre(1, 0));
}
