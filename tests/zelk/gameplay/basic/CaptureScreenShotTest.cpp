/*
 * Checks how screenshots are numbered and which file names are accepted. The count is stored, so
 * it goes on after a restart; a capture by call or by key uses up one number, while a refused name
 * uses none.
 */
#include "zelk/gameplay/basic/CaptureScreenShot.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/storage/StorageService.h"
#include "support/EngineTest.h"

using namespace engine;
using ZELK::CaptureScreenShot;

namespace {
class Capture : public EngineTest {
protected:
    CaptureScreenShot* NewCapture() {
        auto* c = GameObject::Create("Capture")->AddComponent<CaptureScreenShot>();
        c->fileName = "shot";
        return c;
    }
};
}  // namespace

TEST_F(Capture, NumbersFollowTheStoredCountAcrossRestarts) {
    CaptureScreenShot* c = NewCapture();
    EXPECT_EQ(c->key, KeyCode::Insert);
    EXPECT_EQ(c->count(), 0);
    EXPECT_EQ(c->PathFor(0), persistentDataPath() + "/shot0.png");
    c->Capture();  // headless: nothing is drawn, but the number is used up
    EXPECT_EQ(c->count(), 1);
    // The key press takes effect in the next frame, where the component reacts to it and moves the
    // count from 1 to 2.
    InputService::Current().PressKey(Input::WindowKey(KeyCode::Insert));
    Frames(1);
    EXPECT_EQ(c->count(), 2);

    Restart();
    // The old component went with the old engine, so a new one has to read the count of 2 back
    // from storage.
    EXPECT_EQ(NewCapture()->count(), 2);
}

TEST_F(Capture, AFileNameThatNamesAFolderIsRefused) {
    // A parent folder, a subfolder and a drive path with a backslash: each gives an empty path and
    // a failed capture.
    for (const char* name : {"../shot", "sub/shot", "C:\\shot"}) {
        CaptureScreenShot* c = NewCapture();
        c->fileName = name;
        EXPECT_EQ(c->PathFor(0), "") << name;
        EXPECT_FALSE(c->Capture());
        EXPECT_EQ(c->count(), 0) << "no number is used up";
    }
    EXPECT_TRUE(log.Contains(
        LogLevel::Error,
        "CaptureScreenShot on \"Capture\": fileName \"../shot\" must be a plain name, without folders"));
}
