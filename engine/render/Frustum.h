#pragma once
#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine::internal {

// The volume a view-projection maps into GL's clip cube (-w..w on every axis), as six planes facing
// inwards. Box tests are conservative: a box near a corner may pass although it lies just outside.
class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProjection);
    // Whether any part of the axis-aligned box [min, max] in world units may be inside.
    bool Intersects(const glm::vec3& min, const glm::vec3& max) const;

private:
    std::array<glm::vec4, 6> planes_;  // xyz: inward normal, w: offset; inside where dot >= 0
};

}  // namespace engine::internal
