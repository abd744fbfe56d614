/*
 * Writes small JSON scenes to a temporary asset folder, loads them through SceneManager and checks
 * the navigation components that come out. Options creates the folder and sets dir, which Load
 * then writes into, so the application must be set up before Load is called. One test reads fields
 * back from a good scene, the other reads the logged error for a bad one.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class NavSceneFields : public EngineTest {
protected:
    ApplicationOptions Options() override {
        // The process id in the name keeps test processes running side by side from sharing a
        // folder.
        dir = std::filesystem::temp_directory_path() / ("lanesiege-nav-scenes-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        ApplicationOptions o;
        o.assetDir = dir.string();
        return o;
    }
    void TearDown() override {
        // The base class shuts down first, so the asset folder still exists while it does.
        EngineTest::TearDown();
        std::filesystem::remove_all(dir);
    }
    bool Load(const std::string& text) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the loader opens it.
        std::ofstream(dir / "level.json") << text;
        return SceneManager::LoadSceneFileNow("level.json");
    }
    std::filesystem::path dir;
};

}  // namespace

TEST_F(NavSceneFields, SceneFilesSetSurfaceAndAgentFieldsByName) {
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
    // 768 is 256 + 512, so bits 8 and 9 are set and the mask selects layers 8 and 9.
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
    // The last error must name the file, the field and the rejected value, so that a scene's
    // author can find the mistake.
    const auto errors = log.Texts(LogLevel::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("level.json"), std::string::npos) << errors.back();
    EXPECT_NE(errors.back().find("useGeometry"), std::string::npos) << errors.back();
    EXPECT_NE(errors.back().find("unknown value \"Meshes\""), std::string::npos) << errors.back();
}
