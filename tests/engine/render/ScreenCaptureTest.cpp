/*
 * Asks for a screenshot in a run that has no window, and expects a false return, a logged warning
 * naming the path, and no file.
 */
#include "engine/render/ScreenCapture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/EngineTest.h"

using namespace engine;

namespace {

using RenderComponents = EngineTest;

TEST_F(RenderComponents, ScreenshotsNeedAWindow) {
    EXPECT_FALSE(ScreenCapture::CaptureScreenshot("/tmp/never.png"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "No window to take a screenshot from: '/tmp/never.png' not saved"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/never.png"));
}

}  // namespace
