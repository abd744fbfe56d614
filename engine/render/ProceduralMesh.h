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

// Fewer sides for shapes that are small on screen or only cast shadows, where the difference does not
// show. Boxes, planes and quads are the same at every detail.
enum class MeshDetail { Full, Medium, Low, Tiny };
inline constexpr int kMeshDetailCount = 4;

// Sides round the y axis of a round mesh: 16, 12, 10 and 6.
int SidesAround(MeshDetail detail);
// How far the outline of a round mesh of that detail, `radius` pixels on screen, strays inside the true
// circle [pixels]: r (1 - cos(pi / sides)).
float OutlineError(MeshDetail detail, float radius);
// The coarsest detail, no coarser than `coarsest`, whose outline strays at most maxError pixels at that
// radius; Full when none does [radius >= 0, maxError > 0].
MeshDetail DetailFor(float radius, float maxError, MeshDetail coarsest);

MeshData BuildProceduralMesh(MeshKind kind, MeshDetail detail = MeshDetail::Full);

struct MeshBounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
};
// The box around a built-in mesh, the same at every detail, known without building it.
MeshBounds LocalBounds(MeshKind kind);
// Whether the mesh encloses a volume, so from outside only its front faces show: all but planes and quads.
bool IsClosed(MeshKind kind);
// Whether fewer sides make a different mesh: round shapes only.
bool HasDetailLevels(MeshKind kind);

}  // namespace engine::internal
