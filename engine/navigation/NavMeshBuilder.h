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

struct NavMeshBuildResult {
    std::shared_ptr<const NavMeshData> mesh;  // null when the bake failed
    std::string error;                        // why it failed
};

// Bakes a single-tile navmesh from a world-space triangle soup. Triangle winding does not matter:
// collider meshes come either way round, so faces are judged by slope alone.
class NavMeshBuilder {
public:
    // indices: three per triangle, each < vertices.size(). Cost grows with the covered area / cellSize^2,
    // and again with the area under solids.
    static NavMeshBuildResult Build(std::span<const glm::vec3> vertices, std::span<const int> indices,
                                    const NavMeshBuildSettings& settings, std::span<const NavMeshSolid> solids = {});
};

}  // namespace engine::internal
