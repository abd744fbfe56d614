#include "engine/render/ShadowFit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace engine::internal {
namespace {

// x and y across the light, z towards it, x along the camera's right: the view's footprint on level
// ground has its near and far edges that way, so the map's rectangle hugs it. The rotation alone, with no
// offset, keeps the texel grid fixed in the world while the camera moves without turning.
glm::mat3 LightRotation(glm::vec3 lightDirection, glm::vec3 cameraRight) {
    glm::vec3 z = -glm::normalize(lightDirection);
    glm::vec3 x = cameraRight - z * glm::dot(cameraRight, z);
    if (glm::length(x) < 1e-3f) {
        glm::vec3 up = std::abs(z.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        x = glm::cross(up, z);
    }
    x = glm::normalize(x);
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

// A convex polygon of a few corners: a quad cut by at most six planes.
struct Polygon {
    std::array<glm::vec3, 12> corners;
    int count = 0;
    void Add(const glm::vec3& p) {
        if (count < static_cast<int>(corners.size())) corners[static_cast<size_t>(count++)] = p;
    }
};

// Inside where dot(normal, p) + offset >= 0.
struct Plane {
    glm::vec3 normal{0.0f};
    float offset = 0.0f;
    float Distance(const glm::vec3& p) const { return glm::dot(normal, p) + offset; }
};

// Points on a plane count as inside, so a flat box (level ground) keeps its face.
constexpr float kOnPlane = 1e-4f;

Polygon Clip(const Polygon& in, const Plane& plane) {
    Polygon out;
    for (int i = 0; i < in.count; ++i) {
        const glm::vec3& a = in.corners[static_cast<size_t>(i)];
        const glm::vec3& b = in.corners[static_cast<size_t>((i + 1) % in.count)];
        float da = plane.Distance(a), db = plane.Distance(b);
        if (da >= -kOnPlane) out.Add(a);
        if ((da >= -kOnPlane) != (db >= -kOnPlane)) out.Add(a + (b - a) * (da / (da - db)));
    }
    return out;
}

// Corner i of a box or a frustum: bit 0 picks the +x side, bit 1 +y, bit 2 +z (the far end).
constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 2, 6, 4},
                              {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}};

// Calls visit with every corner of the solid where two convex solids of eight corners overlap: each
// one's faces cut by the other's planes.
template <typename Visit>
void VisitOverlap(const std::array<glm::vec3, 8>& a, const std::array<Plane, 6>& aPlanes,
                  const std::array<glm::vec3, 8>& b, const std::array<Plane, 6>& bPlanes, Visit visit) {
    for (int pass = 0; pass < 2; ++pass) {
        const auto& corners = pass == 0 ? a : b;
        const auto& planes = pass == 0 ? bPlanes : aPlanes;
        for (const auto& face : kFaces) {
            Polygon p;
            for (int c : face) p.Add(corners[static_cast<size_t>(c)]);
            for (const Plane& plane : planes) {
                p = Clip(p, plane);
                if (p.count == 0) break;
            }
            for (int i = 0; i < p.count; ++i) visit(p.corners[static_cast<size_t>(i)]);
        }
    }
}

// The planes of a solid's faces, facing in.
std::array<Plane, 6> FacePlanes(const std::array<glm::vec3, 8>& corners) {
    glm::vec3 centre(0.0f);
    for (const glm::vec3& c : corners) centre += c * 0.125f;
    std::array<Plane, 6> planes;
    for (size_t f = 0; f < 6; ++f) {
        const glm::vec3& p0 = corners[static_cast<size_t>(kFaces[f][0])];
        glm::vec3 n = glm::cross(corners[static_cast<size_t>(kFaces[f][1])] - p0,
                                 corners[static_cast<size_t>(kFaces[f][3])] - p0);
        n = glm::length(n) > 0.0f ? glm::normalize(n) : n;
        if (glm::dot(n, centre - p0) < 0.0f) n = -n;
        planes[f] = {n, -glm::dot(n, p0)};
    }
    return planes;
}

// A texel of a pixel and a half on the nearest receiver, where pixels are smallest: the filter spreads an
// edge over about two texels, so side by side with texels finer than a pixel only edge pixels differ,
// and the software renderer fills two fifths fewer texels.
constexpr float kTexelsPerPixel = 1.5f;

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
    fit.lightRotation = LightRotation(in.lightDirection, cam.rotation * glm::vec3(1, 0, 0));

    // What the camera sees out to the shadow distance, and the receivers' box.
    float t = std::tan(glm::radians(std::clamp(cam.fieldOfView, 0.01f, 179.0f)) * 0.5f);
    float nearD = std::max(cam.nearClip, 1e-4f);
    float farD = std::max(std::min(cam.farClip, in.shadowDistance), nearD * 2.0f);
    std::array<glm::vec3, 8> view, box;
    for (size_t i = 0; i < 8; ++i) {
        float d = (i & 4) ? farD : nearD;
        float sx = (i & 1) ? 1.0f : -1.0f, sy = (i & 2) ? 1.0f : -1.0f;
        view[i] = cam.position + cam.rotation * glm::vec3(sx * t * cam.aspect * d, sy * t * d, d);
        box[i] = {(i & 1) ? in.receiversMax.x : in.receiversMin.x,
                  (i & 2) ? in.receiversMax.y : in.receiversMin.y,
                  (i & 4) ? in.receiversMax.z : in.receiversMin.z};
    }
    std::array<Plane, 6> boxPlanes;
    for (int axis = 0; axis < 3; ++axis) {
        glm::vec3 n(0.0f);
        n[axis] = 1.0f;
        boxPlanes[static_cast<size_t>(2 * axis)] = {n, -in.receiversMin[axis]};
        boxPlanes[static_cast<size_t>(2 * axis + 1)] = {-n, in.receiversMax[axis]};
    }
    // Only the receivers the camera sees need the map: the light-space box round that part, and the
    // nearest point of it, whose pixels set the texel size.
    glm::vec3 forward = cam.rotation * glm::vec3(0, 0, 1);
    Box seen;
    float nearest = farD;
    bool overlap = false;
    VisitOverlap(view, FacePlanes(view), box, boxPlanes, [&](const glm::vec3& p) {
        overlap = true;
        seen.Add(fit.ToLight(p));
        nearest = std::min(nearest, glm::dot(p - cam.position, forward));
    });
    if (!overlap) return std::nullopt;
    glm::vec2 lo(seen.min), hi(seen.max);
    nearest = std::max(nearest, nearD);

    // A pixel's width on the nearest receiver, but never finer than the map can hold.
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
    fit.zFar = seen.min.z - 1.0f;
    fit.zNear = seen.max.z + 1.0f;
    return fit;
}

}  // namespace engine::internal
