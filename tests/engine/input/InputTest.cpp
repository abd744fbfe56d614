/*
 * Checks that stored key codes translate to the window's key numbers and that a key press is
 * reported for a single frame.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include "support/EngineTest.h"

using namespace engine;

namespace {
class KeyInput : public EngineTest {};
}  // namespace

TEST_F(KeyInput, StoredKeyCodesAnswerForTheWindowsKeys) {
    // The window's keys for Insert, F1 and F12 (scan codes 73, 58 and 69 with the scan code bit).
    EXPECT_EQ(Input::WindowKey(KeyCode::Insert), (1 << 30) | 73);
    EXPECT_EQ(Input::WindowKey(KeyCode::F1), (1 << 30) | 58);
    EXPECT_EQ(Input::WindowKey(KeyCode::F12), (1 << 30) | 69);
    EXPECT_EQ(Input::WindowKey(KeyCode::Escape), 27);
    EXPECT_EQ(Input::WindowKey(KeyCode::None), 0);
    // Pressed by window key but queried by stored code, so the query passes just when both sides
    // agree on the translation.
    InputService::Current().PressKey(Input::WindowKey(KeyCode::Insert));
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Insert));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Home));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::None));
    Frames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Insert)) << "down for one frame";
}
