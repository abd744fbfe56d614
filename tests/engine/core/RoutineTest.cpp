/*
 * Runs coroutines on a component and watches how far they get as frames pass. StartRoutine runs a
 * routine up to its first real wait, and Frames then advances the engine so that waits can end.
 * The bodies record their progress in steps or ticks, which the tests read between frames. The
 * fixture supplies the engine, the frame stepping and the captured log.
 */
#include <gmock/gmock.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {
class Stepper : public Component {
public:
    std::vector<std::string> steps;
    Routine Counting() {
        steps.push_back("first");
        co_await NextFrame();
        steps.push_back("second");
        co_await Wait(1.0f);
        steps.push_back("after wait");
    }
    Routine Inner() {
        steps.push_back("inner start");
        co_await NextFrame();
        steps.push_back("inner end");
    }
    // Awaiting Inner suspends Outer as well, so "outer end" can't be recorded before "inner end".
    Routine Outer() {
        steps.push_back("outer start");
        co_await Inner();
        steps.push_back("outer end");
    }
    Routine Realtime() {
        co_await WaitRealtime(0.5f);
        steps.push_back("real");
    }
    Routine Scaled() {
        co_await Wait(0.5f);
        steps.push_back("scaled");
    }
    bool flag = false;
    // The lambda reads flag through this, so a test can change the outcome after the routine has
    // started.
    Routine Until() {
        co_await WaitUntil([this] { return flag; });
        steps.push_back("until");
    }
    // Has no end of its own. ticks rises once at the start and once per frame resumed, so it shows
    // whether the routine still runs.
    Routine Forever() {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }
    Routine Failing() {
        co_await NextFrame();
        throw std::runtime_error("routine broke");
    }
    int ticks = 0;
};
}  // namespace

using Routines = EngineTest;

TEST_F(Routines, FirstStepRunsInsideStartRoutineAndLaterStepsInLaterFrames) {
    auto* s = GameObject::Create("s")->AddComponent<Stepper>();
    s->StartRoutine(s->Counting());
    EXPECT_THAT(s->steps, ::testing::ElementsAre("first"));
    Frames(1);
    EXPECT_THAT(s->steps, ::testing::ElementsAre("first", "second"));
    // The one-second wait begins in the frame that recorded "second". 59 further frames fall short
    // of it and 61 exceed it, which leaves slack for rounding in the summed frame times.
    Frames(59);
    EXPECT_EQ(s->steps.size(), 2u);
    Frames(2);
    EXPECT_EQ(s->steps.back(), "after wait");
}

TEST_F(Routines, NestedRoutineRunsToItsEndBeforeTheCallerGoesOn) {
    auto* s = GameObject::Create("s")->AddComponent<Stepper>();
    s->StartRoutine(s->Outer());
    EXPECT_THAT(s->steps, ::testing::ElementsAre("outer start", "inner start"));
    Frames(1);
    EXPECT_THAT(s->steps, ::testing::ElementsAre("outer start", "inner start", "inner end", "outer end"));
}

TEST_F(Routines, ScaledWaitFreezesAtTimeScaleZeroButRealtimeWaitDoesNot) {
    auto* s = GameObject::Create("s")->AddComponent<Stepper>();
    s->StartRoutine(s->Scaled());
    s->StartRoutine(s->Realtime());
    // Both waits have already begun here, so the scale must affect a wait in progress, not just
    // its starting value.
    Time::SetTimeScale(0);
    Frames(120);
    EXPECT_THAT(s->steps, ::testing::ElementsAre("real"));
    Time::SetTimeScale(1);
    Frames(40);
    EXPECT_THAT(s->steps, ::testing::ElementsAre("real", "scaled"));
}

TEST_F(Routines, WaitUntilGoesOnAtOnceWhenTheConditionHolds) {
    auto* s = GameObject::Create("s")->AddComponent<Stepper>();
    s->flag = true;
    s->StartRoutine(s->Until());
    EXPECT_THAT(s->steps, ::testing::ElementsAre("until"));
    s->steps.clear();
    s->flag = false;
    s->StartRoutine(s->Until());
    Frames(5);
    EXPECT_TRUE(s->steps.empty());
    s->flag = true;
    Frames(1);
    EXPECT_THAT(s->steps, ::testing::ElementsAre("until"));
}

TEST_F(Routines, StopWhenTheOwnerIsDeactivatedOrDestroyed) {
    auto* go = GameObject::Create("s");
    auto* s = go->AddComponent<Stepper>();
    s->StartRoutine(s->Forever());
    Frames(3);
    // One tick inside StartRoutine plus three frames gives 4.
    EXPECT_EQ(s->ticks, 4);
    go->SetActive(false);
    go->SetActive(true);
    Frames(3);
    EXPECT_EQ(s->ticks, 4) << "deactivation stops routines for good";
    s->StartRoutine(s->Forever());
    // s isn't read after this. The frames that follow merely have to pass without resuming a
    // routine of the destroyed component.
    Destroy(go);
    Frames(3);
    SUCCEED();
}

TEST_F(Routines, StopRoutineEndsOnlyThatRoutine) {
    auto* s = GameObject::Create("s")->AddComponent<Stepper>();
    RoutineHandle a = s->StartRoutine(s->Forever());
    s->StartRoutine(s->Counting());
    s->StopRoutine(a);
    Frames(70);
    // The single tick came from StartRoutine, before the stop.
    EXPECT_EQ(s->ticks, 1);
    EXPECT_EQ(s->steps.back(), "after wait");
}

TEST_F(Routines, StartOnAnInactiveObjectIsRefusedWithAnError) {
    auto* go = GameObject::Create("s");
    auto* s = go->AddComponent<Stepper>();
    go->SetActive(false);
    EXPECT_FALSE(s->StartRoutine(s->Counting()));
    // Counting() has already created the coroutine when StartRoutine refuses it, so the body must
    // not begin on the call itself.
    EXPECT_TRUE(s->steps.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Routine couldn't be started because the game object 's' is inactive!"));
}

TEST_F(Routines, AFailureIsLoggedAndEndsTheRoutine) {
    auto* s = GameObject::Create("s")->AddComponent<Stepper>();
    s->StartRoutine(s->Failing());
    // The throw comes on the first resumed frame and must not escape from Frames.
    Frames(3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "routine broke"));
}
