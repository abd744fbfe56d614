/*
 * Bakes navmeshes from box colliders through NavMeshSurface and reads the result back by sampling
 * points on the ground. The tests place boxes, create a surface, call BuildNavMesh and then ask
 * OnMesh whether given points are walkable. A bake takes the scene as it stands at the call, so a
 * box added or removed later shows up only after another bake. Two tests add agents to see how
 * they fare when the mesh goes, comes back or is rebuilt.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavTestBox.h"
#include "support/EngineTest.h"

using engine::GameObject;
using engine::NavMesh;
using engine::NavMeshHit;
using engine::NavMeshSurface;
using engine::Vector3;

namespace {

// The sampled boxes are 2 wide, so a point under a box's centre is 1 from its nearest side. A
// reach of 0.3 therefore can't find mesh that lies beyond the box.
bool OnMesh(Vector3 p, float within = 0.3f) {
    NavMeshHit hit;
    return NavMesh::SamplePosition(p, hit, within, NavMesh::AllAreas);
}

class SurfaceBaking : public EngineTest {
protected:
    // The object's name, Level, appears in the log messages checked below, so renaming it breaks
    // those tests.
    NavMeshSurface* MakeSurface(int mask = (1 << kGroundLayer) | (1 << kObstacleLayer)) {
        auto* s = GameObject::Create("Level")->AddComponent<NavMeshSurface>();
        s->layerMask = mask;
        return s;
    }
};

}  // namespace

TEST_F(SurfaceBaking, BakesOnlyTheLayersInItsMask) {
    MakeNavTestGround();
    MakeNavTestBox("Tower", {-5, 1, 0}, {2, 2, 2}, kObstacleLayer);
    MakeNavTestBox("Unit", {5, 1, 0}, {2, 2, 2}, kOtherLayer);
    NavMeshSurface* surface = MakeSurface();
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_TRUE(surface->hasNavMesh());
    EXPECT_TRUE(OnMesh({0, 0, 0}));
    EXPECT_FALSE(OnMesh({-5, 0, 0})) << "under an obstacle on a baked layer";
    EXPECT_TRUE(OnMesh({5, 0, 0})) << "under a box on a layer outside the mask";
}

TEST_F(SurfaceBaking, LeavesOutDisabledAndInactiveSources) {
    MakeNavTestGround();
    // SetEnabled switches off the collider alone, while SetActive on the next line switches off
    // its whole object. Either way the ground beneath stays walkable.
    MakeNavTestBox("Switched off", {-5, 1, 0}, {2, 2, 2}, kObstacleLayer)->SetEnabled(false);
    MakeNavTestBox("Pooled", {5, 1, 0}, {2, 2, 2}, kObstacleLayer)->gameObject().SetActive(false);
    ASSERT_TRUE(MakeSurface()->BuildNavMesh());
    EXPECT_TRUE(OnMesh({-5, 0, 0}));
    EXPECT_TRUE(OnMesh({5, 0, 0}));
}

TEST_F(SurfaceBaking, CollectsOnlyItsChildrenWhenAsked) {
    NavMeshSurface* surface = MakeSurface();
    surface->collectObjects = engine::CollectObjects::Children;
    NavTestBox* ground = MakeNavTestGround();
    MakeNavTestBox("Elsewhere", {-5, 1, 0}, {2, 2, 2}, kObstacleLayer);
    // The ground becomes a child of the surface before the bake, and the box stays outside. The
    // spot under the box is walkable because the box was never collected.
    ground->transform().SetParent(&surface->transform());
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_TRUE(OnMesh({-5, 0, 0}));
}

TEST_F(SurfaceBaking, AFailedBakeLogsWhyAndKeepsThePreviousMesh) {
    NavMeshSurface* surface = MakeSurface();
    EXPECT_FALSE(surface->BuildNavMesh());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "NavMeshSurface on \"Level\": navmesh not built: no triangles to bake"));
    EXPECT_FALSE(surface->hasNavMesh());

    NavTestBox* ground = MakeNavTestGround();
    ASSERT_TRUE(surface->BuildNavMesh());
    // With its one source disabled the second bake has no triangles and fails, yet the mesh from
    // the first bake must still answer samples.
    ground->SetEnabled(false);
    EXPECT_FALSE(surface->BuildNavMesh());
    EXPECT_TRUE(surface->hasNavMesh());
    EXPECT_TRUE(OnMesh({0, 0, 0}));

    surface->useGeometry = engine::NavMeshCollectGeometry::RenderMeshes;
    EXPECT_FALSE(surface->BuildNavMesh());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "NavMeshSurface on \"Level\": only PhysicsColliders can be collected; nothing baked"));
}

TEST_F(SurfaceBaking, DisablingTheSurfaceTakesItsMeshAwayUntilEnabledAgain) {
    MakeNavTestGround();
    NavMeshSurface* surface = MakeSurface();
    ASSERT_TRUE(surface->BuildNavMesh());
    // The agent is created at the origin after the bake, so it has mesh beneath it from the start.
    auto* agent = GameObject::Create("Walker")->AddComponent<engine::NavMeshAgent>();
    EXPECT_TRUE(agent->isOnNavMesh());

    surface->SetEnabled(false);
    EXPECT_FALSE(OnMesh({0, 0, 0}));
    EXPECT_FALSE(agent->isOnNavMesh());
    surface->SetEnabled(true);
    EXPECT_TRUE(OnMesh({0, 0, 0}));
    EXPECT_TRUE(agent->isOnNavMesh());

    surface->RemoveData();
    EXPECT_FALSE(surface->hasNavMesh());
    EXPECT_FALSE(OnMesh({0, 0, 0}));
}

TEST_F(SurfaceBaking, ALaterSurfaceTakesOverAndTheEarlierReturnsWhenItGoes) {
    MakeNavTestGround();
    NavMeshSurface* whole = MakeSurface();
    ASSERT_TRUE(whole->BuildNavMesh());
    // The rock arrives after the first bake, so the first surface's mesh has no hole at x = -5
    // while the second one's does. Sampling that spot tells which of the two meshes is in use.
    MakeNavTestBox("Rock", {-5, 1, 0}, {2, 2, 2}, kObstacleLayer);
    GameObject* second = GameObject::Create("Rocky");
    auto* rocky = second->AddComponent<NavMeshSurface>();
    rocky->layerMask = whole->layerMask;
    ASSERT_TRUE(rocky->BuildNavMesh());
    EXPECT_FALSE(OnMesh({-5, 0, 0}));
    engine::DestroyImmediate(second);
    EXPECT_TRUE(OnMesh({-5, 0, 0}));
}

TEST_F(SurfaceBaking, RebakingAfterAnObstacleGoesStraightensTheWalkersPath) {
    MakeNavTestGround();
    NavTestBox* tower = MakeNavTestBox("Tower", {0, 1, 0}, {2, 2, 3}, kObstacleLayer);
    NavMeshSurface* surface = MakeSurface();
    ASSERT_TRUE(surface->BuildNavMesh());
    GameObject* walker = GameObject::Create("Walker");
    walker->transform().SetPosition({-8, 0, 0});
    auto* agent = walker->AddComponent<engine::NavMeshAgent>();
    ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
    // Lets the walker set off on a path that bends round the tower before the tower goes.
    Frames(20);

    engine::DestroyImmediate(&tower->gameObject());
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_TRUE(agent->isOnNavMesh());
    float widest = 0;
    const bool arrived = app->RunUntil(
        [&] {
            const Vector3 p = walker->transform().position();
            // Records the largest sideways offset while the walker passes where the tower stood.
            // The tower reached 1.5 either side in z, so a path still bending round it would
            // exceed the 0.5 allowed below.
            if (std::abs(p.x) < 1) widest = std::max(widest, std::abs(p.z));
            return Vector3::Distance(p, {8, 0, 0}) < 0.3f;
        },
        900);
    EXPECT_TRUE(arrived);
    EXPECT_LT(widest, 0.5f);
}
