/*
 * Checks the whole path of level progress: indices to build scenes, unlocking, loading,
 * persistence and the start from the splash scene. The manager holds two stored indices, the
 * current level and the last unlocked one; winning raises the second, and loading moves the first.
 * A load changes the index and raises its event at once, but the scene becomes active in the next
 * frame, so tests run a frame before they look at it. Indices count from zero, displayed and
 * forced level numbers from one.
 */
#include <gmock/gmock.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PublisherSdk.h"
#include "engine/storage/StorageService.h"
#include "support/EngineTest.h"
#include "zelk/game_type_management/BuildSpecManager.h"
#include "zelk/gameplay/level_management/LevelMan.h"
#include "zelk/gameplay/state_management/GameStateManager.h"

using namespace engine;
using ZELK::GameLevelManager;
using ZELK::LevelMan;

namespace {
class LevelProgression : public EngineTest {
protected:
    // A manager set up like the splash scene's, woken after `setup` fills its fields.
    LevelMan* Place(const std::function<void(LevelMan&)>& setup = nullptr,
                    const char* name = "Level Manager") {
        GameObject* go = GameObject::Create(name);
        // Progress is loaded on waking, so a forced number set on an active object would come too
        // late.
        go->SetActive(false);
        auto* m = go->AddComponent<LevelMan>();
        m->levelCount = 6;
        if (setup) setup(*m);
        go->SetActive(true);
        return m;
    }
    static int Current() { return GameLevelManager::Instance()->currentLevelIndex->value(); }
    static int Last() { return GameLevelManager::Instance()->lastUnlockedIndex->value(); }
    // Gives -1 as long as no scene has been loaded.
    int ActiveBuildIndex() { return SceneManager::GetActiveScene().buildIndex; }
};
}  // namespace

TEST_F(LevelProgression, LevelIndexMapsToTheBuildScene) {
    struct Case {
        int tutorials;
        bool splash;
        int levelCount;
        int levelIndex;
        int buildIndex;
    };
    // Tutorial scenes are played once in order, and the main levels after them repeat. With 4
    // tutorials, a splash and 6 levels, index 23 gives (23 - 4) % 6 = 1, plus 4 and 1 for the
    // splash: 6. A negative tutorial count works as zero, so 5 % 3 = 2. A level count of zero
    // turns the wrapping off, and index 7 goes to 7 + 1 = 8.
    const Case cases[] = {
        {4, true, 6, 0, 1},   {4, true, 6, 3, 4},  {4, true, 6, 4, 5},  {4, true, 6, 9, 10},
        {4, true, 6, 10, 5},  {4, true, 6, 11, 6}, {4, true, 6, 23, 6}, {4, false, 6, 0, 0},
        {4, false, 6, 10, 4}, {0, true, 6, 0, 1},  {0, true, 6, 7, 2},  {-1, false, 3, 5, 2},
        {4, true, 0, 7, 8},   {0, true, 0, 7, 8},  {2, true, 3, 8, 3},
    };
    LevelMan* m = Place();
    for (const Case& c : cases) {
        m->TutorialLevelCount = c.tutorials;
        m->hasSplashScreen = c.splash;
        m->levelCount = c.levelCount;
        EXPECT_EQ(m->GetBuildIndexForLevelIndex(c.levelIndex), c.buildIndex)
            << "T=" << c.tutorials << " splash=" << c.splash << " L=" << c.levelCount
            << " i=" << c.levelIndex;
    }
}

