#pragma once
#include <glm/vec3.hpp>

class dtNavMesh;

namespace engine::internal {

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;    // clearance kept from walls and obstacles [m, > 0]
    float agentHeight = 2.0f;    // headroom needed [m, > 0]
    float agentClimb = 0.4f;     // highest step walked over [m, >= 0]
    float agentSlope = 45.0f;    // steepest walkable slope [degrees, 0..89]
    float cellSize = 0.15f;      // voxel side on the ground plane, about a third of the radius [m, > 0]
    float cellHeight = 0.1f;     // voxel height [m, > 0]
    float minRegionArea = 2.0f;  // islands smaller than this are dropped [m^2, >= 0]
};

// A baked solo navmesh. Immutable once built; crowds and queries share it.
class NavMeshData {
public:
    NavMeshData(dtNavMesh* mesh, const NavMeshBuildSettings& settings, glm::vec3 boundsMin, glm::vec3 boundsMax,
                int polygonCount);
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    dtNavMesh* detour() const { return mesh_; }
    const NavMeshBuildSettings& settings() const { return settings_; }
    glm::vec3 boundsMin() const { return boundsMin_; }
    glm::vec3 boundsMax() const { return boundsMax_; }
    int polygonCount() const { return polygonCount_; }

private:
    dtNavMesh* mesh_;
    NavMeshBuildSettings settings_;
    glm::vec3 boundsMin_;
    glm::vec3 boundsMax_;
    int polygonCount_;
};

}  // namespace engine::internal
