#include "engine/render/Frustum.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace engine::internal {

Frustum::Frustum(const glm::mat4& viewProjection) {
    // Rows of the matrix; each plane is w + row or w - row of the clip coordinates.
    glm::mat4 t = glm::transpose(viewProjection);
    for (int axis = 0; axis < 3; ++axis) {
        planes_[2 * axis] = t[3] + t[axis];
        planes_[2 * axis + 1] = t[3] - t[axis];
    }
}

bool Frustum::Intersects(const glm::vec3& min, const glm::vec3& max) const {
    for (const glm::vec4& p : planes_) {
        // The box corner furthest along the plane's normal.
        glm::vec3 far{p.x >= 0.0f ? max.x : min.x, p.y >= 0.0f ? max.y : min.y, p.z >= 0.0f ? max.z : min.z};
        if (glm::dot(glm::vec3(p), far) + p.w < 0.0f) return false;
    }
    return true;
}

}  // namespace engine::internal
