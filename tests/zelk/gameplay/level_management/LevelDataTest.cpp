/*
 * Checks the lock of bonus levels, which is kept in the preferences under the level's identifier.
 * The first query of a bonus level stores it as locked, unlocking stores 0, and any level data
 * with the same identifier then reads that value.
 */
#include <gmock/gmock.h>

#include <memory>

#include "engine/storage/PlayerPrefs.h"
#include "support/EngineTest.h"
#include "zelk/gameplay/level_management/LevelData.h"

using namespace engine;
using ZELK::LevelData;

namespace {
class BonusLocks : public EngineTest {
protected:
    static LevelData Level(const char* id, bool bonus) {
        LevelData l;
        l.id = id;
        l.isBonus = bonus;
        return l;
    }
};
}  // namespace

TEST_F(BonusLocks, ABonusLevelStaysLockedUntilUnlockedAlsoAfterARestart) {
    LevelData plain = Level("7", false);
    EXPECT_FALSE(plain.isBonusLocked());
    EXPECT_FALSE(PlayerPrefs::HasKey("BONUS_LOCKED_7")) << "only bonus levels keep a lock";
    LevelData bonus = Level("8", true);
    EXPECT_TRUE(bonus.isBonusLocked());
    EXPECT_EQ(PlayerPrefs::GetInt("BONUS_LOCKED_8", -1), 1);
    bonus.UnlockBonusLevel();
    EXPECT_FALSE(bonus.isBonusLocked());
    Restart();
    EXPECT_FALSE(Level("8", true).isBonusLocked());
    // Level 9 was not unlocked, so opening 8 affected its own key alone.
    EXPECT_TRUE(Level("9", true).isBonusLocked());
}

TEST_F(BonusLocks, UnlockingFirstStoresTheLockOpenAndACopyReadsItAfresh) {
    LevelData bonus = Level("3", true);
    // The copy is made before the lock has been read, so its own query below takes the value from
    // the store.
    LevelData copy = bonus;
    bonus.UnlockBonusLevel();
    EXPECT_EQ(PlayerPrefs::GetInt("BONUS_LOCKED_3", -1), 0);
    EXPECT_FALSE(copy.isBonusLocked());
    EXPECT_EQ(copy.sceneName(), "Level_3");
}