TEST_F(LevelProgression, LevelQueriesSplitTutorialFromTheMainGame) {
    struct Case {
        int levelIndex;
        bool tutorial;
        int mainGameIndex;
        int contentOfThree;
        int contentOfZero;
    };
    // With 4 tutorials, index 16 is main level 12. As content of three that is 12 % 3 = 0; a
    // content count of zero leaves it at 12. Tutorial levels give -1 for all of these.
    const Case cases[] = {
        {0, true, -1, -1, -1}, {3, true, -1, -1, -1}, {4, false, 0, 0, 0},    {5, false, 1, 1, 1},
        {6, false, 2, 2, 2},   {7, false, 3, 0, 3},   {16, false, 12, 0, 12},
    };
    LevelMan* m = Place();
    for (const Case& c : cases) {
        m->currentLevelIndex->SetValue(c.levelIndex);
        EXPECT_EQ(m->IsTutLevel(), c.tutorial) << c.levelIndex;
        EXPECT_EQ(m->GetMainGameLevelIndex(), c.mainGameIndex) << c.levelIndex;
        EXPECT_EQ(m->GetMainGameContentIndex(3), c.contentOfThree) << c.levelIndex;
        EXPECT_EQ(m->GetMainGameContentIndex(0), c.contentOfZero) << c.levelIndex;
        EXPECT_EQ(m->LevelNumberCurrent(), c.levelIndex + 1);
    }
}

TEST_F(LevelProgression, AFreshStoreStartsAtTheFirstTutorialLevel) {
    LevelMan* m = Place();
    EXPECT_EQ(m->LevelNumberCurrent(), 1);
    EXPECT_EQ(m->LevelNumberLatest(), 1);
    EXPECT_TRUE(m->IsTutLevel());
    EXPECT_EQ(m->GetMainGameLevelIndex(), -1);
    // A default of -1 tells a stored 0 from a missing key: waking writes both indices.
    EXPECT_EQ(PlayerPrefs::GetInt("CURRENT_LEVEL_INDEX", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("LAST_UNLOCKED_INDEX", -1), 0);
}

TEST_F(LevelProgression, WinningTheSameLevelTwiceUnlocksOneFurtherLevel) {
    LevelMan* m = Place();
    m->SetTheNextLevelAsUnlocked();
    m->OnRestartButtonClick();
    // Unlocking is based on the current level, not on the last unlocked one. The restart keeps the
    // current index at 0, so the second win asks for index 1 again.
    m->SetTheNextLevelAsUnlocked();
    EXPECT_EQ(Current(), 0);
    EXPECT_EQ(Last(), 1);
}

TEST_F(LevelProgression, LoadNextNeedsTheNextLevelUnlockedUnlessForced) {
    LevelMan* m = Place();
    // Index 1 has not been unlocked, so the call logs an error and leaves both the index and the
    // scene alone.
    m->LoadNext(false);
    EXPECT_TRUE(log.Contains(
        LogLevel::Error,
        "Next level unlock not recorded. try forceUnlock=true if you dont plan to unlock manually "));
    EXPECT_EQ(Current(), 0);
    Frames(1);
    EXPECT_EQ(ActiveBuildIndex(), -1) << "nothing loaded";

    m->LoadNext(true);
    EXPECT_EQ(Current(), 1);
    EXPECT_EQ(Last(), 1) << "forcing raises the unlocked index with the current one";
    Frames(1);
    EXPECT_EQ(ActiveBuildIndex(), 2);
}

TEST_F(LevelProgression, ReplayingAnOlderLevelUnlocksNothingNew) {
    LevelMan* m = Place();
    m->lastUnlockedIndex->SetValue(5);
    m->LoadLevelOnIndex(2);
    EXPECT_EQ(Current(), 2);
    m->SetTheNextLevelAsUnlocked();
    // Winning level 2 asks for index 3, which is below 5; the last unlocked index is not lowered.
    EXPECT_EQ(Last(), 5);
    m->LoadNext(false);
    EXPECT_EQ(Current(), 3) << "the following level was already unlocked";
    EXPECT_EQ(Last(), 5);
    m->LoadLatest();
    EXPECT_EQ(Current(), 5);
    Frames(1);
    // Three loads were requested without a frame between them, and the last one decides: index 5
    // gives build index 6.
    EXPECT_EQ(ActiveBuildIndex(), 6);
}

TEST_F(LevelProgression, LoadingRaisesTheLoadedEventBeforeTheSceneExistsAndLogsTheBuildIndex) {
    LevelMan* m = Place();
    std::vector<std::pair<int, int>> loaded;  // displayed number, active scene at the time
    // The listener notes the active scene during the call, which proves that the event comes
    // before the scene change.
    GameLevelManager::onLevelLoaded.Add([&](int n) { loaded.push_back({n, ActiveBuildIndex()}); });
    m->LoadLevelOnIndex(4);
    EXPECT_THAT(loaded, ::testing::ElementsAre(std::make_pair(5, -1)));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "<color=#$FF00FF>Was Here 5/6 </color>"));
    Frames(1);
    EXPECT_EQ(ActiveBuildIndex(), 5);
    // Index 4 follows the four tutorials, so it is the first main level.
    EXPECT_EQ(SceneManager::GetActiveScene().name, "main_1");
}

