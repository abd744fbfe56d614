#pragma once
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace engine::internal {

struct ShadowFit;

// The cells of the screen where a shadow may fall in one frame. A caster's shadow lies within its box
// swept along the light down to the lowest receiver, widened by the reach of the map's filter; a
// receiver's pixels outside every marked cell come out the same without looking the shadow map up.
// Cells are counted from the lower left, as GL's window coordinates are.
class ShadowScreenMask {
public:
    static constexpr int kCellPixels = 64;

    // An empty mask over a screen of width x height pixels [> 0]; receivers reach down to
    // lowestReceiver [m, world y].
    void Reset(int width, int height, const glm::mat4& viewProjection, const ShadowFit& fit,
               float lowestReceiver);
    // Marks the cells the shadow of a caster in the world box [min, max] may fall on.
    void AddCaster(const glm::vec3& min, const glm::vec3& max);

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    bool Marked(int column, int row) const {
        return cells_[static_cast<size_t>(row) * static_cast<size_t>(columns_) +
                      static_cast<size_t>(column)] != 0;
    }
    // The share of the screen a world box covers [0, 1]; 1 when part of it lies behind the camera.
    float ScreenShare(const glm::vec3& min, const glm::vec3& max) const;

private:
    struct Rect {
        float x0, y0, x1, y1;  // pixels
        bool whole;            // reaches behind the camera: take the whole screen
    };
    Rect Project(const glm::vec3* corners, int count) const;
    void MarkAll();

    std::vector<std::uint8_t> cells_;
    int width_ = 1, height_ = 1, columns_ = 0, rows_ = 0;
    glm::mat4 viewProjection_{1.0f};
    glm::vec3 light_{0.0f, -1.0f, 0.0f};  // the way the light travels
    float reach_ = 0.0f;                  // [m]
    float lowest_ = 0.0f;                 // [m]
    bool all_ = false;
};

}  // namespace engine::internal
