/*
 * Sends two routine lines, one of them holding colour markup, through the log while a LogCapture
 * is alive, and expects both at Info level with the markup still in the text.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"

using engine::Log;
using engine::LogCapture;
using engine::LogLevel;

namespace {

TEST(RoutineLines, ReachTheSinksAsInformationLinesWithTheirTextUnchanged) {
    LogCapture log;
    Log::Routine("Enemy MeleeMinion_0 registered for tutorial");
    Log::Routine("<color=#660088>as logged</color>");
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Enemy MeleeMinion_0 registered for tutorial"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "<color=#660088>as logged</color>"));
}

}  // namespace
