/*
 * Runs the transform routines frame by frame and checks where the node ends, what it does on the
 * way and whether the completion callback fires. A separate owner component starts each routine;
 * the first step runs inside StartRoutine and the later ones as RunFor advances frames. The
 * callback from Count raises a counter, so a test can tell a finished routine from one that is
 * still running, was stopped or lost its node. A second fixture checks angle measurements, which
 * need no frames.
 */
#include <gmock/gmock.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "support/EngineTest.h"
#include "zelk/extensions/TransformExtender.h"

using namespace engine;
using ZELK::TransformExtender;

namespace {
// An empty component to start routines on. It sits on an object of its own, so destroying the node
// does not destroy the routines' owner.
struct Owner : Component {};

// A tolerance of 0 demands exact equality; tests use it where a routine must end by copying the
// target and not merely by coming close.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
void ExpectSameRotation(Quaternion actual, Quaternion expected, float degrees = 0.05f) {
    EXPECT_LT(Quaternion::Angle(actual, expected), degrees);
}

// 60 frames a second; one frame has run, so the frame time seen by a first step is 1/60 s.
class NodeRoutines : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        owner = GameObject::Create("Owner")->AddComponent<Owner>();
        node = &GameObject::Create("Node")->transform();
        Frames(1);
    }
    // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not lose
    // a frame to truncation. 0.25 s gives 15 frames.
    void RunFor(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    // The callback captures the fixture, so it may run only while the fixture exists.
    TransformExtender::Action Count() {
        return [this] { ++completions; };
    }
    Owner* owner = nullptr;
    Transform* node = nullptr;
    int completions = 0;
};
}  // namespace

TEST_F(NodeRoutines, MoveToPointStartedOnThePointCompletesInItsFirstStep) {
    node->SetPosition({3, 0, 4});
    std::vector<float> speeds;
    owner->StartRoutine(TransformExtender::MoveToPoint(node, {3, 0, 4}, 2, 1, 5, 10, Count(),
                                                       [&](float s) { speeds.push_back(s); }));
    // No frame has been run since the start, so the completion came from within StartRoutine.
    EXPECT_EQ(completions, 1);
    ExpectNear(node->position(), {3, 0, 4});
    ASSERT_FALSE(speeds.empty());
    EXPECT_EQ(speeds.back(), 0.0f);
}

TEST_F(NodeRoutines, MoveToPointAcceleratesUpToTheLimitTurnsAndEndsExactlyOnThePoint) {
    std::vector<float> speeds;
    // The numbers after the point are the starting speed, the acceleration, the speed limit and
    // the turning rate. From 0 at 4 per second squared the limit of 3 is reached after 0.75 s, so
    // after 1 s the node has covered about 1.9 of the 10 units, and it arrives well within the 6 s
    // run in total.
    owner->StartRoutine(TransformExtender::MoveToPoint(node, {10, 0, 0}, 0, 4, 3, 30, Count(),
                                                       [&](float s) { speeds.push_back(s); }));
    RunFor(1);
    EXPECT_EQ(completions, 0);
    EXPECT_GT(node->position().x, 0.5f);
    EXPECT_LT(node->position().x, 10.0f);
    RunFor(5);
    EXPECT_EQ(completions, 1);
    ExpectNear(node->position(), {10, 0, 0}, 0);
    ExpectNear(node->forward(), {1, 0, 0}, 1e-3f);
    ASSERT_GE(speeds.size(), 3u);
    EXPECT_NEAR(speeds[0], 4.0f / 60.0f, 1e-5f) << "speed + acceleration x frame time";
    // The last report is left out because it is the 0 sent on arrival, which would break the
    // rising order.
    for (size_t i = 1; i + 1 < speeds.size(); ++i) {
        EXPECT_GE(speeds[i], speeds[i - 1]);
        EXPECT_LE(speeds[i], 3.0f);
    }
    // The report before the final 0 is the cruising speed.
    EXPECT_FLOAT_EQ(speeds[speeds.size() - 2], 3.0f);
    EXPECT_EQ(speeds.back(), 0.0f);
}

TEST_F(NodeRoutines, MoveToPointWithNegativeAccelerationNeverMovesBelowZeroSpeed) {
    std::vector<float> speeds;
    // The speed falls by 30 / 60 = 0.5 a frame: 0.5 on the first step, then 0, where it is held.
    // The node stops far short of the point, so the routine goes on reporting 0 and does not
    // complete.
    owner->StartRoutine(TransformExtender::MoveToPoint(node, {0, 0, 1}, 1, -30, 5, 0, Count(),
                                                       [&](float s) { speeds.push_back(s); }));
    RunFor(1);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(speeds.back(), 0.0f);
    ExpectSameRotation(node->rotation(), Quaternion::identity());
}

