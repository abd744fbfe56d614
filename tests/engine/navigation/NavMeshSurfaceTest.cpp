/*
 * Runs NavMeshSurface inside the engine: scene objects feed a bake, the baked mesh answers NavMesh
 * queries, and agents walk on it. The tests cover which sources a surface collects, what happens
 * to the mesh when a bake fails or the surface is disabled or destroyed, and how few tiles a
 * repeated bake touches while agents keep their place. The last two load surfaces and agents from
 * scene text. A surface gives no mesh until BuildNavMesh is called, and later scene changes show
 * only after another call.
 */
#include "engine/navigation/NavMeshSurface.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavTestBox.h"
#include "engine/navigation/NavigationService.h"
#include "support/AssetFolder.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Asks the global NavMesh rather than one surface, so the answer comes from whichever mesh is in
// force at the moment.
bool OnMesh(Vector3 p, float within = 0.3f) {
    NavMeshHit hit;
    return NavMesh::SamplePosition(p, hit, within, NavMesh::AllAreas);
}

class SurfaceBaking : public EngineTest {
protected:
    // Creates the surface without baking, so a test can still add sources or change settings. The
    // object's name, Level, turns up in the error messages that the tests look for.
    NavMeshSurface* MakeSurface(int mask = (1 << kGroundLayer) | (1 << kObstacleLayer)) {
        auto* s = GameObject::Create("Level")->AddComponent<NavMeshSurface>();
        s->layerMask = mask;
        return s;
    }
};

// Ground 40 x 10, top at y = 0: at the default voxel of a sixth of a metre and 32 voxels a tile, 8 x 2
// tiles of 5.33 m. A tower stands near the left end.
class TileRebake : public EngineTest {
protected:
    // The tower covers x from -17 to -13 and z from -2 to 2. Nothing is baked here: the first
    // BuildNavMesh in each test is the full bake that later ones are measured against.
    void SetUp() override {
        EngineTest::SetUp();
        MakeNavTestBox("Ground", {0, -0.25f, 0}, {40, 0.5f, 10}, kGroundLayer);
        tower = MakeNavTestBox("Tower", {-15, 1, 0}, {4, 2, 4}, kObstacleLayer);
        surface = GameObject::Create("Level")->AddComponent<NavMeshSurface>();
        surface->layerMask = (1 << kGroundLayer) | (1 << kObstacleLayer);
    }
    // The position is set before the agent is added, because a new agent looks for its place on
    // the mesh from where its object stands.
    NavMeshAgent* Walker(Vector3 at) {
        GameObject* go = GameObject::Create("Walker");
        go->transform().SetPosition(at);
        return go->AddComponent<NavMeshAgent>();
    }
    // Reads the crowd itself, so an agent dropped or entered twice by a bake would show in the
    // number.
    int Agents() { return engine::internal::NavigationService::Current()->crowd().agentCount(); }

    NavTestBox* tower = nullptr;
    NavMeshSurface* surface = nullptr;
};

}  // namespace

TEST_F(SurfaceBaking, BakesOnlyTheLayersInItsMask) {
    MakeNavTestGround();
    MakeNavTestBox("Tower", {-5, 1, 0}, {2, 2, 2}, kObstacleLayer);
    // Same size and height as the tower, so only the layer can explain why the floor under it
    // stays.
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
    // Both boxes are on a baked layer, so only their state can keep them out: here the component
    // is off, below the whole object is inactive.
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
    // Parenting is what brings the ground into the bake. The other box is on a layer in the mask
    // but stays outside the surface's hierarchy, so the floor under it remains.
    ground->transform().SetParent(&surface->transform());
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_TRUE(OnMesh({-5, 0, 0}));
}

TEST_F(SurfaceBaking, AFailedBakeLogsWhyAndKeepsThePreviousMesh) {
    NavMeshSurface* surface = MakeSurface();
    // The scene has no sources yet, so there are no triangles and no earlier mesh to fall back on.
    EXPECT_FALSE(surface->BuildNavMesh());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "NavMeshSurface on \"Level\": navmesh not built: no triangles to bake"));
    EXPECT_FALSE(surface->hasNavMesh());

    NavTestBox* ground = MakeNavTestGround();
    ASSERT_TRUE(surface->BuildNavMesh());
    // With its only source off, the next bake fails like the first, but now the mesh from the
    // successful bake stays in force, even though the ground it came from is gone.
    ground->SetEnabled(false);
    EXPECT_FALSE(surface->BuildNavMesh());
    EXPECT_TRUE(surface->hasNavMesh());
    EXPECT_TRUE(OnMesh({0, 0, 0}));

    // This kind of geometry is refused with a message of its own, which tells it apart from the
    // failure for lack of triangles.
    surface->useGeometry = engine::NavMeshCollectGeometry::RenderMeshes;
    EXPECT_FALSE(surface->BuildNavMesh());
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error,
                     "NavMeshSurface on \"Level\": only PhysicsColliders can be collected; nothing baked"));
}

