/*
 * Checks a weighted list that corrects its chances after each pick. pseudoList is a sliding window
 * of picked indices, chancesOriginal keeps the configured chances, and chances holds the weights
 * for the next roll. Positive tightness pulls the window's shares back to the configured ones,
 * while negative tightness favours repeating the last pick.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "support/EngineTest.h"
#include "zelk/gameplay/randomization/PseudoChancedList.h"

using namespace engine;
using ::testing::ElementsAre;
using ZELK::PseudoChancedList;

namespace {
class PseudoRandomLists : public EngineTest {
protected:
    static PseudoChancedList<std::string> Halves(int window, float tightness) {
        PseudoChancedList<std::string> list;
        list.Refresh(window, tightness);
        list.Add("a", 0.5f);
        list.Add("b", 0.5f);
        return list;
    }
    // The longest run of one item in `rolls` picks.
    static int LongestRun(PseudoChancedList<std::string>& list, int rolls) {
        int longest = 0, run = 0;
        std::string last;
        for (int i = 0; i < rolls; ++i) {
            std::string r = list.Roll();
            // A different pick starts a new run and is itself the first of it, hence 1 and not 0.
            run = r == last ? run + 1 : 1;
            last = r;
            longest = std::max(longest, run);
        }
        return longest;
    }
};
}  // namespace

TEST_F(PseudoRandomLists, APickPullsTheWeightsTowardsTheConfiguredChances) {
    auto list = Halves(20, 1);
    std::string first = list.Roll();
    ASSERT_EQ(list.pseudoList.size(), 1u);
    // The window stores indices, not items, so with two entries 1 - picked is the other one.
    const int picked = list.pseudoList[0];
    EXPECT_EQ(first, picked == 0 ? "a" : "b");
    // Strength is window fill times tightness: 1/20 × 1 = 0.05. The picked item has share 1
    // against 0.5, giving 0.5 + 0.05 × (0.5 - 1) = 0.475; the other has share 0, giving 0.525.
    EXPECT_FLOAT_EQ(list.pseudoStrength(), 0.05f);
    EXPECT_FLOAT_EQ(list.chances[picked], 0.475f);
    EXPECT_FLOAT_EQ(list.chances[1 - picked], 0.525f);
    EXPECT_THAT(list.chancesOriginal, ElementsAre(0.5f, 0.5f));
}

TEST_F(PseudoRandomLists, NegativeTightnessMakesTheLastPickMoreLikely) {
    auto list = Halves(20, -0.2f);
    list.Roll();
    const int picked = list.pseudoList[0];
    // The cluster strength 0.2 is added to the picked weight, 0.5 + 0.2, and the other stays put.
    // The weights now sum to 1.2; they are not scaled back to 1.
    EXPECT_FLOAT_EQ(list.chances[picked], 0.7f);
    EXPECT_FLOAT_EQ(list.chances[1 - picked], 0.5f);
    EXPECT_FLOAT_EQ(list.clusterStrength(), 0.2f);
    EXPECT_FLOAT_EQ(list.pseudoStrength(), 0);
}

TEST_F(PseudoRandomLists, TheWindowHoldsNoMoreThanItsSize) {
    auto list = Halves(3, 1);
    for (int i = 0; i < 10; ++i) list.Roll();
    EXPECT_EQ(list.pseudoList.size(), 3u);
    auto one = Halves(1, 0.5f);
    one.Roll();
    EXPECT_FLOAT_EQ(one.pseudoStrength(), 0.5f) << "a window of one is full from the first pick";
    // Treated as a window of one, so the fill is 1/1 from the first pick and the strength equals
    // the tightness.
    auto none = Halves(0, 1);
    for (int i = 0; i < 5; ++i) none.Roll();
    EXPECT_EQ(none.pseudoList.size(), 1u) << "a window below 1 acts as 1";
    EXPECT_FLOAT_EQ(none.pseudoStrength(), 1);
}

TEST_F(PseudoRandomLists, TightListsHaveShorterStreaksAndLooseOnesLonger) {
    // The three lists draw from one shared generator in turn, so changing the order or number of
    // rolls changes all later runs.
    Random::InitState(7);
    auto fair = Halves(20, 0);
    auto tight = Halves(20, 3);
    auto streaky = Halves(20, -0.8f);
    int fairRun = LongestRun(fair, 2000);
    int tightRun = LongestRun(tight, 2000);
    int streakyRun = LongestRun(streaky, 2000);
    EXPECT_LT(tightRun, fairRun);
    EXPECT_GT(streakyRun, fairRun);
}

TEST_F(PseudoRandomLists, TheSameSeedGivesTheSamePicks) {
    auto picks = [] {
        Random::InitState(99);
        auto list = Halves(10, 1);
        std::string s;
        for (int i = 0; i < 50; ++i) s += list.Roll();
        return s;
    };
    EXPECT_EQ(picks(), picks());
}

TEST_F(PseudoRandomLists, AnEmptyListFallsThroughAndNormalisingNothingChangesNothing) {
    PseudoChancedList<std::string> list;
    list.dummy = "none";
    EXPECT_EQ(list.Roll(), "none");
    EXPECT_THAT(log.Texts(LogLevel::Error), ElementsAre("Fallen Through!!"));
    list.Normalize();
    list.Add("z", 0);
    // The total is 0 here, so dividing by it would spoil the weight; it has to stay 0.
    list.Normalize();
    EXPECT_THAT(list.chances, ElementsAre(0.0f));
    auto halves = Halves(5, 1);
    halves.Add("c", 1);
    // The chances add up to 0.5 + 0.5 + 1 = 2, so each is halved.
    halves.Normalize();
    EXPECT_THAT(halves.chancesOriginal, ElementsAre(0.25f, 0.25f, 0.5f));
    EXPECT_EQ(halves.count, 3);
}