TEST_F(LevelProgression, ProgressLinesAreWrittenOnlyWithDoLog) {
    LevelMan* m = Place();
    // Lines written on waking are dropped, so the check covers the step that follows.
    log.Clear();
    m->EvolveToNextLevel();
    EXPECT_TRUE(log.Texts(LogLevel::Info).empty());
    m->doLog = true;
    m->EvolveToNextLevel();
    // The silent step above already reached index 1; this one goes to 2. Each step takes the
    // unlocked index along.
    EXPECT_THAT(log.Texts(LogLevel::Info),
                ::testing::ElementsAre("<color=#FFEB04>incremented to 2 last: 2</color>",
                                       "<color=#FFEB04>levelEvolvedTo 2 last: 2</color>"));
    Frames(1);
    EXPECT_EQ(ActiveBuildIndex(), -1) << "evolving loads nothing";
}

TEST_F(LevelProgression, ForcedLevelNumberOverridesStoredProgress) {
    PlayerPrefs::SetInt("CURRENT_LEVEL_INDEX", 2);
    PlayerPrefs::SetInt("LAST_UNLOCKED_INDEX", 9);
    Place([](LevelMan& m) { m.forceLevelNumber = 7; });
    EXPECT_EQ(Current(), 6);
    // Number 7 is index 6 for both values. The stored 9 is lowered, so forcing a level can take
    // unlocked levels away.
    EXPECT_EQ(Last(), 6);
    EXPECT_EQ(PlayerPrefs::GetInt("LAST_UNLOCKED_INDEX"), 6);
}

TEST_F(LevelProgression, CommandLineLevelNumberWinsOverTheScenes) {
    // The override is set before the manager wakes and takes precedence over the field: number 3,
    // index 2.
    GameLevelManager::OverrideForceLevelNumber(3);
    Place([](LevelMan& m) { m.forceLevelNumber = 7; });
    EXPECT_EQ(Current(), 2);
    EXPECT_EQ(Last(), 2);
    Restart();
    Place();
    EXPECT_EQ(Current(), 2) << "the override belongs to one run; the stored value stays";
}

TEST_F(LevelProgression, ASecondManagerRemovesItselfAndTheFirstStaysInCharge) {
    LevelMan* first = Place([](LevelMan& m) { m.forceLevelNumber = 3; });
    // The reference is taken while the second object still exists; it is gone after one frame.
    // Here the whole object goes, not just the component.
    Ref<GameObject> second(&Place([](LevelMan& m) { m.forceLevelNumber = 9; }, "Second")->gameObject());
    EXPECT_EQ(GameLevelManager::Instance(), first);
    EXPECT_EQ(Current(), 2) << "the second copy changed nothing";
    Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(GameLevelManager::Instance(), first);
}

