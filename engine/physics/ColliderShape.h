#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SlotTable.h"

namespace engine::internal {

struct ColliderSlot;
// A collider handle. Removing a collider makes its old id stale instead of aliasing whatever reuses
// the slot. The default id is null.
using ColliderId = SlotId<ColliderSlot>;

// Triangles in the collider's local space. Front faces are those whose normal
// cross(v1 - v0, v2 - v0) points at the viewer; rays pass through back faces.
struct TriangleMesh {
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec2> uvs;     // empty, or one per vertex
    std::vector<uint32_t> indices;  // three per triangle

    int TriangleCount() const { return int(indices.size() / 3); }
    // False when it cannot be used, with what is wrong with it in `error`.
    bool Validate(std::string* error = nullptr) const;
};

enum class ShapeKind { Box, Sphere, Capsule, Mesh };

// Shape sizes are before the pose's scale. A box scales per axis, a sphere by the largest axis, a capsule's
// radius by the larger of x and z and its height by y; a mesh scales per axis.
struct Shape {
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 center{0.0f};  // offset in the collider's local space
    glm::vec3 halfExtents{0.5f};
    float radius = 0.5f;
    float height = 2.0f;  // capsule: whole height along local y, caps included; below 2 * radius a sphere
    std::shared_ptr<const TriangleMesh> mesh;

    static Shape Box(glm::vec3 halfExtents, glm::vec3 center = glm::vec3(0.0f));
    static Shape Sphere(float radius, glm::vec3 center = glm::vec3(0.0f));
    static Shape Capsule(float radius, float height, glm::vec3 center = glm::vec3(0.0f));
    static Shape Mesh(std::shared_ptr<const TriangleMesh> mesh);

    // Meshes compare by identity: the same data object.
    friend bool operator==(const Shape&, const Shape&) = default;
};

// A size from data: negative reads as its magnitude, anything not finite as 0.
inline float SaneSize(float v) { return std::isfinite(v) ? std::abs(v) : 0.0f; }

}  // namespace engine::internal
