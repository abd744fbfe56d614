/*
 * Feeds pointer samples to a DragReporter and compares the events it sends, written as text, step
 * by step. A press stays undecided until it moves past a pixel threshold; it then becomes a drag
 * with start, total, delta and end events, and otherwise ends as a tap. Sampling happens in
 * physics steps, so a frame may sample more than once. The reporter must have run a frame before a
 * press if that press is to be seen from its beginning.
 */
#include "zelk/gameplay/input_recognition/DragReporter.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "zelk/fixtures/DragInput.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ZELK::DragReporter;

TEST_F(DragInput, TheThresholdScalesFromANineHundredPixelWideScreen) {
    struct Case {
        int width;
        float defPixCount;
        float threshold;
    };
    for (Case c : {Case{1080, 15, 18}, Case{900, 15, 15}, Case{450, 15, 7.5f}, Case{1080, 30, 36}}) {
        // The size is set before the reporter exists, so its threshold comes from this width: 15 x
        // 1080 / 900 = 18, and half the reference width gives 7.5.
        InputService::Current().SetScreenSize(c.width, 1920);
        DragReporter* r = NewReporter(c.defPixCount);
        Frames(1);
        EXPECT_NEAR(r->minimalPixelCount, c.threshold, 1e-4f) << c.width << " px wide";
        EXPECT_EQ(DragReporter::instance(), r) << "the reporter whose first frame came last";
    }
}

TEST_F(DragInput, PressesProduceTheseEventsStepByStep) {
    struct Sample {
        Vector2 position;
        bool held;
        std::vector<std::string> events;
    };
    struct Case {
        const char* name;
        std::vector<Sample> samples;
    };
    // Totals are measured from the press and deltas from the previous sample. In the second case
    // 125 confirms the drag, so 130 gives total 30 but delta 5. In the third, 110 lies 10 pixels
    // from the press and is silent, yet it is remembered: the next delta is 140 - 110 = 30, not a
    // step from 150. A confirmed drag closes with an end event even when released inside the
    // threshold.
    const std::vector<Case> cases = {
        {"a press that never moves 18 pixels is a tap at the release position",
         {{{100, 100}, true, {}},
          {{110, 100}, true, {}},
          {{100, 117}, true, {}},
          {{105, 112}, false, {"tap(105,112)"}}}},
        {"moving 25 pixels confirms in that step; the move events follow in the next",
         {{{100, 100}, true, {}},
          {{125, 100}, true, {"start(100,100)"}},
          {{130, 100}, true, {"total(30,0)", "delta(5,0)"}},
          {{130, 90}, true, {"total(30,-10)", "delta(0,-10)"}},
          {{130, 90}, false, {"end(130,90)"}}}},
        {"back within 18 pixels of the press sends nothing, yet the samples go on",
         {{{100, 100}, true, {}},
          {{140, 100}, true, {"start(100,100)"}},
          {{150, 100}, true, {"total(50,0)", "delta(10,0)"}},
          {{110, 100}, true, {}},
          {{140, 100}, true, {"total(40,0)", "delta(30,0)"}},
          {{105, 100}, true, {}},
          {{105, 100}, false, {"end(105,100)"}}}},
        {"a release while the button stays up does nothing more",
         {{{100, 100}, true, {}}, {{100, 100}, false, {"tap(100,100)"}}, {{300, 300}, false, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewReporter();
        Frames(1);
        for (size_t i = 0; i < c.samples.size(); ++i) {
            const Sample& s = c.samples[i];
            EXPECT_EQ(Heard(s.position, s.held), s.events) << "sample " << i;
        }
        // Removed at once, because a reporter left over from this case would answer the next
        // case's samples as well.
        DestroyImmediate(&DragReporter::instance()->gameObject());
    }
}

TEST_F(DragInput, ANegativeThresholdConfirmsAtThePressAndReportsEverySample) {
    NewReporter(-1);
    Frames(1);
    // A distance of 0 already exceeds -1, so the press itself confirms the drag, and later samples
    // are reported even without movement.
    EXPECT_THAT(Heard({200, 200}, true), ElementsAre("start(200,200)"));
    EXPECT_THAT(Heard({200, 200}, true), ElementsAre("total(0,0)", "delta(0,0)"));
    EXPECT_THAT(Heard({201, 200}, true), ElementsAre("total(1,0)", "delta(1,0)"));
    EXPECT_THAT(Heard({201, 200}, false), ElementsAre("end(201,200)"));
}

TEST_F(DragInput, APressAlreadyHeldWhenTheReporterStartsIsTrackedFromThere) {
    Hold(100, 100);
    // After a second held frame the press is no longer new, so the reporter made next cannot rely
    // on a went-down signal and has to start from the button being held.
    Hold(100, 100);
    NewReporter();
    EXPECT_THAT(Heard({150, 100}, true), IsEmpty()) << "a new drag starts where the pointer is";
    EXPECT_THAT(Heard({180, 100}, true), ElementsAre("start(150,100)"));
}

TEST_F(DragInput, AListenerAddedAfterThePressBeganMissesThatConfirmationOnly) {
    DragReporter* r = NewReporter();
    Frames(1);
    std::vector<Vector2> late;
    Hold(100, 100);
    // The press takes its start listeners when it begins, so one added now waits for the next
    // press, while the fixture's own listener still hears this one.
    r->onDragStart.Add([&](Vector2 p) { late.push_back(p); });
    EXPECT_THAT(Heard({150, 100}, true), ElementsAre("start(100,100)"));
    EXPECT_TRUE(late.empty());
    Release(150, 100);
    Hold(300, 300);
    Hold(300, 400);
    ASSERT_EQ(late.size(), 1u) << "the next press was begun with the listener present";
    EXPECT_FLOAT_EQ(late[0].y, 300);
}

TEST_F(DragInput, AListenerRemovedAfterThePressBeganIsNotCalled) {
    DragReporter* r = NewReporter();
    Frames(1);
    int calls = 0;
    auto token = r->onDragStart.Add([&](Vector2) { ++calls; });
    Hold(100, 100);
    // Removal, unlike adding, takes effect within the current press: a listener that is gone must
    // not be called even if it was present at the start.
    r->onDragStart.Remove(token);
    Hold(150, 100);
    EXPECT_EQ(calls, 0);
}

TEST_F(DragInput, EveryPhysicsStepOfAFrameSamplesAndADownRestartsWithoutATap) {
    NewReporter();
    Frames(1);
    Time::SetTimeScale(2);  // two physics steps a frame; both see the frame's went-down flag
    EXPECT_THAT(Heard({100, 100}, true), IsEmpty());
    // The first step confirms the drag and the second reports it. Both see the pointer at 140,
    // hence a total of 40 and a delta of 0.
    EXPECT_THAT(Heard({140, 100}, true), ElementsAre("start(100,100)", "total(40,0)", "delta(0,0)"));
    EXPECT_THAT(Heard({140, 100}, false), ElementsAre("end(140,100)"));
}
