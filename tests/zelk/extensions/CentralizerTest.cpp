#include <gmock/gmock.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "support/EngineTest.h"
#include "zelk/extensions/Centralizer.h"
#include "zelk/extensions/ComponentExtender.h"

using namespace engine;
using ZELK::Centralizer;
using ZELK::ComponentExtender;

namespace {
struct Owner : Component {};
struct Marker : Component {};

class FrameServices : public EngineTest {
protected:
    ApplicationOptions Options() override {
        ApplicationOptions o;
        o.assetDir = std::string(LANESIEGE_TESTS_DIR) + "/zelk/fixtures/assets";
        return o;
    }
    Owner* NewOwner(const char* name = "owner") { return GameObject::Create(name)->AddComponent<Owner>(); }
    // Frames until game time has passed `seconds`.
    void Advance(float seconds) {
        float until = Time::time() + seconds;
        while (Time::time() < until - 1e-4f) app->Step();
    }
};
}  // namespace

TEST_F(FrameServices, ZeroInitialGapRunsAtOnceThenEveryGap) {
    Owner* o = NewOwner();
    std::vector<float> runs;
    Centralizer::Add_Update(
        o, [&] { runs.push_back(Time::time()); }, 1.0f, 0.0f);
    ASSERT_EQ(runs.size(), 1u) << "the first run happens inside the registration";
    Advance(3.05f);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_NEAR(runs[1], 1.0f, 0.02f);
    EXPECT_NEAR(runs[3], 3.0f, 0.02f);
}

TEST_F(FrameServices, InitialGapPlacesTheFirstRunThenTheGapFollows) {
    Owner* o = NewOwner();
    std::vector<float> runs;
    Centralizer::Add_Update(
        o, [&] { runs.push_back(Time::time()); }, 10.0f, 1.5f);
    Advance(12.0f);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_NEAR(runs[0], 1.5f, 0.02f);
    EXPECT_NEAR(runs[1], 11.5f, 0.02f);
}

TEST_F(FrameServices, KeysCountUpAndRefusalsUseNoKey) {
    Owner* o = NewOwner();
    auto nop = [] {};
    EXPECT_EQ(Centralizer::Add_Update(o, nop, 1, 1), 0);
    EXPECT_EQ(Centralizer::Add_Update(nullptr, nop, 1, 1), -1);
    EXPECT_EQ(Centralizer::Add_Update(o, nullptr, 1, 1), -1);
    EXPECT_EQ(Centralizer::Add_Update(o, nop, 1, 1), 1);
    EXPECT_TRUE(Centralizer::Remove_Update(0));
    EXPECT_FALSE(Centralizer::Remove_Update(0));
    EXPECT_EQ(Centralizer::Add_Update(o, nop, 1, 1), 2) << "keys are never reused";
    EXPECT_THAT(log.Texts(LogLevel::Error),
                ::testing::ElementsAre("Tried to add null mono behaviour on unified update manager!",
                                       "Tried to add null action on unified update manager!"));
}

TEST_F(FrameServices, PausedOwnerRunsOnceAfterResumingWithoutCatchingUp) {
    Owner* o = NewOwner();
    int runs = 0;
    Centralizer::Add_Update(
        o, [&] { ++runs; }, 5.0f, 0.0f);
    o->SetEnabled(false);
    Advance(30.0f);
    EXPECT_EQ(runs, 1);
    o->SetEnabled(true);
    app->Step();
    EXPECT_EQ(runs, 2);
    Advance(4.0f);
    EXPECT_EQ(runs, 2) << "the next run is due a full gap after the catch-up run";
    Advance(1.1f);
    EXPECT_EQ(runs, 3);
}

TEST_F(FrameServices, TimeScaleZeroFreezesScaledActionsButNotRealTimeOnes) {
    Owner* o = NewOwner();
    int periodic = 0, scaled = 0, real = 0;
    Centralizer::Add_Update(
        o, [&] { ++periodic; }, 0.5f, 0.5f);
    Centralizer::Add_DelayedAct([&] { ++scaled; }, 0.5f, false);
    Centralizer::Add_DelayedAct([&] { ++real; }, 0.5f, true);
    Time::SetTimeScale(0);
    Frames(120);
    EXPECT_EQ(periodic, 0);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(real, 1);
}

TEST_F(FrameServices, OwnedActionOfADestroyedOwnerNeverRunsAndLogsNothing) {
    Owner* o = NewOwner();
    bool ran = false;
    ComponentExtender::Add_DelayedAct(
        o, [&] { ran = true; }, 0.2f);
    Destroy(&o->gameObject());
    Frames(30);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(FrameServices, DueActionsRunInRegistrationOrderAndNestedOnesWaitAFrame) {
    std::vector<std::string> order;
    int frameOfNested = -1;
    Centralizer::Add_DelayedAct(
        [&] {
            order.push_back("a");
            Centralizer::Add_DelayedAct(
                [&] {
                    order.push_back("nested");
                    frameOfNested = Time::frameCount();
                },
                0.0f, false);
        },
        0.1f, false);
    Centralizer::Add_DelayedAct([&] { order.push_back("b"); }, 0.1f, false);
    int frameOfA = -1;
    while (order.empty()) app->Step();
    frameOfA = Time::frameCount();
    Frames(2);
    EXPECT_THAT(order, ::testing::ElementsAre("a", "b", "nested"));
    EXPECT_EQ(frameOfNested, frameOfA + 1);
}

TEST_F(FrameServices, FailingOneShotIsLoggedWithItsOwnerAndNotRetried) {
    Owner* o = NewOwner("thrower");
    int runs = 0;
    ComponentExtender::Add_DelayedAct(
        o,
        [&] {
            ++runs;
            throw std::runtime_error("boom");
        },
        0.0f);
    Frames(5);
    EXPECT_EQ(runs, 1);
    auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[1], "thrower");
    EXPECT_EQ(errors[2], "boom");
}

TEST_F(FrameServices, FailingPeriodicActionIsRemoved) {
    Owner* o = NewOwner();
    int runs = 0;
    Centralizer::Add_Update(
        o,
        [&] {
            ++runs;
            throw std::runtime_error("periodic boom");
        },
        0.0f, 0.1f);
    Frames(30);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "periodic boom"));
}

TEST_F(FrameServices, OwnerlessActionSurvivesASceneLoad) {
    bool ran = false;
    Centralizer::Add_DelayedAct([&] { ran = true; }, 1.0f, false);
    Frames(1);  // the scheduler's first frame makes it persistent
    SceneManager::LoadSceneFileNow("scenes/empty.json");
    Frames(70);
    EXPECT_TRUE(ran);
}
