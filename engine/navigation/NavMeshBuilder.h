#pragma once
#include <memory>
#include <span>
#include <string>

#include <glm/vec3.hpp>

#include "engine/navigation/NavMeshData.h"

namespace engine::internal {

struct NavMeshBuildResult {
    std::shared_ptr<const NavMeshData> mesh;  // null when the bake failed
    std::string error;                        // why it failed
};

// Bakes a single-tile navmesh from a world-space triangle soup. Triangle winding does not matter:
// collider meshes come either way round, so faces are judged by slope alone.
class NavMeshBuilder {
public:
    // indices: three per triangle, each < vertices.size(). Cost grows with the covered area / cellSize^2.
    static NavMeshBuildResult Build(std::span<const glm::vec3> vertices, std::span<const int> indices,
                                    const NavMeshBuildSettings& settings);
};

}  // namespace engine::internal
