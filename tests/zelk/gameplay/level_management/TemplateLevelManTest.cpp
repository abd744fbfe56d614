/*
 * Runs TemplateLevelMan against the level fixtures and checks which template gets instantiated,
 * how level indices map onto templates, and what is logged when a template or the state manager is
 * absent. The fixture points the asset directory at the test levels and builds a manager; the
 * tests then run a frame or load by index, and read levelInstance and the log.
 */
#include <gmock/gmock.h>

#include <string>

#include "engine/core/GameObject.h"
#include "support/EngineTest.h"
#include "zelk/gameplay/level_management/TemplateLevelMan.h"
#include "zelk/gameplay/state_management/GameStateManager.h"

using namespace engine;
using ::testing::ElementsAre;
using ZELK::TemplateLevelMan;

namespace {
class LevelTemplates : public EngineTest {
protected:
    ApplicationOptions Options() override {
        ApplicationOptions o;
        o.assetDir = std::string(LANESIEGE_TESTS_DIR) + "/zelk/fixtures/levels";
        return o;
    }
    TemplateLevelMan* Place(int levelCount) {
        GameObject* go = GameObject::Create("Level Manager");
        // Kept inactive until levelCount is set, so the component does not start up with another
        // count.
        go->SetActive(false);
        auto* m = go->AddComponent<TemplateLevelMan>();
        m->levelCount = levelCount;
        go->SetActive(true);
        return m;
    }
};
}  // namespace

TEST_F(LevelTemplates, TheFirstFramePlacesTheLatestLevelsTemplate) {
    GameObject::Create("State")->AddComponent<ZELK::GameStateManager>();
    TemplateLevelMan* m = Place(2);
    Frames(1);
    ASSERT_TRUE(m->levelInstance);
    EXPECT_EQ(m->levelInstance->name, "Level One(Clone)");
    EXPECT_TRUE(m->levelInstance->transform().Find("Goal"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "<color=#$FF00FF>Was Here 0/2 </color>"));
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty()) << "ReadyUp is requested of the game state manager";
}

TEST_F(LevelTemplates, TheNextLevelReplacesTheInstanceAndTheNumbersWrap) {
    TemplateLevelMan* m = Place(2);
    Frames(1);
    // A Ref tests false once its object is destroyed, which is how the removal is seen below.
    Ref<GameObject> first = m->levelInstance;
    m->LoadNext(true);
    Frames(1);
    EXPECT_FALSE(first) << "the previous instance goes";
    EXPECT_EQ(m->levelInstance->name, "Level Two(Clone)");
    m->LoadNext(true);
    Frames(1);
    EXPECT_EQ(m->levelInstance->name, "Level One(Clone)")
        << "level index 2 of 2 templates is template 1 again";
    // Negative indices wrap as well: -1 of 2 templates is the last one, index 1.
    EXPECT_EQ(m->GetBuildIndexForLevelIndex(-1), 1);
    // The first frame and the two LoadNext calls each request the state once, hence 3.
    EXPECT_EQ(log.Count(LogLevel::Error,
                        "No GameStateManager in the loaded scene; state switch to ReadyUp ignored"),
              3);
}

TEST_F(LevelTemplates, AMissingTemplateIsAnErrorAndPlacesNothing) {
    // With 3 levels, index 2 does not wrap to 0; template files are numbered from one, so it asks
    // for 3.json.
    TemplateLevelMan* m = Place(3);
    m->LoadLevelOnIndex(2);
    EXPECT_FALSE(m->levelInstance);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Levels/3.json: $: cannot open \"Levels/3.json\""));
}