TEST_F(SurfaceBaking, DisablingTheSurfaceTakesItsMeshAwayUntilEnabledAgain) {
    MakeNavTestGround();
    NavMeshSurface* surface = MakeSurface();
    ASSERT_TRUE(surface->BuildNavMesh());
    auto* agent = GameObject::Create("Walker")->AddComponent<engine::NavMeshAgent>();
    EXPECT_TRUE(agent->isOnNavMesh());

    // Disabling hides the mesh but keeps the data, so enabling brings back both the mesh and the
    // agent's place on it without a new bake.
    surface->SetEnabled(false);
    EXPECT_FALSE(OnMesh({0, 0, 0}));
    EXPECT_FALSE(agent->isOnNavMesh());
    surface->SetEnabled(true);
    EXPECT_TRUE(OnMesh({0, 0, 0}));
    EXPECT_TRUE(agent->isOnNavMesh());

    // Unlike disabling, this drops the baked data, so the surface is still enabled but has nothing
    // to offer.
    surface->RemoveData();
    EXPECT_FALSE(surface->hasNavMesh());
    EXPECT_FALSE(OnMesh({0, 0, 0}));
}

TEST_F(SurfaceBaking, ALaterSurfaceTakesOverAndTheEarlierReturnsWhenItGoes) {
    MakeNavTestGround();
    NavMeshSurface* whole = MakeSurface();
    ASSERT_TRUE(whole->BuildNavMesh());
    // The rock comes after the first bake, so only the second surface's mesh has a hole at x = -5.
    // That point tells which of the two meshes is answering.
    MakeNavTestBox("Rock", {-5, 1, 0}, {2, 2, 2}, kObstacleLayer);
    GameObject* second = GameObject::Create("Rocky");
    auto* rocky = second->AddComponent<NavMeshSurface>();
    rocky->layerMask = whole->layerMask;
    ASSERT_TRUE(rocky->BuildNavMesh());
    EXPECT_FALSE(OnMesh({-5, 0, 0}));
    engine::DestroyImmediate(second);
    // The rock still stands there; the hit comes from the first surface's mesh, which was baked
    // before the rock and is not baked again.
    EXPECT_TRUE(OnMesh({-5, 0, 0}));
}

TEST_F(SurfaceBaking, RebakingAfterAnObstacleGoesStraightensTheWalkersPath) {
    MakeNavTestGround();
    // The tower reaches 1.5 to either side of the straight line from x = -8 to x = 8, so the first
    // path has to bend around it.
    NavTestBox* tower = MakeNavTestBox("Tower", {0, 1, 0}, {2, 2, 3}, kObstacleLayer);
    NavMeshSurface* surface = MakeSurface();
    ASSERT_TRUE(surface->BuildNavMesh());
    GameObject* walker = GameObject::Create("Walker");
    walker->transform().SetPosition({-8, 0, 0});
    auto* agent = walker->AddComponent<engine::NavMeshAgent>();
    ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
    // Lets the walker set off on the bent path, so that the bake has a path in use to replace.
    Frames(20);

    engine::DestroyImmediate(&tower->gameObject());
    // The destination is not set again: the agent has to find the straighter path by itself.
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_TRUE(agent->isOnNavMesh());
    float widest = 0;
    const bool arrived = app->RunUntil(
        [&] {
            const Vector3 p = walker->transform().position();
            // Sideways drift counts only where the tower stood, x between -1 and 1. Going around
            // it would take the walker past 1.5, far over the 0.5 allowed below.
            if (std::abs(p.x) < 1) widest = std::max(widest, std::abs(p.z));
            return Vector3::Distance(p, {8, 0, 0}) < 0.3f;
        },
        900);
    EXPECT_TRUE(arrived);
    EXPECT_LT(widest, 0.5f);
}

