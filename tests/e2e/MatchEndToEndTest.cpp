#include <gtest/gtest.h>
#include <cstdlib>

#include "game/MatchRunner.h"
#include "support/EngineFixture.h"

namespace {
class MinionMatch : public EngineTest {
protected:
    engine::ApplicationOptions Options() override {
        engine::ApplicationOptions o;
        o.seed = std::getenv("SEED") ? static_cast<uint32_t>(std::atoi(std::getenv("SEED"))) : seed;
        return o;
    }
    uint32_t seed = 1;
};
}  // namespace

TEST_F(MinionMatch, AMinionOnlyMainLevelPlaysToAResult) {
    MatchRunner::Options o;
    o.levelIndex = std::getenv("LEVEL") ? std::atoi(std::getenv("LEVEL")) : 4;
    std::string error;
    MatchSummary s = MatchRunner::Run(*app, o, &error);
    ASSERT_TRUE(error.empty()) << error;
    std::printf("%s", s.ToText().c_str());
    for (auto& l : log.Lines()) if (l.level != engine::LogLevel::Info) std::printf("LOG %s\n", l.text.c_str());
    int n = 0; for (auto& l : log.Lines()) if (n++ < 40) std::printf("INFO %s\n", l.text.c_str());
    EXPECT_NE(s.result, MatchSummary::Result::Timeout);
    EXPECT_EQ(s.blue.spawned, s.blue.killed + s.blue.alive);
    EXPECT_EQ(s.red.spawned, s.red.killed + s.red.alive);
}