TEST_F(NodeRoutines, SteadyWalkStopsShortOrOneStepPastWithoutSnapping) {
    struct Case {
        float speed;  // per second; a frame travels speed / 60
        float pointX;
        float stopsAtX;
    };
    // 0.04 a frame towards 1.03: the 22nd step measures 0.19 left before it moves, then the walk ends.
    // 1 a frame towards 2.5: the 3rd step passes the point, the 4th still moves, having measured 0.5 left.
    for (Case c : {Case{2.4f, 1.03f, 0.88f}, Case{60, 2.5f, 4}}) {
        node->SetPosition({0, 0, 0});
        owner->StartRoutine(TransformExtender::SteadyWalk(node, {c.pointX, 0, 0}, c.speed, 0));
        // Two seconds outlast both walks, so the first has ended before the next case puts the
        // node back at the origin.
        RunFor(2);
        EXPECT_NEAR(node->position().x, c.stopsAtX, 1e-3f) << "speed " << c.speed;
        EXPECT_NE(node->position().x, c.pointX);
    }
}

TEST_F(NodeRoutines, RotateTowardsWithNoTimeBudgetTurnsAndCompletesAtOnce) {
    node->SetPosition({1, 0, 1});
    // The target is a point and not a direction: from (1, 0, 1) to (1, 0, -5) the way is straight
    // along -z.
    owner->StartRoutine(TransformExtender::RotateTowards(node, {1, 0, -5}, 0, Count()));
    EXPECT_EQ(completions, 1);
    ExpectNear(node->forward(), {0, 0, -1});
}

TEST_F(NodeRoutines, RotateTowardsBlendsOverItsTimeBudget) {
    owner->StartRoutine(TransformExtender::RotateTowards(node, {10, 0, 0}, 1, Count()));
    RunFor(0.5f);
    EXPECT_EQ(completions, 0);
    // Half the budget gives half of the 90 degree turn. One frame turns 1.5 degrees, so the
    // tolerance of 2 allows for being a frame off.
    EXPECT_NEAR(Quaternion::Angle(node->rotation(), Quaternion::identity()), 45, 2);
    RunFor(0.6f);
    EXPECT_EQ(completions, 1);
    ExpectSameRotation(node->rotation(), Quaternion::LookRotation({1, 0, 0}));
}

TEST_F(NodeRoutines, ReOrientWritesTheLocalOrTheWorldRotation) {
    Transform* parent = &GameObject::Create("Parent")->transform();
    // The turned parent makes local and world rotation differ by 90 degrees, so writing the wrong
    // one of the two would be noticed.
    parent->SetRotation(Quaternion::Euler(0, 90, 0));
    node->SetParent(parent, false);
    const Quaternion finalRot = Quaternion::Euler(30, 0, 0);
    for (bool isLocal : {true, false}) {
        // The node still holds the previous case's result; without the reset the second case would
        // not start from a known rotation.
        node->SetLocalRotation(Quaternion::identity());
        completions = 0;
        owner->StartRoutine(TransformExtender::ReOrient(node, finalRot, 0.3f, isLocal, Count()));
        RunFor(0.5f);
        EXPECT_EQ(completions, 1);
        ExpectSameRotation(isLocal ? node->localRotation() : node->rotation(), finalRot);
    }
}

TEST_F(NodeRoutines, ReTransformBlendsTheChosenPartsAndCopiesThemAtTheEnd) {
    Transform* target = &GameObject::Create("Target")->transform();
    target->SetPosition({10, 0, 0});
    target->SetRotation(Quaternion::Euler(0, 90, 0));
    target->SetLocalScale({3, 3, 3});
    // The three flags choose position, rotation and scale in that order; here rotation is left
    // out.
    owner->StartRoutine(TransformExtender::ReTransform(node, target, 1, true, false, true, Count()));
    RunFor(0.5f);
    // Halfway from 0 to 10 is 5, and from scale 1 to 3 is 2. A frame moves the position by about
    // 0.17 and the scale by about 0.03, both within the tolerances.
    EXPECT_NEAR(node->position().x, 5, 0.2f);
    EXPECT_NEAR(node->localScale().x, 2, 0.05f);
    RunFor(0.6f);
    EXPECT_EQ(completions, 1);
    ExpectNear(node->position(), {10, 0, 0}, 0);
    ExpectNear(node->localScale(), {3, 3, 3}, 0);
    // The target is turned by 90 degrees, yet the node keeps its own rotation because that flag
    // was false.
    ExpectSameRotation(node->rotation(), Quaternion::identity());
}

