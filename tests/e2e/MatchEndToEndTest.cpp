#include <gtest/gtest.h>

#include "game/MatchRunner.h"
#include "support/EngineFixture.h"

namespace {
class MinionMatch : public EngineTest {
protected:
    engine::ApplicationOptions Options() override {
        engine::ApplicationOptions o;
        o.seed = seed;
        return o;
    }
    uint32_t seed = 1;
};
}  // namespace

TEST_F(MinionMatch, AMinionOnlyMainLevelPlaysToAResult) {
    MatchRunner::Options o;
    o.levelIndex = 4;
    std::string error;
    MatchSummary s = MatchRunner::Run(*app, o, &error);
    ASSERT_TRUE(error.empty()) << error;
    std::printf("%s", s.ToText().c_str());
    EXPECT_NE(s.result, MatchSummary::Result::Timeout);
    EXPECT_EQ(s.blue.spawned, s.blue.killed + s.blue.alive);
    EXPECT_EQ(s.red.spawned, s.red.killed + s.red.alive);
}
