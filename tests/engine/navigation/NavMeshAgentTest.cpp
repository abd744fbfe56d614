/*
 * Walks game objects over a baked mesh through whole engine frames, so the agent component, its
 * object's transform and the crowd behind it are tested together. The fixture lays the ground and
 * creates a surface, but each test bakes when it needs to, since some add obstacles first or want
 * agents that exist before any mesh. Positions are read from the transform, which is what a game
 * would see. Moving, disabling or destroying the object from outside must carry over to the agent.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavTestBox.h"
#include "support/EngineTest.h"

using engine::GameObject;
using engine::NavMeshAgent;
using engine::NavMeshSurface;
using engine::Quaternion;
using engine::Vector3;

namespace {

class AgentWalking : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Creating the ground does not bake it. A test calls BuildNavMesh itself once its
        // obstacles are in place.
        MakeNavTestGround();
        surface = GameObject::Create("Level")->AddComponent<NavMeshSurface>();
        surface->layerMask = (1 << kGroundLayer) | (1 << kObstacleLayer);
    }
    NavMeshAgent* MakeAgent(Vector3 at, const char* name = "Walker") {
        GameObject* go = GameObject::Create(name);
        // The position is set before the component is added, because adding it wakes the agent at
        // once, wherever the object then stands.
        go->transform().SetPosition(at);
        return go->AddComponent<NavMeshAgent>();
    }
    static Vector3 Where(const NavMeshAgent* a) { return a->transform().position(); }
    // The default of 900 frames is 15 seconds at 60 fps.
    bool WalkUntilNear(NavMeshAgent* a, Vector3 target, int frames = 900) {
        return app->RunUntil([&] { return Vector3::Distance(Where(a), target) < 0.3f; }, frames);
    }
    NavMeshSurface* surface = nullptr;
};

}  // namespace

TEST_F(AgentWalking, WalksItsObjectAroundAnObstacleToTheDestination) {
    // These are full sizes, so the box reaches 1.5 from the axis in z, the figure used in the
    // clearance check below.
    MakeNavTestBox("Tower", {0, 1, 0}, {2, 2, 3}, kObstacleLayer);
    ASSERT_TRUE(surface->BuildNavMesh());
    NavMeshAgent* agent = MakeAgent({-8, 0, 0});
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
    EXPECT_NEAR(agent->destination().x, 8, 1e-3);
    Frames(2);
    EXPECT_TRUE(agent->hasPath());
    // The straight line from x -8 to x 8 is exactly 16.
    EXPECT_GT(agent->remainingDistance(), 16.0f) << "the way round is longer than the straight line";

    float nearest = 100;
    const bool arrived = app->RunUntil(
        [&] {
            const Vector3 p = Where(agent);
            // The condition doubles as a probe: it records the clearance while the agent is level
            // with the box, then answers whether it has arrived.
            if (std::abs(p.x) < 1) nearest = std::min(nearest, std::abs(p.z));
            return Vector3::Distance(p, {8, 0, 0}) < 0.3f;
        },
        900);
    EXPECT_TRUE(arrived) << engine::ToString(Where(agent));
    EXPECT_GT(nearest, 1.5f + 0.4f);
    EXPECT_LT(agent->remainingDistance(), 0.3f);
}

TEST_F(AgentWalking, TurnsTowardsItsMotionNoFasterThanItsAngularSpeed) {
    ASSERT_TRUE(surface->BuildNavMesh());
    NavMeshAgent* agent = MakeAgent({0, 0, 0});
    agent->angularSpeed = 90;
    agent->transform().SetRotation(Quaternion::LookRotation({0, 0, 1}));
    ASSERT_TRUE(agent->SetDestination({-8, 0, 0}));
    Frames(10);
    const Vector3 forward = agent->transform().forward();
    EXPECT_GT(engine::Vector3::Angle(forward, {0, 0, 1}), 1.0f) << "did not turn";
    // Ten frames at 90 degrees a second allow 90 * 10 / 60 = 15 degrees, plus half a degree of
    // slack.
    EXPECT_LE(engine::Vector3::Angle(forward, {0, 0, 1}), 90.0f * 10 / 60 + 0.5f) << "turned too fast";
    Frames(90);
    // Facing -x from +z is a quarter turn, which takes 60 frames at this rate. A hundred have
    // passed by now.
    EXPECT_LT(engine::Vector3::Angle(agent->transform().forward(), {-1, 0, 0}), 5.0f);
}

TEST_F(AgentWalking, FollowsItsSpeedAndStandsStillAtTimeScaleZero) {
    ASSERT_TRUE(surface->BuildNavMesh());
    NavMeshAgent* agent = MakeAgent({-8, 0, 0});
    agent->speed = 1.5f;
    ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
    Frames(60);
    // A second is time enough to get up to speed, so the velocity should match the lowered setting
    // closely.
    EXPECT_NEAR(agent->velocity().magnitude(), 1.5f, 0.05f);

    engine::Time::SetTimeScale(0);
    const Vector3 paused = Where(agent);
    Frames(30);
    // Exact equality, since no scaled time passes and the object must not creep at all.
    EXPECT_EQ(Where(agent), paused);
    engine::Time::SetTimeScale(1);
    Frames(5);
    EXPECT_GT(Where(agent).x, paused.x);
}

TEST_F(AgentWalking, StopsAndResumesTowardsTheSameDestination) {
    ASSERT_TRUE(surface->BuildNavMesh());
    NavMeshAgent* agent = MakeAgent({-8, 0, 0});
    ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
    Frames(30);
    agent->SetStopped(true);
    EXPECT_TRUE(agent->isStopped());
    Frames(60);
    // Taken after a second for braking, so the check below measures rest and not the way to a
    // halt.
    const Vector3 halted = Where(agent);
    Frames(30);
    EXPECT_LT(Vector3::Distance(Where(agent), halted), 0.01f);
    EXPECT_LT(agent->velocity().magnitude(), 0.01f);

    agent->SetStopped(false);
    EXPECT_TRUE(WalkUntilNear(agent, {8, 0, 0}));
}

TEST_F(AgentWalking, WarpPlacesItAtOnceAndRefusesPointsFarFromTheMesh) {
    ASSERT_TRUE(surface->BuildNavMesh());
    NavMeshAgent* agent = MakeAgent({-8, 0, 0});
    agent->baseOffset = 1;
    ASSERT_TRUE(agent->Warp({5, 0.3f, 2}));
    EXPECT_NEAR(Where(agent).x, 5, 1e-3);
    // The mesh lies at about y 0 and the offset adds 1. The requested height of 0.3 helps to find
    // the mesh but does not set the final height.
    EXPECT_NEAR(Where(agent).y, 1, 0.15) << "the pivot stands baseOffset above the mesh";
    EXPECT_NEAR(Where(agent).z, 2, 1e-3);

    EXPECT_FALSE(agent->Warp({5, 0, 30}));
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_NEAR(Where(agent).x, 5, 1e-3);
}

TEST_F(AgentWalking, MovingTheObjectFromScriptTeleportsTheAgent) {
    ASSERT_TRUE(surface->BuildNavMesh());
    NavMeshAgent* agent = MakeAgent({-8, 0, 0});
    ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
    Frames(5);
    // Written straight to the transform, past the agent. On the next frame the agent must take
    // over the new place instead of pulling the object back to where it was walking.
    agent->transform().SetPosition({6, 0, 3});
    Frames(1);
    EXPECT_LT(Vector3::Distance(Where(agent), {6, 0, 3}), 0.2f);
    // About 3.6 units are left from (6, 3) to (8, 0), to be covered in two seconds without a
    // second SetDestination.
    EXPECT_TRUE(WalkUntilNear(agent, {8, 0, 0}, 120)) << "kept its destination";

    agent->transform().SetPosition({0, 0, 40});
    Frames(1);
    EXPECT_FALSE(agent->isOnNavMesh());
    // Away from the mesh the agent lets go of it, and the object stays exactly where the script
    // put it.
    EXPECT_EQ(Where(agent), Vector3(0, 0, 40));
}

TEST_F(AgentWalking, AgentsWaitingForTheFirstBakeArePlacedByIt) {
    NavMeshAgent* early = MakeAgent({-4, 0, 0});
    EXPECT_FALSE(early->isOnNavMesh());
    EXPECT_FALSE(early->SetDestination({4, 0, 0}));
    // Stopping and moving both happen before there is a mesh. The first bake has to respect the
    // two: the agent is placed at its new position and is still stopped.
    early->SetStopped(true);
    early->transform().SetPosition({-6, 0, 1});
    Frames(1);

    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_TRUE(early->isOnNavMesh());
    EXPECT_TRUE(early->isStopped());
    Frames(1);
    EXPECT_LT(Vector3::Distance(Where(early), {-6, 0, 1}), 0.2f);
    early->SetStopped(false);
    // The earlier request was refused, so the destination has to be given again now that there is
    // a mesh.
    ASSERT_TRUE(early->SetDestination({4, 0, 0}));
    EXPECT_TRUE(WalkUntilNear(early, {4, 0, 0}));
}

TEST_F(AgentWalking, LeavesTheCrowdWhenDisabledOrDestroyed) {
    ASSERT_TRUE(surface->BuildNavMesh());
    NavMeshAgent* blocker = MakeAgent({0, 0, 0}, "Blocker");
    NavMeshAgent* walker = MakeAgent({-3, 0, 0});
    EXPECT_TRUE(blocker->isOnNavMesh());
    blocker->SetEnabled(false);
    EXPECT_FALSE(blocker->isOnNavMesh());
    EXPECT_FALSE(blocker->SetDestination({3, 0, 0}));
    // The blocker has already left the crowd by being disabled, so this also covers destroying an
    // agent that is no longer in it.
    engine::DestroyImmediate(&blocker->gameObject());

    ASSERT_TRUE(walker->SetDestination({3, 0, 0}));
    float widest = 0;
    app->RunUntil(
        [&] {
            widest = std::max(widest, std::abs(Where(walker).z));
            return Vector3::Distance(Where(walker), {3, 0, 0}) < 0.3f;
        },
        600);
    // The direct way runs right through the spot where the blocker stood, so even a small swerve
    // would show that the crowd still counts it.
    EXPECT_LT(widest, 0.1f) << "walked round an agent that was gone";
}

TEST_F(AgentWalking, AgentsSharingADestinationEndSideBySide) {
    ASSERT_TRUE(surface->BuildNavMesh());
    NavMeshAgent* a = MakeAgent({-8, 0, -1}, "A");
    NavMeshAgent* b = MakeAgent({-8, 0, 1}, "B");
    ASSERT_TRUE(a->SetDestination({6, 0, 0}));
    ASSERT_TRUE(b->SetDestination({6, 0, 0}));
    Frames(12 * 60);
    // Side by side the centres would be the two radii apart, and a tenth of that is allowed for
    // pressing together at the goal.
    EXPECT_GT(Vector3::Distance(Where(a), Where(b)), 0.9f * (a->radius + b->radius));
    EXPECT_LT(Vector3::Distance(Where(a), {6, 0, 0}), 1.5f);
    EXPECT_LT(Vector3::Distance(Where(b), {6, 0, 0}), 1.5f);
}