TEST_F(NodeRoutines, GetGrabbedEndsOnTheGrabPointScaledAndParentedThere) {
    Transform* grab = &GameObject::Create("Hand")->transform();
    grab->SetPosition({0, 2, 5});
    grab->SetRotation(Quaternion::Euler(0, 45, 0));
    node->SetLocalScale({2, 2, 2});
    owner->StartRoutine(TransformExtender::GetGrabbed(node, grab, 0.5f, 2, true, 0.5f, Count()));
    RunFor(0.25f);
    EXPECT_EQ(completions, 0);
    // Parenting waits for the end; until then the node moves as a free object. GetCustomGrabbed
    // differs in this.
    EXPECT_EQ(node->parent(), nullptr);
    RunFor(0.4f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(node->parent(), grab);
    ExpectNear(node->position(), {0, 2, 5});
    ExpectSameRotation(node->rotation(), grab->rotation());
    // Half of the starting scale of 2. The world scale is checked because the node now has a
    // parent.
    ExpectNear(node->lossyScale(), {1, 1, 1});
}

TEST_F(NodeRoutines, GetCustomGrabbedParentsAtOnceAndSettlesAtTheOffset) {
    Transform* grab = &GameObject::Create("Hand")->transform();
    grab->SetPosition({4, 0, 0});
    node->SetPosition({0, 0, 0});
    owner->StartRoutine(
        TransformExtender::GetCustomGrabbed(node, grab, 0.5f, 1, 3, {0, 1, 0}, {0, 0, 90}, Count()));
    EXPECT_EQ(node->parent(), grab);
    // Taking the parent keeps the world position, so in the hand's space the node starts near (-4,
    // 0, 0) and blends from there to the local offset (0, 1, 0).
    ExpectNear(node->position(), {0, 0, 0}, 1e-3f);
    RunFor(0.6f);
    EXPECT_EQ(completions, 1);
    ExpectNear(node->localPosition(), {0, 1, 0}, 0);
    ExpectNear(node->localScale(), {3, 3, 3}, 0);
    ExpectSameRotation(node->localRotation(), Quaternion::Euler(0, 0, 90));
}

TEST_F(NodeRoutines, AStoppedRoutineLeavesTheNodeWhereItWasAndCompletesNothing) {
    // At 5 units a second the node needs about 2 s for the 10 units, so it is still on its way
    // when stopped after half a second. The speed callback may be null.
    owner->StartRoutine(TransformExtender::MoveToPoint(node, {10, 0, 0}, 5, 0, 5, 0, Count(), nullptr));
    RunFor(0.5f);
    owner->StopAllRoutines();
    Vector3 stoppedAt = node->position();
    // Long enough to arrive, had the routine kept running.
    RunFor(3);
    EXPECT_EQ(completions, 0);
    ExpectNear(node->position(), stoppedAt, 0);
}

TEST_F(NodeRoutines, ARoutineWhoseNodeIsDestroyedEndsQuietly) {
    Transform* grab = &GameObject::Create("Hand")->transform();
    owner->StartRoutine(TransformExtender::GetGrabbed(node, grab, 1, 1, true, 1, Count()));
    // At 1 unit a second this walk needs about 5 s, so both routines are under way when the node
    // is destroyed.
    owner->StartRoutine(TransformExtender::SteadyWalk(node, {5, 0, 0}, 1, 1));
    RunFor(0.2f);
    // The owner lives on and its routines are not stopped, so each must notice by itself that its
    // node is gone, and end without calling back.
    DestroyImmediate(&node->gameObject());
    RunFor(2);
    EXPECT_EQ(completions, 0);
}

namespace {
class TransformAngles : public EngineTest {};
}  // namespace

TEST_F(TransformAngles, AnglesFromForwardAreUnsignedDegrees) {
    GameObject* eye = GameObject::Create("eye");
    Transform& t = eye->transform();
    struct Case {
        Vector3 target;
        float full, horizontal, vertical;
    };
    // The eye stands at the origin and looks along +z. The horizontal angle leaves out y and the
    // vertical one leaves out x, so (5, 0, 5) counts as (0, 0, 5) for the vertical angle and gives
    // 0. When nothing is left, as with (-3, 0, 0) seen vertically, or the target is the eye
    // itself, the angle is 0.
    const Case cases[] = {
        {{0, 0, 5}, 0, 0, 0},        {{5, 0, 5}, 45, 45, 0}, {{0, 5, 5}, 45, 0, 45},
        {{0, 0, -5}, 180, 180, 180}, {{0, 0, 0}, 0, 0, 0},   {{-3, 0, 0}, 90, 90, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(TransformExtender::AngleFromForward_Degrees(t, c.target), c.full, 1e-3)
            << ToString(c.target);
        EXPECT_NEAR(TransformExtender::AngleFromForward_HorizontalDegrees(t, c.target), c.horizontal, 1e-3)
            << ToString(c.target);
        EXPECT_NEAR(TransformExtender::AngleFromForward_VerticalDegrees(t, c.target), c.vertical, 1e-3)
            << ToString(c.target);
    }
    // The limits are horizontal first, then vertical, and both must hold. 45 degrees passes a
    // limit of 45 but not one of 44; (0, 5, 5) is fine horizontally but its 45 degrees upwards
    // exceed 30.
    EXPECT_TRUE(TransformExtender::IsTargetWithinAngles(t, {5, 0, 5}, {45, 10}));
    EXPECT_FALSE(TransformExtender::IsTargetWithinAngles(t, {5, 0, 5}, {44, 10}));
    EXPECT_FALSE(TransformExtender::IsTargetWithinAngles(t, {0, 5, 5}, {90, 30}));
}
