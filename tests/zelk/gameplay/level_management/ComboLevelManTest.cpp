/*
 * Checks how a running level index is spread over scenes that hold several levels apiece. The
 * counts per scene are summed on waking; an index is wrapped by that total and then walked through
 * the scenes to give a scene and an offset inside it. Loading a level updates the offset at once,
 * while the scene itself changes in the next frame.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "support/EngineTest.h"
#include "zelk/gameplay/level_management/ComboLevelMan.h"

using namespace engine;
using ::testing::ElementsAre;
using ZELK::ComboLevelMan;

namespace {
class SharedLevelScenes : public EngineTest {
protected:
    ApplicationOptions Options() override {
        ApplicationOptions o;
        o.assetDir = std::string(LANESIEGE_TESTS_DIR) + "/zelk/fixtures/levels";
        return o;
    }
    ComboLevelMan* Place(std::vector<int> levelsPerScene, bool doLog = false) {
        GameObject* go = GameObject::Create("Level Manager");
        // The counts must be set before the object wakes, because waking sums them and computes
        // the first offset.
        go->SetActive(false);
        auto* m = go->AddComponent<ComboLevelMan>();
        m->levelsPerScene = std::move(levelsPerScene);
        m->doLog = doLog;
        go->SetActive(true);
        return m;
    }
};
}  // namespace

TEST_F(SharedLevelScenes, LevelIndicesWalkThroughTheScenesAndWrapAround) {
    ComboLevelMan* m = Place({3, 2});
    EXPECT_EQ(m->gameSceneCount, 2);
    EXPECT_EQ(m->totalLevelCount, 5);
    struct Case {
        int levelIndex, scene, offset;
    };
    // With counts 3 and 2, index 4 skips the three levels of scene 0 and lands on scene 1, offset
    // 1. Index 9 wraps to 9 - 5 = 4, and -1 wraps to 4 as well.
    const Case cases[] = {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, 1, 0},
                          {4, 1, 1}, {5, 0, 0}, {9, 1, 1}, {-1, 1, 1}};
    for (const Case& c : cases) {
        ComboLevelMan::SceneAndOffset got = m->GetSceneIndex_OffsetForLevelIndex(c.levelIndex);
        EXPECT_EQ(got.sceneIndex, c.scene) << c.levelIndex;
        EXPECT_EQ(got.offset, c.offset) << c.levelIndex;
        EXPECT_EQ(m->GetBuildIndexForLevelIndex(c.levelIndex), c.scene) << c.levelIndex;
    }
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(SharedLevelScenes, LoadingALevelLoadsTheSceneAfterTheFirstAndKeepsTheOffset) {
    ComboLevelMan* m = Place({3, 2}, true);
    EXPECT_EQ(m->SceneOffset, 0);
    m->LoadLevelOnIndex(4);
    EXPECT_EQ(m->SceneOffset, 1) << "recomputed on every change of the current index";
    Frames(1);
    // The scene index is 1, but build index 2 is loaded: the first scene of the build is passed
    // over.
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 2);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "<color=#FFEB04>Was Here (1, 1) /5 </color>"));
    m->EvolveToNextLevel();
    // Index 4 becomes 5, which wraps to 0 and so to offset 0, without a load.
    EXPECT_EQ(m->SceneOffset, 0);
}

TEST_F(SharedLevelScenes, NoLevelsGiveTheFirstSceneWithAnError) {
    // An empty list and a list of zeros both give a total of zero, by which no index can be
    // wrapped.
    for (std::vector<int> counts : {std::vector<int>{}, std::vector<int>{0, 0}}) {
        log.Clear();
        ComboLevelMan* m = Place(counts);
        ComboLevelMan::SceneAndOffset got = m->GetSceneIndex_OffsetForLevelIndex(3);
        EXPECT_EQ(got.sceneIndex, 0);
        EXPECT_EQ(got.offset, 0);
        EXPECT_THAT(log.Texts(LogLevel::Error), ElementsAre("Unknown Situation", "Unknown Situation"))
            << "once on waking, once asked";
        // The manager is destroyed at once, so the next pass does not wake its own beside it.
        DestroyImmediate(&m->gameObject());
    }
}
