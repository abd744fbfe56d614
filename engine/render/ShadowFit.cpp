#include "engine/render/ShadowFit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace engine::internal {
namespace {

// x and y across the light, z towards it, y as near the world's up as it goes. The rotation alone,
// with no offset, keeps the texel grid fixed in the world.
glm::mat3 LightRotation(glm::vec3 lightDirection) {
    glm::vec3 z = -glm::normalize(lightDirection);
    glm::vec3 up = std::abs(z.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::vec3 x = glm::normalize(glm::cross(up, z));
    glm::vec3 y = glm::cross(z, x);
    return glm::transpose(glm::mat3(x, y, z));
}

struct Box {
    glm::vec3 min{1e30f}, max{-1e30f};
    void Add(const glm::vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
};

// A little finer than a pixel: the filter spreads an edge over about two texels.
constexpr float kTexelsPerPixel = 0.9f;

// Eighth-octave steps: a texel size that drifts a little as things move keeps its value, so the map
// does not shimmer.
float QuantizeUp(float texel) { return std::exp2(std::ceil(std::log2(texel) * 8.0f) / 8.0f); }

}  // namespace

void ShadowFit::LightBounds(const glm::vec3& min, const glm::vec3& max, glm::vec3& lightMin,
                            glm::vec3& lightMax) const {
    glm::vec3 centre = lightRotation * ((min + max) * 0.5f);
    glm::vec3 half = (max - min) * 0.5f;
    glm::mat3 a = lightRotation;
    for (int c = 0; c < 3; ++c) a[c] = glm::abs(a[c]);
    glm::vec3 reach = a * half;
    lightMin = centre - reach;
    lightMax = centre + reach;
}

bool ShadowFit::Covers(const glm::vec3& lightMin, const glm::vec3& lightMax) const {
    return lightMax.x >= lo.x && lightMin.x <= hi.x && lightMax.y >= lo.y && lightMin.y <= hi.y;
}

glm::mat4 ShadowFit::ViewProjection() const {
    // ortho looks along -z: distances in front of it are -z.
    return glm::ortho(lo.x, hi.x, lo.y, hi.y, -zNear, -zFar) * glm::mat4(lightRotation);
}

std::optional<ShadowFit> FitShadow(const ShadowFitInput& in) {
    const CameraPose& cam = in.camera;
    ShadowFit fit;
    fit.lightRotation = LightRotation(in.lightDirection);

    // What the camera sees out to the shadow distance.
    float t = std::tan(glm::radians(std::clamp(cam.fieldOfView, 0.01f, 179.0f)) * 0.5f);
    float nearD = std::max(cam.nearClip, 1e-4f);
    float farD = std::max(std::min(cam.farClip, in.shadowDistance), nearD * 2.0f);
    Box view;
    for (float d : {nearD, farD})
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f})
                view.Add(fit.ToLight(cam.position +
                                     cam.rotation * glm::vec3(sx * t * cam.aspect * d, sy * t * d, d)));
    Box receivers;
    fit.LightBounds(in.receiversMin, in.receiversMax, receivers.min, receivers.max);
    glm::vec2 lo = glm::max(glm::vec2(view.min), glm::vec2(receivers.min));
    glm::vec2 hi = glm::min(glm::vec2(view.max), glm::vec2(receivers.max));
    if (lo.x >= hi.x || lo.y >= hi.y) return std::nullopt;

    // A pixel's width on the nearest receiver, but never finer than the map can hold.
    glm::vec3 forward = cam.rotation * glm::vec3(0, 0, 1);
    float nearest = farD;
    for (int i = 0; i < 8; ++i) {
        glm::vec3 corner{(i & 1) ? in.receiversMax.x : in.receiversMin.x,
                         (i & 2) ? in.receiversMax.y : in.receiversMin.y,
                         (i & 4) ? in.receiversMax.z : in.receiversMin.z};
        nearest = std::min(nearest, glm::dot(corner - cam.position, forward));
    }
    nearest = std::max(nearest, nearD);
    const int maxSize = std::max(in.maxSize, 16);
    float extent = std::max(hi.x - lo.x, hi.y - lo.y);
    float pixel = 2.0f * t * nearest / static_cast<float>(std::max(in.screenHeight, 1));
    float texel = QuantizeUp(std::max(kTexelsPerPixel * pixel, extent / static_cast<float>(maxSize - 2)));
    fit.texel = texel;
    fit.lo = glm::floor(lo / texel) * texel;
    fit.hi = glm::ceil(hi / texel) * texel;
    fit.width = std::clamp(static_cast<int>(std::lround((fit.hi.x - fit.lo.x) / texel)), 1, maxSize);
    fit.height = std::clamp(static_cast<int>(std::lround((fit.hi.y - fit.lo.y) / texel)), 1, maxSize);
    fit.hi = fit.lo + glm::vec2(static_cast<float>(fit.width), static_cast<float>(fit.height)) * texel;
    // A metre of room either way keeps surfaces off the ends of the depth range.
    fit.zFar = std::max(view.min.z, receivers.min.z) - 1.0f;
    fit.zNear = receivers.max.z + 1.0f;
    return fit;
}

}  // namespace engine::internal
