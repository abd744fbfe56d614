/*
 * Checks the frame rate label: the current rate, and the lowest rate of about the last second. The
 * rate comes from game time, so the tests produce a slow or a paused frame by changing the time
 * scale for it. The last test covers the settings for the target rate and for surviving scene
 * loads.
 */
#include "zelk/gameplay/basic/FPSReporter.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "support/EngineTest.h"

using namespace engine;
using ZELK::FPSReporter;

namespace {
class FrameRate : public EngineTest {
protected:
    FPSReporter* NewReporter() {
        auto* parent = GameObject::Create("Overlay");
        auto* object = GameObject::Create("FPS", &parent->transform());
        // The label sits on the same object as the reporter, which writes its text there.
        label = object->AddComponent<Text>();
        return object->AddComponent<FPSReporter>();
    }
    Text* label = nullptr;
};
}  // namespace

TEST_F(FrameRate, ASteadySixtyShowsSixtyAndOneSlowFrameShowsItsRateForAboutASecond) {
    FPSReporter* fps = NewReporter();
    Frames(30);
    EXPECT_EQ(label->text, "FPS: 60\nMin: 60");
    // A step of 1/60 s times 3 is 0.05 s, which is a rate of 20.
    Time::SetTimeScale(3);  // one frame of 50 ms of game time
    Frames(1);
    Time::SetTimeScale(1);
    Frames(1);
    EXPECT_EQ(fps->lowestRate(), 20);
    // 56 frames after the slow one the minimum is still 20; ten more make 66, past the 60 frames
    // of a second, and it has dropped out.
    Frames(55);
    EXPECT_EQ(fps->lowestRate(), 20) << "still within the second";
    Frames(10);
    EXPECT_EQ(fps->lowestRate(), 60);
    EXPECT_EQ(label->text, "FPS: 60\nMin: 60");
}

TEST_F(FrameRate, APausedFrameHasNoRate) {
    FPSReporter* fps = NewReporter();
    Frames(10);
    // Game time stands still here, so a rate would mean dividing by zero. Such frames must leave
    // the minimum at 60.
    Time::SetTimeScale(0);
    Frames(3);
    Time::SetTimeScale(1);
    EXPECT_EQ(fps->lowestRate(), 60);
}

TEST_F(FrameRate, ItSetsTheTargetRateAndKeepsItsParentAcrossLoads) {
    FPSReporter* fps = NewReporter();
    fps->targetFrameRate = 30;
    fps->dontDestroy = true;
    Frames(1);
    EXPECT_EQ(Application::Current().targetFrameRate(), 30);
    // The whole parent object moves to the surviving scene, and the reporter stays its child.
    EXPECT_EQ(fps->transform().parent()->gameObject().scene()->name, "DontDestroyOnLoad");
}
