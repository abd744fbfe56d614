#pragma once
#include <glm/mat4x4.hpp>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/SceneRenderer.h"

namespace engine::internal {

inline glm::mat4 ToGlm(const Matrix4x4& m) {
    glm::mat4 g;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) g[c][r] = m.m[c][r];
    return g;
}

inline glm::vec4 ToGlm(Color c) { return {c.r, c.g, c.b, c.a}; }

// Colour, emission, picture and blending of a draw item from a material.
DrawItem ItemFromMaterial(const Material& m);

}  // namespace engine::internal
