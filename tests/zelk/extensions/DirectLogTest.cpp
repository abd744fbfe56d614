#include "zelk/extensions/DirectLog.h"

#include <gtest/gtest.h>

#include "support/EngineTest.h"

using namespace engine;

namespace {
class ColouredLog : public EngineTest {};
}  // namespace

TEST_F(ColouredLog, DirectLogWrapsTextInColourMarkup) {
    struct Case {
        Color color;
        const char* line;
    };
    const Case cases[] = {{Color::red(), "<color=#FF0000>hi</color>"},
                          {Color::blue(), "<color=#0000FF>hi</color>"},
                          {Color(0.5f, 1.2f, -1.0f, 0.0f), "<color=#80FF00>hi</color>"}};
    for (const Case& c : cases) {
        log.Clear();
        ZELK::DirectLog::Debug("hi", c.color);
        EXPECT_TRUE(log.Contains(LogLevel::Info, c.line)) << c.line;
    }
    ZELK::DirectLog::Debug("plain");
    ZELK::DirectLog::Debug("code", "660088");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "plain"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "<color=#660088>code</color>"));
}
