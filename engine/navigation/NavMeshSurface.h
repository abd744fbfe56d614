#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Limit.h"

namespace engine {

namespace internal {
class NavMeshData;
}

enum class NavMeshCollectGeometry { RenderMeshes, PhysicsColliders };
enum class CollectObjects { All, Children };

// Bakes a navmesh from the physics colliders (triggers included) and other NavMeshSource components on
// the layers of layerMask. While enabled, its mesh is the one agents walk on; baking again swaps it and
// agents carry on.
class NavMeshSurface : public Component {
public:
    LayerMask layerMask = LayerMask::Everything;
    // Only physics colliders are collected; render meshes are not a bake source here.
    NavMeshCollectGeometry useGeometry = NavMeshCollectGeometry::PhysicsColliders;
    CollectObjects collectObjects = CollectObjects::All;
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;   // highest step walked over
    float agentSlope = 45.0f;  // degrees
    bool overrideVoxelSize = false;
    float voxelSize = 0.15f;  // used with overrideVoxelSize; otherwise a third of agentRadius
    float minRegionArea = 2.0f;

    template <class V>
    void Fields(V& v) {
        v("layerMask", layerMask);
        v("useGeometry", useGeometry);
        v("collectObjects", collectObjects);
        v("agentRadius", agentRadius);
        v("agentHeight", agentHeight);
        v("agentClimb", agentClimb);
        v("agentSlope", agentSlope);
        v("overrideVoxelSize", overrideVoxelSize);
        v("voxelSize", voxelSize, engine::Limit(0.01, 100));
        v("minRegionArea", minRegionArea);
    }

    // Collects and bakes now. On failure logs an error naming the surface, keeps the previous mesh
    // and returns false.
    bool BuildNavMesh();
    // Drops this surface's mesh.
    void RemoveData();
    bool hasNavMesh() const { return data_ != nullptr; }
    int polygonCount() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<const internal::NavMeshData> data_;
};

}  // namespace engine
