#include "engine/navigation/NavMeshSurface.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavigationService.h"
#include "engine/navigation_BoxSource.h"
#include "support/EngineFixture.h"

using engine::GameObject;
using engine::NavMesh;
using engine::NavMeshAgent;
using engine::NavMeshHit;
using engine::NavMeshSurface;
using engine::Vector3;

namespace {

bool OnMesh(Vector3 p, float within = 0.3f) {
    NavMeshHit hit;
    return NavMesh::SamplePosition(p, hit, within, NavMesh::AllAreas);
}

// Ground 40 x 10, top at y = 0: at the default voxel of a sixth of a metre and 32 voxels a tile, 8 x 2
// tiles of 5.33 m. A tower stands near the left end.
class TileRebake : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        MakeNavTestBox("Ground", {0, -0.25f, 0}, {40, 0.5f, 10}, kGroundLayer);
        tower = MakeNavTestBox("Tower", {-15, 1, 0}, {4, 2, 4}, kObstacleLayer);
        surface = GameObject::Create("Level")->AddComponent<NavMeshSurface>();
        surface->layerMask = (1 << kGroundLayer) | (1 << kObstacleLayer);
    }
    NavMeshAgent* Walker(Vector3 at) {
        GameObject* go = GameObject::Create("Walker");
        go->transform().SetPosition(at);
        return go->AddComponent<NavMeshAgent>();
    }
    int Agents() { return engine::internal::NavigationService::Current()->crowd().agentCount(); }

    NavTestBox* tower = nullptr;
    NavMeshSurface* surface = nullptr;
};

}  // namespace

TEST_F(TileRebake, ASourceThatGoesBakesOnlyTheTilesUnderItAndTheWalkersStayWhereTheyAre) {
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_EQ(surface->lastTilesBaked(), 16);
    EXPECT_FALSE(OnMesh({-15, 0, 0}));
    NavMeshAgent* walker = Walker({10, 0, 0});
    ASSERT_TRUE(walker->SetDestination({-19, 0, 0}));
    NavMeshAgent* stranded = Walker({-15, 0, 0});
    EXPECT_FALSE(stranded->isOnNavMesh()) << "inside the tower's footprint";
    Frames(10);
    const Vector3 before = walker->transform().position();

    tower->SetEnabled(false);
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_GE(surface->lastTilesBaked(), 1);
    EXPECT_LE(surface->lastTilesBaked(), 4) << "the tower and its border reach at most four tiles";
    EXPECT_TRUE(OnMesh({-15, 0, 0}));
    EXPECT_EQ(Agents(), 2);
    EXPECT_TRUE(walker->isOnNavMesh());
    EXPECT_EQ(walker->transform().position(), before) << "not placed anew";
    EXPECT_TRUE(stranded->isOnNavMesh()) << "the freed floor takes the agent that stood there";
    const bool arrived = app->RunUntil(
        [&] {
            return Vector3::Distance(walker->transform().position(), {-19, 0, 0}) < 0.5f;
        },
        1200);
    EXPECT_TRUE(arrived) << "across the rebaked tiles";
}

TEST_F(TileRebake, ABakeWithNothingChangedBakesNoTile) {
    ASSERT_TRUE(surface->BuildNavMesh());
    const int polygons = surface->polygonCount();
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_EQ(surface->lastTilesBaked(), 0);
    EXPECT_EQ(surface->polygonCount(), polygons);
}

TEST_F(TileRebake, GeometryBeyondTheTilesBakesEverythingAnew) {
    ASSERT_TRUE(surface->BuildNavMesh());
    MakeNavTestBox("Far ground", {0, -0.25f, 12}, {6, 0.5f, 6}, kGroundLayer);
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_EQ(surface->lastTilesBaked(), 8 * 4);
    EXPECT_TRUE(OnMesh({0, 0, 12}));
}

TEST(NavMeshTiles, ATileSizeBelowSixteenIsRefused) {
    const std::vector<glm::vec3> vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    const std::vector<int> indices = {0, 1, 2, 0, 2, 3};
    engine::internal::NavMeshBuildSettings settings;
    settings.tileSize = 8;
    std::string error;
    EXPECT_FALSE(engine::internal::NavMeshBuilder::Build(vertices, indices, settings, {}, &error));
    EXPECT_EQ(error, "tileSize must be 0 or at least 16 (got 8)");
}
