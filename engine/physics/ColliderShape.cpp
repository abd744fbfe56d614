#include "engine/physics/ColliderShape.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

namespace engine::internal {
namespace {
bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

bool TriangleMesh::Validate(std::string* error) const {
    auto bad = [error](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (indices.size() % 3 != 0)
        return bad("index count " + std::to_string(indices.size()) + " is not a multiple of 3");
    if (!uvs.empty() && uvs.size() != vertices.size())
        return bad("has " + std::to_string(uvs.size()) + " uvs for " + std::to_string(vertices.size()) +
                   " vertices");
    if (vertices.size() > size_t(INT32_MAX)) return bad("has too many vertices");
    for (size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= vertices.size())
            return bad("index " + std::to_string(i) + " is " + std::to_string(indices[i]) + ", past the " +
                       std::to_string(vertices.size()) + " vertices");
    for (size_t i = 0; i < vertices.size(); ++i)
        if (!Finite(vertices[i])) return bad("vertex " + std::to_string(i) + " is not finite");
    return true;
}

Shape Shape::Box(glm::vec3 halfExtents, glm::vec3 center) {
    Shape s;
    s.kind = ShapeKind::Box;
    s.halfExtents = halfExtents;
    s.center = center;
    return s;
}

Shape Shape::Sphere(float radius, glm::vec3 center) {
    Shape s;
    s.kind = ShapeKind::Sphere;
    s.radius = radius;
    s.center = center;
    return s;
}

Shape Shape::Capsule(float radius, float height, glm::vec3 center) {
    Shape s;
    s.kind = ShapeKind::Capsule;
    s.radius = radius;
    s.height = height;
    s.center = center;
    return s;
}

Shape Shape::Mesh(std::shared_ptr<const TriangleMesh> mesh) {
    Shape s;
    s.kind = ShapeKind::Mesh;
    s.mesh = std::move(mesh);
    return s;
}

}  // namespace engine::internal
