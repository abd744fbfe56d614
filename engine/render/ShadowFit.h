#pragma once
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

#include "engine/render/CameraMath.h"

namespace engine::internal {

// Where the shadow map lies in one frame: a box in the light's space around what the camera sees of
// the shadow receivers, in texels about as fine as the screen's pixels on the nearest receiver. The
// texel grid is fixed in the world, so shadows keep still while things move.
struct ShadowFit {
    glm::mat3 lightRotation{1.0f};  // world to light space: x and y across the map, +z towards the light
    glm::vec2 lo{0.0f}, hi{0.0f};   // the map's area in light space [m], on whole texels
    float zNear = 0.0f;             // light-space z of the box's end nearest the light [m]
    float zFar = 0.0f;              // and of its far end [m, < zNear]
    float texel = 1.0f;             // [m, > 0]
    int width = 1, height = 1;      // texels [1, maxSize]

    glm::vec3 ToLight(const glm::vec3& world) const { return lightRotation * world; }
    // The light-space box around a world box.
    void LightBounds(const glm::vec3& min, const glm::vec3& max, glm::vec3& lightMin,
                     glm::vec3& lightMax) const;
    // Whether a light-space box reaches over the map's area.
    bool Covers(const glm::vec3& lightMin, const glm::vec3& lightMax) const;
    // World to GL's clip cube over the box, for drawing into the map.
    glm::mat4 ViewProjection() const;
};

struct ShadowFitInput {
    CameraPose camera;                   // with the aspect of the screen
    int screenHeight = 1;                // [pixels, > 0]
    glm::vec3 lightDirection{0, -1, 0};  // the way the light travels [length > 0]
    float shadowDistance = 80.0f;        // shadows end this far in front of the camera [m, > 0]
    glm::vec3 receiversMin{0.0f};        // world box around the receivers in view [m]
    glm::vec3 receiversMax{0.0f};
    int maxSize = 2048;  // [texels per side, >= 16]
};

// Empty when no receiver lies within the camera's shadow range. zNear reaches only to the receivers:
// the caller moves it out to the casters.
std::optional<ShadowFit> FitShadow(const ShadowFitInput& in);

}  // namespace engine::internal
