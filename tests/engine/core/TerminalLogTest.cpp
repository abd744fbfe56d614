/*
 * Checks how TerminalLog formats a line with and without colour, and that a plain file isn't taken
 * for a terminal. The same input goes through both modes, so the two outputs can be compared side
 * by side.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/core/TerminalLog.h"

using engine::LogLevel;
using engine::TerminalLog;

namespace {

TEST(TerminalLines, MarkupBecomesColoursOnATerminalAndIsLeftOutElsewhere) {
    struct Case {
        LogLevel level;
        const char* text;
        const char* plain;
        const char* coloured;
    };
    // Hex pairs become decimal: 66, 00, 88 gives 102;0;136. Closing an inner colour restores the
    // outer one, and closing the last returns to the default with code 39. The alpha digits in
    // 00ff0080 have no effect. A colour left open is ended by a full reset, so it can't spill into
    // later output. A closing tag with no opening one stays as text.
    const Case cases[] = {
        {LogLevel::Info, "no markup", "[info] no markup", "[info] no markup"},
        {LogLevel::Info, "<color=#660088>Switching from ReadyUp to Game</color>",
         "[info] Switching from ReadyUp to Game",
         "[info] \x1b[38;2;102;0;136mSwitching from ReadyUp to Game\x1b[39m"},
        {LogLevel::Info, "a <color=#FF0000>red <color=#00ff0080>green</color> red</color> b",
         "[info] a red green red b",
         "[info] a \x1b[38;2;255;0;0mred \x1b[38;2;0;255;0mgreen\x1b[38;2;255;0;0m red\x1b[39m b"},
        // The toolkit inserts the code unchecked: a tag that does not read is dropped, uncoloured.
        {LogLevel::Info, "<color=#$FF00FF>Was Here 5/6 </color>", "[info] Was Here 5/6 ",
         "[info] Was Here 5/6 "},
        {LogLevel::Info, "left open <color=#00FFFF>cyan", "[info] left open cyan",
         "[info] left open \x1b[38;2;0;255;255mcyan\x1b[0m"},
        {LogLevel::Info, "1 < 2 </color> <color", "[info] 1 < 2 </color> <color",
         "[info] 1 < 2 </color> <color"},
        {LogLevel::Warning, "careful", "[warning] careful", "[\x1b[33mwarning\x1b[39m] careful"},
        {LogLevel::Error, "<color=#FFFF00>broken</color>", "[error] broken",
         "[\x1b[31merror\x1b[39m] \x1b[38;2;255;255;0mbroken\x1b[39m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TerminalLog::Format(c.level, c.text, false), c.plain);
        EXPECT_EQ(TerminalLog::Format(c.level, c.text, true), c.coloured);
    }
}

TEST(TerminalLines, AFileIsNoTerminal) {
    // A temporary file gives a real stream that is certainly not a terminal, wherever the test
    // runs.
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(TerminalLog::ShowsColour(file));
    std::fclose(file);
}

}  // namespace
