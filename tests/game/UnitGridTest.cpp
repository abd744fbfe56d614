#include "game/UnitGrid.h"

#include <gmock/gmock.h>

#include "game/Battle.h"
#include "game/TeamController.h"
#include "game/units/controllers/UnitController.h"

namespace {
class RosterGrid : public Battle {
protected:
    // Two far posts spread the grid over many cells, so a stale cell would hide the third, returned.
    UnitController* PostsWithOneAt(engine::Vector3 at) {
        auto* p = MakeProfile("Post", 100, 1);
        Unit(blue, {-20, 0, 0}, Structure(p, kNone, 0.5f));
        Unit(blue, {30, 0, 0}, Structure(p, kNone, 0.5f));
        UnitController* post = Unit(blue, at, Structure(p, kNone, 0.5f));
        Wake();
        return post;
    }
};
}  // namespace

TEST_F(RosterGrid, AUnitPlacedAnewIsFoundWhereItIsNowWithinTheSameFrame) {
    UnitController* post = PostsWithOneAt({0, 0, 0});
    EXPECT_EQ(red->GetClosestAliveEnemyInRadius({1, 0, 0}, 2), post);
    post->transform().SetPosition({12, 0, 0});
    EXPECT_EQ(red->GetClosestAliveEnemyInRadius({1, 0, 0}, 2), nullptr) << "not where it was";
    EXPECT_EQ(red->GetClosestAliveEnemyInRadius({12, 0, 1}, 2), post);
    EXPECT_THAT(red->GetAllEnemiesInRadius({12, 0, 0}, 1), ::testing::ElementsAre(post));
}

TEST_F(RosterGrid, UnitsJoiningAndDyingChangeTheAnswersAtOnce) {
    auto* p = MakeProfile("Post", 100, 1);
    UnitController* first = Unit(blue, {2, 0, 0}, Structure(p, kNone, 0.5f));
    Wake();
    EXPECT_EQ(red->GetClosestAliveEnemyInRadius({0, 0, 0}, 5), first);
    first->TakeDamage(nullptr, 100);
    EXPECT_EQ(red->GetClosestAliveEnemyInRadius({0, 0, 0}, 5), nullptr);
    EXPECT_THAT(red->EnemiesInRadius({0, 0, 0}, 5), ::testing::IsEmpty());
}

// Steps too short for the grid to be built again, across cell borders and beyond: every answer is as
// a scan of the units where they stand now would give it.
TEST_F(RosterGrid, UnitsTakingShortStepsAreFoundWhereTheyAreNow) {
    UnitController* post = PostsWithOneAt({3.5f, 0, 0});
    for (float x = 3.5f; x < 9.0f; x += 0.4f) {
        post->transform().SetPosition({x, 0, 0});
        EXPECT_EQ(red->GetClosestAliveEnemyInRadius({x + 1.0f, 0, 0}, 0.6f), post) << "at " << x;
        EXPECT_EQ(red->GetClosestAliveEnemyInRadius({x - 1.5f, 0, 0}, 0.6f), nullptr) << "at " << x;
        EXPECT_THAT(red->EnemiesInRadius({x, 0, 0.5f}, 0.6f), ::testing::ElementsAre(post)) << "at " << x;
    }
}