TEST_F(TileRebake, ASourceThatGoesBakesOnlyTheTilesUnderItAndTheWalkersStayWhereTheyAre) {
    ASSERT_TRUE(surface->BuildNavMesh());
    // At 5.33 m a tile, 40 m takes 7.5 and 10 m takes 1.875, rounded up to 8 x 2.
    EXPECT_EQ(surface->lastTilesBaked(), 16);
    EXPECT_FALSE(OnMesh({-15, 0, 0}));
    NavMeshAgent* walker = Walker({10, 0, 0});
    ASSERT_TRUE(walker->SetDestination({-19, 0, 0}));
    NavMeshAgent* stranded = Walker({-15, 0, 0});
    EXPECT_FALSE(stranded->isOnNavMesh()) << "inside the tower's footprint";
    Frames(10);
    // No frame runs between this reading and the comparison after the bake, so only the bake
    // itself could move the walker. That is why the positions may be compared exactly.
    const Vector3 before = walker->transform().position();

    tower->SetEnabled(false);
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_GE(surface->lastTilesBaked(), 1);
    // The 4 m tower is narrower than a 5.33 m tile, so it crosses at most one tile line each way,
    // which gives 2 x 2 tiles.
    EXPECT_LE(surface->lastTilesBaked(), 4) << "the tower and its border reach at most four tiles";
    EXPECT_TRUE(OnMesh({-15, 0, 0}));
    EXPECT_EQ(Agents(), 2);
    EXPECT_TRUE(walker->isOnNavMesh());
    EXPECT_EQ(walker->transform().position(), before) << "not placed anew";
    EXPECT_TRUE(stranded->isOnNavMesh()) << "the freed floor takes the agent that stood there";
    // The target was set while the tower stood; the walker now has to cross from old tiles to new
    // ones and back to get there.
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
    // The bake still reports success: with no tile to redo, the mesh in force is already the right
    // one.
    EXPECT_EQ(surface->lastTilesBaked(), 0);
    EXPECT_EQ(surface->polygonCount(), polygons);
}

TEST_F(TileRebake, GeometryBeyondTheTilesBakesEverythingAnew) {
    ASSERT_TRUE(surface->BuildNavMesh());
    MakeNavTestBox("Far ground", {0, -0.25f, 12}, {6, 0.5f, 6}, kGroundLayer);
    ASSERT_TRUE(surface->BuildNavMesh());
    // The new ground reaches z = 15, so the depth grows from 10 m to 20 m and 3.75 tiles round up
    // to 4 rows. The count takes in the whole grid, including tiles with no ground in them.
    EXPECT_EQ(surface->lastTilesBaked(), 8 * 4);
    EXPECT_TRUE(OnMesh({0, 0, 12}));
}

namespace {

class NavSceneFields : public EngineTest {
protected:
    ApplicationOptions Options() override { return assets.Options(); }
    // The file name given here is the one that load errors are expected to mention.
    bool Load(const std::string& text) { return assets.LoadScene(text, "level.json"); }
    AssetFolder assets{"lanesiege-nav-scenes"};
};

}  // namespace

TEST_F(NavSceneFields, SceneFilesSetSurfaceAndAgentFieldsByName) {
    // Enum fields are given by name and the layer mask as a plain number. The checks below cover a
    // selection of these fields.
    ASSERT_TRUE(Load(R"({ "objects": [
        { "name": "Level", "components": [ { "type": "NavMeshSurface", "layerMask": 768,
            "useGeometry": "PhysicsColliders", "collectObjects": "Children", "agentRadius": 0.4,
            "agentHeight": 1.8, "agentClimb": 0.3, "agentSlope": 30, "overrideVoxelSize": true,
            "voxelSize": 0.2, "minRegionArea": 1 } ] },
        { "name": "Minion", "components": [ { "type": "NavMeshAgent", "speed": 4, "angularSpeed": 360,
            "acceleration": 20, "stoppingDistance": 0.5, "radius": 0.45, "height": 1.5, "baseOffset": 1,
            "updatePosition": true, "updateRotation": false } ] } ] })"))
        << (log.Texts(LogLevel::Error).empty() ? "" : log.Texts(LogLevel::Error).back());
    auto* surface = FindObjectOfType<NavMeshSurface>();
    ASSERT_NE(surface, nullptr);
    // 768 is 256 + 512, the bits of layers 8 and 9.
    EXPECT_EQ(surface->layerMask.value, 768);
    EXPECT_EQ(surface->collectObjects, CollectObjects::Children);
    EXPECT_FLOAT_EQ(surface->agentRadius, 0.4f);
    EXPECT_FLOAT_EQ(surface->agentSlope, 30.0f);
    EXPECT_TRUE(surface->overrideVoxelSize);
    auto* agent = FindObjectOfType<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_FLOAT_EQ(agent->speed, 4.0f);
    EXPECT_FLOAT_EQ(agent->angularSpeed, 360.0f);
    EXPECT_FLOAT_EQ(agent->stoppingDistance, 0.5f);
    EXPECT_FLOAT_EQ(agent->baseOffset, 1.0f);
    EXPECT_FALSE(agent->updateRotation);
}

TEST_F(NavSceneFields, AnUnknownGeometryKindIsALoadErrorNamingTheField) {
    EXPECT_FALSE(Load(R"({ "objects": [ { "name": "Level",
        "components": [ { "type": "NavMeshSurface", "useGeometry": "Meshes" } ] } ] })"));
    const auto errors = log.Texts(LogLevel::Error);
    // Stops the test here, since back() on an empty list is undefined.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("level.json"), std::string::npos) << errors.back();
    EXPECT_NE(errors.back().find("useGeometry"), std::string::npos) << errors.back();
    EXPECT_NE(errors.back().find("unknown value \"Meshes\""), std::string::npos) << errors.back();
}
