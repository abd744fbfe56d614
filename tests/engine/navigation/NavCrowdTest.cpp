/*
 * Steers agents over baked test meshes by stepping the crowd directly, with no engine frames or
 * game objects involved. A test bakes a floor, hands it to the crowd, adds agents and gives them
 * destinations, then steps time and reads positions back through handles. Swapping in a second
 * mesh part way checks that agents, their handles and their destinations outlive a rebake. Other
 * tests cover stale handles, agents off the mesh, stopping, warping and growth in the number of
 * agents.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <glm/geometric.hpp>

#include "engine/navigation/NavCrowd.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavTestSoup.h"

using engine::internal::NavAgentHandle;
using engine::internal::NavAgentParams;
using engine::internal::NavCrowd;
using engine::internal::NavMeshBuilder;
using engine::internal::NavMeshData;

namespace {

constexpr float kStep = 1.0f / 60.0f;

std::shared_ptr<const NavMeshData> Bake(bool withObstacle) {
    NavTestSoup soup;
    soup.Floor(-10, 10, -5, 5);
    // Centre and half sizes: the box covers x -1 to 1 and z -1.5 to 1.5, leaving room to pass on
    // both sides of a floor that reaches z 5.
    if (withObstacle) soup.Box({0, 1, 0}, {1, 1, 1.5f});
    std::string error;
    auto mesh = NavMeshBuilder::Build(soup.vertices, soup.indices, {}, soup.solids, &error);
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failed bake is reported
    // here and the empty pointer still goes back to the caller.
    EXPECT_TRUE(mesh) << error;
    return mesh;
}

class CrowdSteering : public ::testing::Test {
protected:
    // Steps until done() or the time runs out; true when done() held.
    bool RunUntil(float seconds, const std::function<bool()>& done, const std::function<void()>& each = {}) {
        for (float t = 0; t < seconds; t += kStep) {
            // The step comes first, so done() is not asked about the starting state, and each()
            // also sees the step on which done() first holds.
            crowd.Update(kStep);
            if (each) each();
            if (done()) return true;
        }
        return false;
    }
    bool Reaches(NavAgentHandle a, glm::vec3 target, float seconds = 15.0f) {
        return RunUntil(seconds, [&] { return glm::distance(crowd.Position(a), target) < 0.2f; });
    }
    NavCrowd crowd;
};

}  // namespace

TEST_F(CrowdSteering, AgentWalksAroundTheObstacleToTheFarSide) {
    crowd.SetNavMesh(Bake(true));
    const NavAgentHandle a = crowd.AddAgent({-8, 0, 0}, {});
    ASSERT_TRUE(crowd.IsOnNavMesh(a));
    ASSERT_TRUE(crowd.SetDestination(a, {8, 0, 0}));
    float closestToObstacleAxis = 100.0f;
    const bool reached = RunUntil(
        15.0f, [&] { return glm::distance(crowd.Position(a), glm::vec3(8, 0, 0)) < 0.2f; },
        [&] {
            const glm::vec3 p = crowd.Position(a);
            // Sampled just while the agent is level with the box, since its distance from the axis
            // means nothing before or after.
            if (std::abs(p.x) < 1.0f) closestToObstacleAxis = std::min(closestToObstacleAxis, std::abs(p.z));
        });
    EXPECT_TRUE(reached) << "ended at " << crowd.Position(a).x << "," << crowd.Position(a).z;
    // The box ends at z 1.5, so the agent's centre has to stay more than 1.9 from the axis.
    EXPECT_GT(closestToObstacleAxis, 1.5f + 0.4f) << "passed through or grazed the box";
}

TEST_F(CrowdSteering, RebakeWithoutTheObstacleStraightensThePathAndKeepsTheAgentGoing) {
    crowd.SetNavMesh(Bake(true));
    const NavAgentHandle a = crowd.AddAgent({-8, 0, 0}, {});
    ASSERT_TRUE(crowd.SetDestination(a, {8, 0, 0}));
    // A condition that is always false runs the full time, here to get the agent under way before
    // the mesh is swapped.
    RunUntil(0.5f, [] { return false; });
    const glm::vec3 before = crowd.Position(a);

    // SetDestination is not called again, so arriving below proves that the destination survived
    // the swap.
    crowd.SetNavMesh(Bake(false));
    ASSERT_TRUE(crowd.IsValid(a));
    EXPECT_LT(glm::distance(crowd.Position(a), before), 0.05f) << "a rebake must not move agents";
    // The route on the new mesh may still be waiting to be worked out, so either state is
    // accepted.
    EXPECT_TRUE(crowd.HasPath(a) || crowd.PathPending(a));
    float widest = 0.0f;
    const bool reached = RunUntil(
        15.0f, [&] { return glm::distance(crowd.Position(a), glm::vec3(8, 0, 0)) < 0.2f; },
        [&] {
            const glm::vec3 p = crowd.Position(a);
            if (std::abs(p.x) < 1.0f) widest = std::max(widest, std::abs(p.z));
        });
    EXPECT_TRUE(reached);
    // Start and goal both lie on z 0, so the direct way hardly leaves the axis, while the old
    // detour went beyond 1.9.
    EXPECT_LT(widest, 0.5f) << "still detoured round the removed box";
}

TEST_F(CrowdSteering, AgentsSharingADestinationDoNotStack) {
    crowd.SetNavMesh(Bake(false));
    NavAgentParams params;
    params.radius = 0.5f;
    const NavAgentHandle a = crowd.AddAgent({-8, 0, -1}, params);
    const NavAgentHandle b = crowd.AddAgent({-8, 0, 1}, params);
    ASSERT_TRUE(crowd.SetDestination(a, {6, 0, 0}));
    ASSERT_TRUE(crowd.SetDestination(b, {6, 0, 0}));
    RunUntil(12.0f, [] { return false; });
    EXPECT_LT(glm::distance(crowd.Position(a), glm::vec3(6, 0, 0)), 1.5f);
    EXPECT_LT(glm::distance(crowd.Position(b), glm::vec3(6, 0, 0)), 1.5f);
    // Two agents of radius 0.5 touch at a distance of 1, and the factor allows them to press
    // together to 0.9. Neither can be expected to stand right on the goal, hence the 1.5 above.
    EXPECT_GT(glm::distance(crowd.Position(a), crowd.Position(b)), 0.9f * (2 * params.radius));
}

TEST_F(CrowdSteering, RemovedAgentsHandleGoesStaleEvenWhenItsSlotIsReused) {
    crowd.SetNavMesh(Bake(false));
    const NavAgentHandle old = crowd.AddAgent({-5, 0, 0}, {});
    ASSERT_TRUE(crowd.RemoveAgent(old));
    const NavAgentHandle reused = crowd.AddAgent({5, 0, 0}, {});
    // The index is the same but the handles differ, so a handle carries more than its index. That
    // is what lets the crowd refuse the old one.
    EXPECT_EQ(reused.index, old.index);
    EXPECT_NE(reused, old);
    EXPECT_FALSE(crowd.IsValid(old));
    EXPECT_TRUE(crowd.IsValid(reused));
    EXPECT_FALSE(crowd.SetDestination(old, {0, 0, 0}));
    EXPECT_FALSE(crowd.Warp(old, {0, 0, 0}));
    EXPECT_FALSE(crowd.RemoveAgent(old));
    EXPECT_FALSE(crowd.IsValid(NavAgentHandle{}));
    // The refused calls through the old handle must not have touched the agent now in that slot.
    EXPECT_EQ(crowd.Position(reused).x, 5.0f);
    EXPECT_EQ(crowd.agentCount(), 1);
}

TEST_F(CrowdSteering, AgentOffTheMeshWaitsAndIsPlacedByTheNextMesh) {
    const NavAgentHandle early = crowd.AddAgent({-5, 0, 0}, {});
    EXPECT_TRUE(crowd.IsValid(early));
    // An agent may be added before there is a mesh. Its handle is valid but it takes no
    // destination until SetNavMesh places it.
    EXPECT_FALSE(crowd.IsOnNavMesh(early));
    EXPECT_FALSE(crowd.SetDestination(early, {5, 0, 0}));

    crowd.SetNavMesh(Bake(false));
    EXPECT_TRUE(crowd.IsOnNavMesh(early));
    const NavAgentHandle faraway = crowd.AddAgent({0, 0, 40}, {});
    EXPECT_FALSE(crowd.IsOnNavMesh(faraway));
    // The floor ends at z 5, so this point is too far to be pulled onto it, and the agent keeps
    // the exact position it was given.
    EXPECT_EQ(crowd.Position(faraway), glm::vec3(0, 0, 40));
}

TEST_F(CrowdSteering, StoppedAgentBrakesKeepsItsDestinationAndResumes) {
    crowd.SetNavMesh(Bake(false));
    const NavAgentHandle a = crowd.AddAgent({-8, 0, 0}, {});
    ASSERT_TRUE(crowd.SetDestination(a, {8, 0, 0}));
    RunUntil(1.0f, [] { return false; });
    crowd.SetStopped(a, true);
    EXPECT_TRUE(crowd.IsStopped(a));
    RunUntil(1.0f, [] { return false; });
    // Taken after a second of braking, so the next second tests standing still rather than slowing
    // down.
    const glm::vec3 halted = crowd.Position(a);
    RunUntil(1.0f, [] { return false; });
    EXPECT_LT(glm::length(crowd.Velocity(a)), 0.01f);
    EXPECT_LT(glm::distance(crowd.Position(a), halted), 0.01f);
    EXPECT_EQ(crowd.Destination(a).x, 8.0f);

    crowd.SetStopped(a, false);
    EXPECT_TRUE(Reaches(a, {8, 0, 0}));
}

TEST_F(CrowdSteering, WarpTeleportsOntoTheMeshAndKeepsTheDestination) {
    crowd.SetNavMesh(Bake(true));
    const NavAgentHandle a = crowd.AddAgent({-8, 0, 0}, {});
    ASSERT_TRUE(crowd.SetDestination(a, {8, 0, -3}));
    // The height 0.5 is above the floor, and the agent must land on the mesh at about y 0.
    ASSERT_TRUE(crowd.Warp(a, {6, 0.5f, 3}));
    EXPECT_LT(glm::distance(crowd.Position(a), glm::vec3(6, 0, 3)), 0.15f);
    // About 6.3 units remain from (6, 3) to (8, -3), and the agent covers them without being given
    // the destination again.
    EXPECT_TRUE(Reaches(a, {8, 0, -3}, 5.0f));

    const glm::vec3 here = crowd.Position(a);
    EXPECT_FALSE(crowd.Warp(a, {0, 0, 40}));
    EXPECT_TRUE(crowd.IsOnNavMesh(a));
    // A refused warp leaves the position exactly as it was, so the comparison needs no tolerance.
    EXPECT_EQ(crowd.Position(a), here);
}

TEST_F(CrowdSteering, AgentHoldsAtItsStoppingDistance) {
    crowd.SetNavMesh(Bake(false));
    NavAgentParams params;
    params.stoppingDistance = 2.0f;
    const NavAgentHandle a = crowd.AddAgent({-8, 0, 0}, params);
    ASSERT_TRUE(crowd.SetDestination(a, {6, 0, 0}));
    RunUntil(10.0f, [] { return false; });
    const float d = glm::distance(crowd.Position(a), glm::vec3(6, 0, 0));
    EXPECT_LE(d, 2.05f);
    // The lower bound catches an agent that coasts on past its stopping distance of 2 before it
    // halts.
    EXPECT_GT(d, 1.8f) << "braked too late";
    EXPECT_LT(crowd.RemainingDistance(a), 2.05f);
    // Halting short of the goal does not drop the path.
    EXPECT_TRUE(crowd.HasPath(a));
}

TEST_F(CrowdSteering, RemainingDistanceFollowsThePathAroundTheObstacle) {
    crowd.SetNavMesh(Bake(true));
    const NavAgentHandle a = crowd.AddAgent({-4, 0, 0}, {});
    EXPECT_EQ(crowd.RemainingDistance(a), 0.0f);
    ASSERT_TRUE(crowd.SetDestination(a, {4, 0, 0}));
    // One step is enough for the path to be worked out, and the remaining distance is then read
    // before the agent has gone far.
    crowd.Update(kStep);
    ASSERT_TRUE(crowd.HasPath(a));
    // The straight line is 8 long. Going by the corners at about 1.9 from the axis takes roughly
    // 3.55 + 2 + 3.55 = 9.1, which lies between the two bounds.
    EXPECT_GT(crowd.RemainingDistance(a), 8.5f) << "longer than the straight line through the box";
    EXPECT_LT(crowd.RemainingDistance(a), 12.0f);
}

TEST_F(CrowdSteering, NothingMovesWithoutTime) {
    crowd.SetNavMesh(Bake(false));
    const NavAgentHandle a = crowd.AddAgent({-8, 0, 0}, {});
    ASSERT_TRUE(crowd.SetDestination(a, {8, 0, 0}));
    const glm::vec3 start = crowd.Position(a);
    for (int i = 0; i < 10; ++i) crowd.Update(0.0f);
    EXPECT_EQ(crowd.Position(a), start);
}

TEST_F(CrowdSteering, GrowsPastItsInitialCapacityKeepingEveryAgent) {
    crowd.SetNavMesh(Bake(false));
    std::vector<NavAgentHandle> agents;
    for (int i = 0; i < 150; ++i)
        agents.push_back(crowd.AddAgent({-9 + (i % 15) * 1.2f, 0, -4 + (i / 15) * 0.8f}, {.radius = 0.3f}));
    const NavAgentHandle wide = crowd.AddAgent({0, 0, 0}, {.radius = 1.5f});
    for (NavAgentHandle a : agents) EXPECT_TRUE(crowd.IsOnNavMesh(a));
    EXPECT_TRUE(crowd.IsOnNavMesh(wide));
    EXPECT_EQ(crowd.agentCount(), 151);
    // Agent 16 is the second in the second row, so its x is one spacing from the left. A wrong
    // value would mean that agents were mixed up while the crowd grew.
    EXPECT_NEAR(crowd.Position(agents[16]).x, -9 + 1.2f, 1e-3);
}

// Level ground, a ramp up and a raised floor: the agent keeps to the surface the whole way, on the
// level parts and on the slope, and its path carries it from polygon to polygon to the top.
TEST_F(CrowdSteering, AgentKeepsToTheGroundUpARamp) {
    NavTestSoup soup;
    soup.Floor(-10, -2, -3, 3);
    // Shares its end edges with the two floors, at x -2 and x 4, so the surfaces join. It climbs
    // 1.5 over 6, a slope of about 14 degrees.
    soup.Quad({-2, 0, -3}, {-2, 0, 3}, {4, 1.5f, 3}, {4, 1.5f, -3});
    soup.Floor(4, 10, -3, 3, 1.5f);
    std::string error;
    auto mesh = NavMeshBuilder::Build(soup.vertices, soup.indices, {}, soup.solids, &error);
    ASSERT_TRUE(mesh) << error;
    crowd.SetNavMesh(mesh);
    const NavAgentHandle a = crowd.AddAgent({-8, 0, 0}, {});
    ASSERT_TRUE(crowd.SetDestination(a, {8, 1.5f, 0}));
    float worst = 0.0f;
    const bool reached = RunUntil(
        15.0f, [&] { return glm::distance(crowd.Position(a), glm::vec3(8, 1.5f, 0)) < 0.2f; },
        [&] {
            const glm::vec3 p = crowd.Position(a);
            engine::internal::NavSample ground;
            // A failed ASSERT_TRUE leaves just this lambda, so the walk itself carries on.
            ASSERT_TRUE(crowd.query()->SamplePosition(p, 2.0f, engine::internal::kAllAreas, ground));
            worst = std::max(worst, std::abs(p.y - ground.position.y));
        });
    EXPECT_TRUE(reached) << "ended at " << crowd.Position(a).x << "," << crowd.Position(a).y;
    EXPECT_LT(worst, 0.02f) << "left the ground by this much";
}
