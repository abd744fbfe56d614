#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/MatchRunner.h"
#include "support/EngineFixture.h"
#include "zelk/gameplay/level_management/LevelMan.h"

namespace {

class MinionMatch : public EngineTest {
protected:
    engine::ApplicationOptions Options() override {
        engine::ApplicationOptions o;
        o.seed = seed;
        return o;
    }
    static void ExpectConsistent(const MatchSummary& s) {
        for (const MatchSummary::Team* t : {&s.blue, &s.red}) {
            EXPECT_EQ(t->spawned, t->killed + t->alive);
            EXPECT_LE(t->structures, 3);
        }
        EXPECT_EQ(s.blue.waves, s.red.waves);
    }
    uint32_t seed = 3;
};

// The quickest of the balance seeds, so the sanitizer build stays within its time.
TEST_F(MinionMatch, TheFirstMainLevelPlaysToAResultWithinFifteenMinutes) {
    MatchRunner::Options o;
    o.levelIndex = 4;
    std::string error;
    MatchSummary s = MatchRunner::Run(*app, o, &error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_NE(s.result, MatchSummary::Result::Timeout) << s.ToText();
    EXPECT_LT(s.gameSeconds, 15 * 60.0f);
    EXPECT_GT(s.gameSeconds, 120.0f) << "towers hold for a while";
    const MatchSummary::Team& loser = s.result == MatchSummary::Result::Success ? s.red : s.blue;
    EXPECT_EQ(loser.structures, 0) << "the loser's castle fell";
    EXPECT_GT(s.blue.killed, 20);
    ExpectConsistent(s);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "No UnitVisualController found on child object"));
}

TEST_F(MinionMatch, TheSameSeedGivesTheSameSummary) {
    MatchRunner::Options o;
    o.levelIndex = 5;
    o.maxGameSeconds = 60;
    std::string error;
    MatchSummary first = MatchRunner::Run(*app, o, &error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(first.result, MatchSummary::Result::Timeout);
    EXPECT_EQ(first.blue.waves, 3);
    ExpectConsistent(first);

    app.reset();
    app = std::make_unique<engine::Application>(Options());
    MatchSummary second = MatchRunner::Run(*app, o, &error);
    EXPECT_EQ(first, second) << first.ToText() << "\n" << second.ToText();
}

TEST_F(MinionMatch, TheSecondLessonIsWonWhenNoEnemyIsLeft) {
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

TEST_F(MinionMatch, ARunningLevelManagerLoadsTheLevelOnItsOwnIndex) {
    auto* holder = engine::GameObject::Create("Level Manager");
    holder->SetActive(false);
    auto* manager = holder->AddComponent<ZELK::LevelMan>();
    manager->levelCount = 6;
    holder->SetActive(true);
    MatchRunner::Options o;
    o.levelIndex = 6;
    std::string error;
    ASSERT_TRUE(MatchRunner::Load(*app, o, error)) << error;
    EXPECT_EQ(engine::SceneManager::GetActiveScene().path, "scenes/main_3.json");
    EXPECT_EQ(manager->currentLevelIndex->value(), 6);
    EXPECT_FALSE(manager->IsTutLevel());
}

TEST_F(MinionMatch, AnUnknownLevelIsReportedNotPlayed) {
    MatchRunner::Options o;
    o.levelIndex = -7;
    std::string error;
    MatchSummary s = MatchRunner::Run(*app, o, &error);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(s.frames, 0);
}

}  // namespace