TEST_F(LevelProgression, BaseManagerMapsEveryLevelToSceneZeroWithAnError) {
    GameObject* go = GameObject::Create("Base");
    auto* m = go->AddComponent<GameLevelManager>();
    // The base class has no scene mapping of its own, so any level manager has to supply one.
    EXPECT_EQ(m->GetBuildIndexForLevelIndex(3), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Max scene count is capped at 1"));
}

TEST_F(LevelProgression, RestartAndNextButtonsReloadTheActiveSceneWithoutAManager) {
    // These button handlers are static and must work without an instance. With no level index to
    // go by, they load the active scene again, so build index 3 stays.
    ASSERT_TRUE(SceneManager::LoadSceneNow(3));
    GameLevelManager::OnRestartButtonClick();
    Frames(1);
    EXPECT_EQ(ActiveBuildIndex(), 3);
    GameLevelManager::OnNextButtonClick_WithForceUnlock();
    Frames(1);
    EXPECT_EQ(ActiveBuildIndex(), 3);
}

TEST_F(LevelProgression, SplashWaitsForThePublisherSdkThenLoadsTheLastUnlockedLevel) {
    struct Case {
        int storedLastUnlocked;  // -1: fresh store
        int buildIndex;
        const char* scene;
    };
    // A stored index of 10 is past the ten scenes of the first round: (10 - 4) % 6 = 0, so it
    // opens the first main level again at build index 5. A fresh store opens index 0.
    const Case cases[] = {{-1, 1, "tutorial_1"}, {3, 4, "tutorial_4"}, {5, 6, "main_2"}, {10, 5, "main_1"}};
    for (const Case& c : cases) {
        Restart();
        // The store outlives a restart, so the values of the case before must be deleted, and the
        // new one written before the splash scene wakes its manager.
        PlayerPrefs::DeleteAll();
        if (c.storedLastUnlocked >= 0) PlayerPrefs::SetInt("LAST_UNLOCKED_INDEX", c.storedLastUnlocked);
        ASSERT_TRUE(SceneManager::LoadSceneNow(0));
        EXPECT_FALSE(StorageService::Current().sdk().IsInitialized())
            << "ready comes a frame after initialising";
        EXPECT_EQ(ActiveBuildIndex(), 0);
        // The number of frames until the SDK is ready is not fixed here, so the test runs until
        // the scene changes.
        ASSERT_TRUE(app->RunUntil([&] { return ActiveBuildIndex() != 0; }, 10)) << c.storedLastUnlocked;
        EXPECT_TRUE(StorageService::Current().sdk().IsInitialized());
        EXPECT_EQ(ActiveBuildIndex(), c.buildIndex) << c.storedLastUnlocked;
        EXPECT_EQ(SceneManager::GetActiveScene().name, c.scene);
        ASSERT_NE(GameLevelManager::Instance(), nullptr) << "the manager survives the load";
        // The current index was not stored; it takes the value of the last unlocked one when the
        // splash opens the latest level.
        EXPECT_EQ(Current(), c.storedLastUnlocked < 0 ? 0 : c.storedLastUnlocked);
        EXPECT_NE(ZELK::BuildSpecManager::instance(), nullptr);
        EXPECT_NE(ZELK::GameStateManager::Instance(), nullptr)
            << "every level scene holds a game state manager";
        EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    }
}

TEST_F(LevelProgression, ProgressSurvivesARestartOfTheGame) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(0));
    ASSERT_TRUE(app->RunUntil([&] { return ActiveBuildIndex() == 1; }, 10));
    GameLevelManager::Instance()->SetTheNextLevelAsUnlocked();  // the first tutorial was won
    // The load is not forced, so it succeeds just because the win was recorded in the line before.
    GameLevelManager::Instance()->LoadNext(false);
    Frames(1);
    ASSERT_EQ(ActiveBuildIndex(), 2);

    Restart();
    ASSERT_TRUE(SceneManager::LoadSceneNow(0));
    ASSERT_TRUE(app->RunUntil([&] { return ActiveBuildIndex() != 0; }, 10));
    // Index 1 was both unlocked and current, which is build index 2 behind the splash and level
    // number 2.
    EXPECT_EQ(ActiveBuildIndex(), 2) << "opens on the last unlocked level";
    EXPECT_EQ(GameLevelManager::Instance()->LevelNumberCurrent(), 2);
    EXPECT_EQ(GameLevelManager::Instance()->LevelNumberLatest(), 2);
}

TEST_F(LevelProgression, ASurvivingManagerOutsideTheSplashLoadsNothingWhenTheSdkIsReady) {
    // Three frames are enough for the SDK to become ready, yet with this flag off the manager does
    // not answer by loading a level.
    Place([](LevelMan& m) { m.isSplashScreen = false; });
    Frames(3);
    EXPECT_TRUE(StorageService::Current().sdk().IsInitialized());
    EXPECT_EQ(ActiveBuildIndex(), -1);
}
