/*
 * Checks what the level manager does with stored progress: values out of range are repaired on
 * loading, and a read-only store is left as it was. Progress is put into the preferences first,
 * then a manager is woken to load it. Restarts separate what was stored from what lived in memory.
 */
#include <gmock/gmock.h>

#include <climits>

#include "engine/core/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/StorageService.h"
#include "support/EngineTest.h"
#include "zelk/gameplay/level_management/LevelMan.h"

using namespace engine;
using ZELK::GameLevelManager;
using ZELK::LevelMan;

namespace {
class StoredLevelProgress : public EngineTest {
protected:
    LevelMan* Place(int forceLevelNumber = 0) {
        GameObject* go = GameObject::Create("Level Manager");
        // The forced level number has to be set before the object wakes, since progress is loaded
        // then. Zero forces nothing.
        go->SetActive(false);
        auto* m = go->AddComponent<LevelMan>();
        m->levelCount = 6;
        m->forceLevelNumber = forceLevelNumber;
        go->SetActive(true);
        return m;
    }
    // Starts the application again with a store that is either writable or read-only; stored
    // values carry over.
    void Restart(bool readOnlyStore) {
        ApplicationOptions o;
        o.readOnlyStore = readOnlyStore;
        EngineTest::Restart(o);
    }
};
}  // namespace

TEST_F(StoredLevelProgress, IndicesOutsideTheLevelRangeAreClampedOnLoadWithAWarningEach) {
    constexpr int kMax = GameLevelManager::kMaxLevelIndex;
    struct Case {
        int current, last;
        int keptCurrent, keptLast;
        size_t warnings;
    };
    // Both indices are held between 0 and kMax, and the last unlocked one is raised to the current
    // one if it is lower: 7/3 becomes 7/7 with one warning. INT_MIN/3 changes the current index
    // alone, so it also gives one.
    const Case cases[] = {
        {-5, -5, 0, 0, 2},     {INT_MAX, INT_MAX, kMax, kMax, 2},
        {INT_MIN, 3, 0, 3, 1}, {kMax, kMax, kMax, kMax, 0},
        {7, 3, 7, 7, 1},       {5, 9, 5, 9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + "/" + std::to_string(c.last));
        Restart(false);
        PlayerPrefs::SetInt("CURRENT_LEVEL_INDEX", c.current);
        PlayerPrefs::SetInt("LAST_UNLOCKED_INDEX", c.last);
        log.Clear();
        LevelMan* m = Place();
        EXPECT_EQ(m->currentLevelIndex->value(), c.keptCurrent);
        EXPECT_EQ(m->lastUnlockedIndex->value(), c.keptLast);
        EXPECT_EQ(log.Texts(LogLevel::Warning).size(), c.warnings);
        // The repaired value is written back as well, so the next load starts from it.
        EXPECT_EQ(PlayerPrefs::GetInt("CURRENT_LEVEL_INDEX"), c.keptCurrent);
        // The next level is a number, not an overflow into the tutorial.
        m->LoadNext(true);
        EXPECT_GE(m->LevelNumberCurrent(), c.keptCurrent + 1);
        EXPECT_GT(m->GetBuildIndexForLevelIndex(m->currentLevelIndex->value()), 0);
    }
}

TEST_F(StoredLevelProgress, AStoreThatIsOnlyReadGivesTheSavedLevelAndKeepsItWhateverIsPlayed) {
    PlayerPrefs::SetInt("CURRENT_LEVEL_INDEX", 6);
    PlayerPrefs::SetInt("LAST_UNLOCKED_INDEX", 6);
    Restart(true);
    LevelMan* m = Place();
    EXPECT_EQ(m->LevelNumberLatest(), 7);
    m->SetTheNextLevelAsUnlocked();
    m->LoadNext(false);
    // Index 6 was loaded and one level was won, so index 7 shows as number 8. The step happened in
    // memory alone.
    EXPECT_EQ(m->LevelNumberCurrent(), 8);

    Restart(true);
    Place(3);
    // Forcing number 3 would normally replace the stored progress; the last restart shows that it
    // did not.
    EXPECT_EQ(GameLevelManager::Instance()->LevelNumberCurrent(), 3);

    Restart(false);
    EXPECT_EQ(PlayerPrefs::GetInt("CURRENT_LEVEL_INDEX"), 6);
    EXPECT_EQ(PlayerPrefs::GetInt("LAST_UNLOCKED_INDEX"), 6);
}
