/*
 * Checks how a walker is moved, either by dragging a tracker that its navmesh agent heads for, or
 * by a forced walk that bypasses the navmesh. Dragging works only while the mover is registered
 * for input; ForceDestination() unregisters it, disables the agent and moves the walker in a
 * straight line until it arrives. The agent is then enabled again, but input is not.
 */
#include "zelk/gameplay/navigation/AgentMover.h"

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "zelk/fixtures/TunnelLevel.h"
#include "zelk/game_type_management/BuildSpecManager.h"

using namespace engine;

TEST_F(TunnelLevel, ADragPlacesTheTrackerAndTheAgentWalksToIt) {
    ASSERT_TRUE(mover->registered());
    Frames(1);
    Drag({400, 100});
    // The walker starts at x -8 and 100 pixels of drag make one unit, so (400, 100) puts the
    // marker at (-8 + 4, 1).
    EXPECT_NEAR(marker->position().x, -4, 1e-4f);
    EXPECT_NEAR(marker->position().z, 1, 1e-4f);
    ASSERT_TRUE(app->RunUntil([&] { return Vector3::Distance(where(), {-4, 0, 1}) < 0.3f; }, 300));
    EndDrag();
    EXPECT_TRUE(agent->isStopped());
}

TEST_F(TunnelLevel, TheCameraTurnsTheDragAndLiftingTheFingerStops) {
    camNode->SetEulerAngles({50, 90, 0});  // looking down along +x: drag up is +x, drag right is -z
    Frames(1);
    Drag({0, 300});
    // The upward drag of 300 pixels becomes 3 units along +x: -8 + 3 = -5.
    EXPECT_NEAR(marker->position().x, -5, 1e-4f);
    EXPECT_NEAR(marker->position().z, 0, 1e-4f);
    // Too few frames to arrive, so the finger is lifted in mid-walk.
    Frames(20);
    EndDrag();
    Vector3 stopped = where();
    Frames(60);
    EXPECT_LT(Vector3::Distance(where(), stopped), 0.6f) << "braking only";
    EXPECT_LT(where().x, -5.2f) << "it did not reach the tracker";
}

TEST_F(TunnelLevel, AForcedWalkGoesStraightOffTheNavmeshWithInputOff) {
    auto* anim = mover->gameObject().AddComponent<Animator>();
    mover->anim = anim;
    bool done = false;
    // A speed of 0 selects the agent's own. At 4 units a second the 8 units take about 120 frames,
    // within the 200 allowed.
    mover->ForceDestination(
        {0, 0, 0}, [&] { done = true; }, 0, false);
    EXPECT_FALSE(mover->registered());
    EXPECT_FALSE(agent->enabled());
    EXPECT_EQ(mover->externallyAssignedSpeed, 4) << "the agent's own speed";
    Frames(1);
    EXPECT_FLOAT_EQ(anim->GetFloat("speed"), 4);
    // Made while input is off, so it must not divert the walk.
    Drag({-400, 0});
    ASSERT_TRUE(app->RunUntil([&] { return done; }, 200));
    EXPECT_EQ(where(), Vector3(0, 0, 0)) << "over the gap, where no navmesh is";
    EXPECT_TRUE(agent->enabled());
    EXPECT_FALSE(mover->registered()) << "input stays off";
    Frames(1);
    EXPECT_FLOAT_EQ(anim->GetFloat("speed"), 0);
}

TEST_F(TunnelLevel, AnIdleForcedWalkReportsNoSpeed) {
    mover->ForceDestination({-4, 0, 0}, nullptr, 2, true);
    EXPECT_EQ(mover->AnimSpeed(), 0);
    Frames(30);
    // 30 frames are half a second, so speed 2 gives one unit: the walker does move, although the
    // animation speed stays 0. The null callback is accepted.
    EXPECT_NEAR(where().x, -8 + 2 * 0.5f, 0.05f);
}

namespace {
// The creative screen makes the build creative.
class CreativeTunnelLevel : public TunnelLevel {
protected:
    ApplicationOptions Options() override {
        ApplicationOptions o;
        o.screenWidth = 1080;
        o.screenHeight = 1350;
        return o;
    }
};
}  // namespace

TEST_F(CreativeTunnelLevel, ACreativeBuildIgnoresDrags) {
    // The build manager must exist before the first frame and the drag for the screen size to
    // count as creative.
    GameObject::Create("Build")->AddComponent<ZELK::BuildSpecManager>();
    ASSERT_TRUE(ZELK::BuildSpecManager::isCreative());
    Frames(1);
    Vector3 start = where();
    Drag({400, 0});
    Frames(30);
    EXPECT_LT(Vector3::Distance(where(), start), 0.01f);
}
