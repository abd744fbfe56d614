#pragma once
#include <memory>
#include <span>
#include <string>

#include <glm/vec3.hpp>

#include "engine/navigation/NavMeshData.h"

namespace engine::internal {

// Triangles [firstTriangle, firstTriangle + triangleCount) that close one solid shape (box, sphere,
// capsule, convex hull). Recast only sees surfaces; each column under a solid is filled from its lowest
// to its highest face, so nothing inside it bakes as walkable.
struct NavMeshSolid {
    int firstTriangle = 0;
    int triangleCount = 0;
};

// A box on the ground plane [m], as the footprint of geometry that changed.
struct NavMeshArea {
    float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
};

// Bakes a tiled navmesh from a world-space triangle soup, and bakes tiles of it again when the soup
// changes. Triangle winding does not matter: collider meshes come either way round, so faces are
// judged by slope alone.
class NavMeshBuilder {
public:
    // indices: three per triangle, each < vertices.size(). Null when the bake fails, with why in `error`.
    // Cost grows with the covered area / cellSize^2, and again with the area under solids.
    static std::shared_ptr<NavMeshData> Build(std::span<const glm::vec3> vertices,
                                              std::span<const int> indices,
                                              const NavMeshBuildSettings& settings,
                                              std::span<const NavMeshSolid> solids = {},
                                              std::string* error = nullptr);
    // Bakes again, in place and from the whole soup as it is now, the tiles of `mesh` that the `changed`
    // footprints reach (their borders included). False with why in `error` when it cannot (the soup no
    // longer fits the tile grid: bake anew). Cost: one tile's bake per tile reached.
    static bool RebuildTiles(NavMeshData& mesh, std::span<const glm::vec3> vertices,
                             std::span<const int> indices, std::span<const NavMeshSolid> solids,
                             std::span<const NavMeshArea> changed, int* tilesRebuilt = nullptr,
                             std::string* error = nullptr);
};

}  // namespace engine::internal
