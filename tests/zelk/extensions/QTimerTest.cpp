#include "zelk/extensions/QTimer.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace ZELK;

namespace {
class Timers : public EngineTest {};
}  // namespace

TEST_F(Timers, QTimerProgressKeepsGrowingPastOneUntilReset) {
    QTimer timer(1.0f);
    EXPECT_FLOAT_EQ(timer.Progress(), 0.0f);
    EXPECT_FALSE(timer.IsTimeOut());
    Frames(30);
    EXPECT_NEAR(timer.Progress(), 0.5f, 1e-3);
    Frames(60);
    EXPECT_NEAR(timer.Progress(), 1.5f, 1e-3);
    EXPECT_TRUE(timer.IsTimeOut());
    timer.Reset();
    EXPECT_FLOAT_EQ(timer.Progress(), 0.0f);
    Time::SetTimeScale(0);
    Frames(60);
    EXPECT_FLOAT_EQ(timer.Progress(), 0.0f) << "scaled time: a pause freezes it";
}
