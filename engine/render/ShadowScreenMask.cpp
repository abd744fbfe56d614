#include "engine/render/ShadowScreenMask.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_access.hpp>

#include "engine/render/ShadowFit.h"

namespace engine::internal {
namespace {

// The scene shader looks the map up a little off the surface along its normal (under two texels), and
// its four taps with their bilinear filter reach under two texels further.
constexpr float kReachTexels = 4.0f;
// A light this close to level sweeps shadows out too far to bound: every cell is marked.
constexpr float kFlattestLight = 0.05f;
// Projected corners lie within the cells they mark up to rounding; a pixel's margin holds them.
constexpr float kMarginPixels = 1.0f;

}  // namespace

void ShadowScreenMask::Reset(int width, int height, const glm::mat4& viewProjection, const ShadowFit& fit,
                             float lowestReceiver) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    columns_ = (width_ + kCellPixels - 1) / kCellPixels;
    rows_ = (height_ + kCellPixels - 1) / kCellPixels;
    cells_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), 0);
    viewProjection_ = viewProjection;
    // The light space's z axis points towards the light; its world direction is the rotation's last row.
    light_ = -glm::vec3(glm::row(fit.lightRotation, 2));
    reach_ = kReachTexels * fit.texel;
    lowest_ = lowestReceiver;
    all_ = false;
    if (light_.y > -kFlattestLight) MarkAll();
}

void ShadowScreenMask::AddCaster(const glm::vec3& min, const glm::vec3& max) {
    if (all_) return;
    const glm::vec3 lo = min - reach_, hi = max + reach_;
    glm::vec3 corners[16];
    for (int i = 0; i < 8; ++i) {
        glm::vec3 c((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        corners[i] = c;
        // Down the light to the lowest receiver; a corner already below it stays.
        float t = std::max(c.y - (lowest_ - reach_), 0.0f) / -light_.y;
        corners[8 + i] = c + light_ * t;
    }
    Rect r = Project(corners, 16);
    if (r.whole) {
        MarkAll();
        return;
    }
    int c0 = std::max(static_cast<int>(std::floor((r.x0 - kMarginPixels) / kCellPixels)), 0);
    int c1 = std::min(static_cast<int>(std::floor((r.x1 + kMarginPixels) / kCellPixels)), columns_ - 1);
    int r0 = std::max(static_cast<int>(std::floor((r.y0 - kMarginPixels) / kCellPixels)), 0);
    int r1 = std::min(static_cast<int>(std::floor((r.y1 + kMarginPixels) / kCellPixels)), rows_ - 1);
    for (int row = r0; row <= r1; ++row)
        for (int column = c0; column <= c1; ++column)
            cells_[static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column)] =
                1;
}

float ShadowScreenMask::ScreenShare(const glm::vec3& min, const glm::vec3& max) const {
    glm::vec3 corners[8];
    for (int i = 0; i < 8; ++i)
        corners[i] = {(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z};
    Rect r = Project(corners, 8);
    if (r.whole) return 1.0f;
    float w = std::clamp(r.x1, 0.0f, static_cast<float>(width_)) -
              std::clamp(r.x0, 0.0f, static_cast<float>(width_));
    float h = std::clamp(r.y1, 0.0f, static_cast<float>(height_)) -
              std::clamp(r.y0, 0.0f, static_cast<float>(height_));
    return std::max(w, 0.0f) * std::max(h, 0.0f) / (static_cast<float>(width_) * static_cast<float>(height_));
}

ShadowScreenMask::Rect ShadowScreenMask::Project(const glm::vec3* corners, int count) const {
    Rect r{1e30f, 1e30f, -1e30f, -1e30f, false};
    for (int i = 0; i < count; ++i) {
        glm::vec4 clip = viewProjection_ * glm::vec4(corners[i], 1.0f);
        // Behind the camera a corner's projection flips; not worth clipping for.
        if (clip.w <= 1e-4f) return {0, 0, 0, 0, true};
        float x = (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(width_);
        float y = (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(height_);
        r.x0 = std::min(r.x0, x);
        r.x1 = std::max(r.x1, x);
        r.y0 = std::min(r.y0, y);
        r.y1 = std::max(r.y1, y);
    }
    return r;
}

void ShadowScreenMask::MarkAll() {
    all_ = true;
    std::fill(cells_.begin(), cells_.end(), std::uint8_t{1});
}

}  // namespace engine::internal
