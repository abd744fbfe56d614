/*
 * Checks how one spawn candidate is picked from a list by minimum, limits and weight. A selection
 * returns a pointer into the caller's vector and raises currentPresence and totalSpawn on that
 * entry, so the tests read results from the list they passed in. Candidates below their minimum go
 * first, those at a limit are skipped, and the rest are drawn by probability.
 */
#include <gmock/gmock.h>

#include <vector>

#include "engine/core/Random.h"
#include "support/EngineTest.h"
#include "zelk/gameplay/randomization/Arbitrator.h"

using namespace engine;
using ::testing::ElementsAre;
using ZELK::Arbitrator;
using ZELK::SpawnPriority;

namespace {
// The defaults switch the rules off: no minimum to fill, and 0 in either maximum means no limit.
SpawnPriority Candidate(float probability, int minPresence = 0, int maxPresence = 0, int maxSpawn = 0) {
    SpawnPriority p;
    p.probability = probability;
    p.minPresence = minPresence;
    p.maxPrseence = maxPresence;
    p.maxSpawn = maxSpawn;
    return p;
}
class SpawnArbitration : public EngineTest {};
}  // namespace

TEST_F(SpawnArbitration, ACandidateBelowItsMinimumWinsWithoutADraw) {
    std::vector<SpawnPriority> list = {Candidate(5), Candidate(1, 2)};
    Random::InitState(3);
    EXPECT_EQ(Arbitrator::GetSpawnSelection(list), &list[1]);
    EXPECT_EQ(Arbitrator::GetSpawnSelection(list), &list[1]);
    // The next number equals the first one after reseeding only if the two selections took nothing
    // from the generator.
    float next = Random::value();
    Random::InitState(3);
    EXPECT_EQ(next, Random::value()) << "no number was drawn";
    EXPECT_EQ(list[1].currentPresence, 2);
    EXPECT_EQ(list[1].totalSpawn, 2);
    // Presence has reached the minimum of 2, so either entry may win this time and only the sum is
    // certain.
    Arbitrator::GetSpawnSelection(list);
    EXPECT_EQ(list[0].totalSpawn + list[1].totalSpawn, 3) << "at its minimum it joins the draw";
}

TEST_F(SpawnArbitration, StockAndPresenceLimitsKeepACandidateOut) {
    // The weights 1 and 0.001 let the first entry win nearly every draw until its limit shuts it
    // out; the remaining 40 - 3 = 37 selections go to the second.
    std::vector<SpawnPriority> list = {Candidate(1, 0, 0, 3), Candidate(0.001f)};
    for (int i = 0; i < 40; ++i) Arbitrator::GetSpawnSelection(list);
    EXPECT_EQ(list[0].totalSpawn, 3) << "never a fourth time";
    EXPECT_EQ(list[1].totalSpawn, 37) << "maxSpawn 0 is unlimited";

    std::vector<SpawnPriority> crowd = {Candidate(1, 0, 2), Candidate(0.001f)};
    for (int i = 0; i < 10; ++i) Arbitrator::GetSpawnSelection(crowd);
    EXPECT_EQ(crowd[0].currentPresence, 2);
    // This frees one place: presence climbs from 1 back to 2, and totalSpawn goes from 2 to 3.
    crowd[0].currentPresence = 1;  // one went away
    for (int i = 0; i < 10; ++i) Arbitrator::GetSpawnSelection(crowd);
    EXPECT_EQ(crowd[0].currentPresence, 2);
    EXPECT_EQ(crowd[0].totalSpawn, 3);
}

TEST_F(SpawnArbitration, NoCandidateThatMaySpawnGivesNoneAndCountsNothing) {
    std::vector<SpawnPriority> none;
    EXPECT_EQ(Arbitrator::GetSpawnSelection(none), nullptr);
    std::vector<SpawnPriority> spent = {Candidate(1, 0, 0, 1)};
    spent[0].totalSpawn = 1;
    EXPECT_EQ(Arbitrator::GetSpawnSelection(spent), nullptr);
    EXPECT_EQ(spent[0].currentPresence, 0);
    EXPECT_THAT(log.Texts(LogLevel::Error), ElementsAre("Fallen Through!!", "Fallen Through!!"));
}
