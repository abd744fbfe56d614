/*
 * Checks how LineUp picks the heroes of both teams: team size by level, the choice between an
 * authored match-up and a generated one, and repeatable draws. The tests call its static functions
 * directly and need no level; the engine's random state is the one thing they share.
 */
#include <gmock/gmock.h>

#include "engine/core/Random.h"
#include "game/LineUp.h"
#include "support/EngineTest.h"

namespace {

class LineUps : public EngineTest {};

TEST_F(LineUps, GeneratedLineUpsGrowWithTheMainLevel) {
    // The pairs straddle the thresholds: size 1 up to level 2, size 2 from 3 to 7, size 3 from 8
    // on; a negative level counts as the lowest.
    const std::pair<int, int> sizes[] = {{-1, 1}, {0, 1}, {2, 1}, {3, 2}, {7, 2}, {8, 3}, {40, 3}};
    for (auto [level, size] : sizes) EXPECT_EQ(LineUp::MatchSize(level), size) << level;
}

TEST_F(LineUps, TheGeneratedLineUpPutsThePlayerFirstAndTakesItsOwnHandicaps) {
    // The 3 is the team size, not a level, for which MatchSize would give 2.
    HeroSpawnData g = LineUp::Generated(3, HeroID::Merlin);
    ASSERT_EQ(g.blues.size(), 3u);
    ASSERT_EQ(g.reds.size(), 3u);
    EXPECT_EQ(g.blues[0], HeroID::Merlin);
    for (HeroID h : g.reds)
        EXPECT_THAT(static_cast<int>(h), ::testing::AllOf(::testing::Ge(0), ::testing::Le(2)));
    EXPECT_FLOAT_EQ(g.XPReductionFactorAI, 0.75f);
    EXPECT_FLOAT_EQ(g.DamageReductionFactorAI, 0.65f);
}

TEST_F(LineUps, AuthoredMatchUpsServeUntilTheMainLevelsOutnumberThem) {
    HeroSpawnData authored;
    authored.blues = {HeroID::Robin, HeroID::Arthur};
    authored.reds = {HeroID::Merlin, HeroID::Merlin};
    HeroSpawnData kept = LineUp::Decide(authored, 6, 6, HeroID::Arthur);
    EXPECT_THAT(kept.blues, ::testing::ElementsAre(HeroID::Arthur, HeroID::Arthur))
        << "the player takes the first place";
    EXPECT_THAT(kept.reds, ::testing::ElementsAre(HeroID::Merlin, HeroID::Merlin));
    // Level 7 exceeds the 6 authored match-ups, so a line-up of MatchSize(7), two a side, is
    // generated.
    HeroSpawnData generated = LineUp::Decide(authored, 7, 6, HeroID::Robin);
    EXPECT_EQ(generated.blues.size(), 2u);
    EXPECT_FLOAT_EQ(generated.XPReductionFactorAI, 0.75f);
}

TEST_F(LineUps, TheSameSeedDrawsTheSameLineUp) {
    engine::Random::InitState(9);
    HeroSpawnData a = LineUp::Generated(3, HeroID::Robin);
    // Seeding again rewinds the draws that the first line-up used up.
    engine::Random::InitState(9);
    HeroSpawnData b = LineUp::Generated(3, HeroID::Robin);
    EXPECT_EQ(a.blues, b.blues);
    EXPECT_EQ(a.reds, b.reds);
}

}  // namespace
