#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/render/MeshKind.h"

namespace engine::internal {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

// Triangles wind so that cross(b - a, c - a) points out of the surface, along the vertex normals.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
};

// Low detail is for shadows, where fewer sides do not show.
enum class MeshDetail { Full, Low };

MeshData BuildProceduralMesh(MeshKind kind, MeshDetail detail = MeshDetail::Full);

}  // namespace engine::internal
