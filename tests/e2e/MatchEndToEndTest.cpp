#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/MatchRunner.h"
#include "support/EngineTest.h"
#include "zelk/gameplay/level_management/LevelMan.h"

namespace {

class LevelMatch : public EngineTest {
protected:
    engine::ApplicationOptions Options() override {
        engine::ApplicationOptions o;
        o.seed = seed;
        return o;
    }
    uint32_t seed = 3;
};

TEST_F(LevelMatch, TheSecondLessonIsWonWhenNoEnemyIsLeft) {
    MatchRunner::Options o;
    o.levelIndex = 1;
    o.maxGameSeconds = 120;
    std::string error;
    MatchSummary s = MatchRunner::Run(*app, o, &error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(s.result, MatchSummary::Result::Success) << s.ToText();
    EXPECT_EQ(s.red.alive, 0);
    EXPECT_EQ(s.red.structures, 0) << "a lesson without enemy castle";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "tutorial flow starting"));
}

TEST_F(LevelMatch, ARunningLevelManagerLoadsTheLevelOnItsOwnIndex) {
    auto* holder = engine::GameObject::Create("Level Manager");
    holder->SetActive(false);
    auto* manager = holder->AddComponent<ZELK::LevelMan>();
    manager->levelCount = 6;
    holder->SetActive(true);
    MatchRunner::Options o;
    o.levelIndex = 6;
    std::string error;
    ASSERT_TRUE(MatchRunner::Load(*app, o, &error)) << error;
    EXPECT_EQ(engine::SceneManager::GetActiveScene().path, "scenes/main_3.json");
    EXPECT_EQ(manager->currentLevelIndex->value(), 6);
    EXPECT_FALSE(manager->IsTutLevel());
}

TEST_F(LevelMatch, AnUnknownLevelIsReportedNotPlayed) {
    MatchRunner::Options o;
    o.levelIndex = -7;
    std::string error;
    MatchSummary s = MatchRunner::Run(*app, o, &error);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(s.frames, 0);
}

}  // namespace
