/*
 * Feeds a velocity keeper once per frame and checks how it slows down, speeds up to its limit and
 * ignores negligible input. The keeper takes its time step from the running engine, so a Driver
 * component calls it from Update. The lambdas capture the test's local keeper by reference, so no
 * frame may run after the test body ends.
 */
#include "zelk/gameplay/physics/VelocityKeeper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/GameObject.h"
#include "support/EngineTest64.h"

using namespace engine;
using ZELK::VelocityKeeper;

namespace {
// Runs `update` once a frame from a component, as a user of the keeper does.
class Driver : public Component {
public:
    std::function<void()> update;
    void Update() override { update(); }
};
}  // namespace

namespace {
class KeptVelocity : public EngineTest64 {};
}  // namespace

TEST_F(KeptVelocity, WithoutInputASpeedOfOneStopsWithinTwoSeconds) {
    VelocityKeeper keeper;
    keeper.velocity = {0, 0, -1};
    GameObject::Create("Driver")->AddComponent<Driver>()->update = [&] {
        keeper.UpdateWithoutAcceleration();
    };
    // 64 frames make one second, in which the speed drops from 1 to 0.5, or 1/128 a frame. The
    // second batch uses up the rest.
    Frames(64);
    EXPECT_NEAR(keeper.velocity.magnitude(), 0.5f, 1e-5f);
    EXPECT_EQ(keeper.velocity, Vector3(0, 0, -0.5f)) << "the direction stays";
    Frames(64);
    EXPECT_EQ(keeper.velocity, Vector3::zero());
}

TEST_F(KeptVelocity, FullInputNeverPushesPastTheTopSpeedAndEachPushIsLogged) {
    VelocityKeeper keeper;
    float fastest = 0;
    GameObject::Create("Driver")->AddComponent<Driver>()->update = [&] {
        keeper.UpdateWithAcceleration({0, 0, 5});
        // Tracked on every frame, so a brief overshoot is caught even if the final speed is right.
        fastest = std::max(fastest, keeper.velocity.magnitude());
    };
    // One frame leaves the first push in the log; 1/64 = 0.015625 is printed as 0.02.
    Frames(1);
    // Full input (clamped to 1) pushes 1/64 a frame.
    EXPECT_TRUE(
        log.Contains(LogLevel::Info, "Inside (0.00, 0.00, 1.00) => (0.00, 0.00, 0.02), (0.00, 0.00, 0.00)"));
    // 401 pushes of 1/64 would add up to about 6.3 without a limit, so the keeper has long been
    // holding at 1.
    Frames(400);
    EXPECT_LE(fastest, 1.0f);
    EXPECT_NEAR(keeper.velocity.magnitude(), 1.0f, 1e-5f);
}

TEST_F(KeptVelocity, ATinyInputCountsAsNone) {
    VelocityKeeper keeper;
    GameObject::Create("Driver")->AddComponent<Driver>()->update = [&] {
        keeper.UpdateWithAcceleration({1e-6f, 0, 0});
    };
    Frames(3);
    EXPECT_EQ(keeper.velocity, Vector3::zero());
}
