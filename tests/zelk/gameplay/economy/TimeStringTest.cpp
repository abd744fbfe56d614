/*
 * Checks the minutes-and-seconds text made from a float, including negative and non-finite input.
 */
#include <gmock/gmock.h>

#include <limits>

#include "zelk/gameplay/economy/TimeString.h"

using ZELK::TimeString;

TEST(TimeStrings, SecondsReadAsWholeMinutesAndTwoDigitSeconds) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Halves go to the even second: 90.5 gives 90, 91.5 gives 92. Infinity is treated as the
    // largest float, whose sixtieth is the long minute count.
    const Case cases[] = {
        {0, "0:00"},
        {59.4f, "0:59"},
        {59.5f, "1:00"},
        {90.5f, "1:30"},
        {91.5f, "1:32"},
        {3725, "62:05"},
        {-12, "0:00"},
        {std::numeric_limits<float>::quiet_NaN(), "0:00"},
        {-std::numeric_limits<float>::infinity(), "0:00"},
        {16777216.0f, "279620:16"},
        {std::numeric_limits<float>::infinity(), "5671372443975480996861736391408615424:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(TimeString::FromSeconds_0toMAX(c.seconds), c.text) << c.seconds;
}
