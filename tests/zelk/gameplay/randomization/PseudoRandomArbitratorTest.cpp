/*
 * Checks a draw that steers its results towards the base probabilities. Arbitrate compares each
 * case's share of past picks with its base probability, recomputes currentProbability from the gap
 * times a correction factor, draws, and then counts the pick. The counters are therefore the state
 * that shapes the next draw.
 */
#include <gmock/gmock.h>

#include <map>

#include "engine/core/Random.h"
#include "support/EngineTest.h"
#include "zelk/gameplay/randomization/PseudoRandomArbitrator.h"

using namespace engine;
using ::testing::ElementsAre;
using ZELK::PseudoRandomArbitrator;

namespace {
class CorrectedDraws : public EngineTest {};
}  // namespace

TEST_F(CorrectedDraws, TheFirstDrawFollowsTheBaseProbabilities) {
    std::map<char16_t, int> counts;
    // A new arbitrator each time has no history to correct, so every draw here is a first draw.
    for (int i = 0; i < 4000; ++i) {
        PseudoRandomArbitrator a({{u'A', 0.25f}, {u'B', 0.75f}}, 1);
        ++counts[a.Arbitrate()];
    }
    EXPECT_NEAR(counts[u'A'] / 4000.0, 0.25, 0.03);
    EXPECT_NEAR(counts[u'B'] / 4000.0, 0.75, 0.03);
}

TEST_F(CorrectedDraws, LaterDrawsLeanTowardsCasesThatFellBehind) {
    Random::InitState(5);
    PseudoRandomArbitrator a({{u'A', 0.5f}, {u'B', 0.5f}}, 5);
    char16_t first = a.Arbitrate();
    char16_t other = first == u'A' ? u'B' : u'A';
    // The picked case has share 1: 5 × (0.5 - 1) + 0.5 = -2, which counts as 0. The other gets 5 ×
    // 0.5 + 0.5 = 3 and, once scaled, the whole range.
    EXPECT_EQ(a.Arbitrate(), other) << "after one pick the other case takes all the probability";
    EXPECT_EQ(a.totalOccurances, 2);
    EXPECT_FLOAT_EQ(a.data[0].currentProbability, first == u'A' ? 0.0f : 1.0f);

    PseudoRandomArbitrator b({{u'A', 0.5f}, {u'B', 0.3f}, {u'C', 0.2f}}, 1);
    b.data[0].occurances = 3;
    b.data[1].occurances = 1;
    // Must equal the sum of the occurrences, 3 + 1 + 0, since shares are taken from it: 0.75, 0.25
    // and 0.
    b.totalOccurances = 4;
    b.Arbitrate();
    // A: 1 × (0.5 − 0.75) + 0.5 = 0.25; B: 0.3 + 0.05 = 0.35; C: 0.2 + 0.2 = 0.4; then shared out over 1.
    EXPECT_FLOAT_EQ(b.data[0].currentProbability, 0.25f);
    EXPECT_FLOAT_EQ(b.data[1].currentProbability, 0.35f);
    EXPECT_FLOAT_EQ(b.data[2].currentProbability, 0.4f);
}

TEST_F(CorrectedDraws, ATableThatCannotCoverTheDrawIsInTrouble) {
    Random::InitState(11);
    PseudoRandomArbitrator a({{u'A', 0.0f}, {u'B', 0.0f}}, 1);
    EXPECT_EQ(a.Arbitrate(), u'?');
    EXPECT_THAT(log.Texts(LogLevel::Error), ElementsAre("We are in trouble here!!"));
    EXPECT_EQ(a.totalOccurances, 0);
}
