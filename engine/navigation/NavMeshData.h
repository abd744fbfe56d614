#pragma once
#include <cstdint>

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
    // Cells a side of one tile [>= 16, or 0 for one tile over everything]. Changed geometry is rebaked
    // tile by tile; smaller tiles rebake less but cost more border work each.
    int tileSize = 32;
};

// Where the tiles of a mesh lie: tile (x, z) covers origin.x + [x, x + 1) * tileWidth and
// origin.z + [z, z + 1) * tileDepth; the height range is that of the first bake.
struct NavTileGrid {
    glm::vec3 origin{0.0f};     // lowest corner [m]
    glm::vec3 farCorner{0.0f};  // highest corner, the top of the voxel columns included [m]
    float tileWidth = 0.0f;     // along x [m]
    float tileDepth = 0.0f;     // along z [m]
    int tilesX = 0, tilesZ = 0;
    int cellsX = 0, cellsZ = 0;  // cells a side of one tile
    int borderCells = 0;         // cells baked around each tile so its edges match its neighbours'
    float heightTop() const { return farCorner.y; }
};

// A baked navmesh of one or more tiles, shared by crowds and queries. Tiles may be rebaked in place
// (NavMeshBuilder::RebuildTiles), which bumps revision(); polygon references into them then go stale.
class NavMeshData {
public:
    NavMeshData(dtNavMesh* mesh, const NavMeshBuildSettings& settings, glm::vec3 boundsMin,
                glm::vec3 boundsMax, int polygonCount, const NavTileGrid& grid = {});
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    dtNavMesh* detour() const { return mesh_; }
    const NavMeshBuildSettings& settings() const { return settings_; }
    const NavTileGrid& grid() const { return grid_; }
    glm::vec3 boundsMin() const { return boundsMin_; }
    glm::vec3 boundsMax() const { return boundsMax_; }
    int polygonCount() const { return polygonCount_; }
    std::uint64_t revision() const { return revision_; }

    // For the builder, after it replaced tiles.
    void NoteTilesReplaced(int polygonCount) {
        polygonCount_ = polygonCount;
        ++revision_;
    }

private:
    dtNavMesh* mesh_;
    NavMeshBuildSettings settings_;
    glm::vec3 boundsMin_;
    glm::vec3 boundsMax_;
    int polygonCount_;
    NavTileGrid grid_;
    std::uint64_t revision_ = 0;
};

}  // namespace engine::internal
