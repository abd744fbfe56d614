#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Points on the ground plane (x, z) bucketed in square cells, so that "who is near here" looks only at
// the cells around the asked place. Built from a list of points; queries answer with indices into it.
// Keeps its buffers between builds, so steady rebuilds allocate nothing. Owned by its user.
class PointGrid {
public:
    // Buckets `points` (y is ignored) in cells of `cellSize` [m, > 0]. Cost: O(points + cells).
    void Build(const std::vector<Vector3>& points, float cellSize);
    size_t size() const { return order_.size(); }

    // Calls visit(index) for every point in a cell that touches the square of half-side `radius`
    // [m, >= 0] around `centre`: every point within `radius` on the ground plane and some beyond it.
    // Cells in rows of growing x then z; indices ascending within a cell.
    template <class F>
    void ForEachCandidate(Vector3 centre, float radius, F&& visit) const {
        if (order_.empty() || !(radius >= 0.0f)) return;
        int x0 = CellX(centre.x - radius), x1 = CellX(centre.x + radius);
        int z0 = CellZ(centre.z - radius), z1 = CellZ(centre.z + radius);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                const size_t cell =
                    static_cast<size_t>(z) * static_cast<size_t>(columns_) + static_cast<size_t>(x);
                for (uint32_t i = starts_[cell]; i < starts_[cell + 1]; ++i) visit(order_[i]);
            }
    }

    // The candidates of ForEachCandidate in ascending index order, written into `out`.
    void Candidates(Vector3 centre, float radius, std::vector<uint32_t>& out) const;

private:
    int CellX(float x) const { return Clamp((x - originX_) * inverseCell_, columns_); }
    int CellZ(float z) const { return Clamp((z - originZ_) * inverseCell_, rows_); }
    static int Clamp(float cell, int count) {
        if (!(cell > 0.0f)) return 0;  // NaN too
        if (cell >= static_cast<float>(count - 1)) return count - 1;
        return static_cast<int>(cell);
    }

    float originX_ = 0.0f, originZ_ = 0.0f;
    float inverseCell_ = 1.0f;
    int columns_ = 1, rows_ = 1;
    std::vector<uint32_t> starts_;  // per cell, where its indices begin in order_; one more at the end
    std::vector<uint32_t> order_;   // point indices, cell by cell
    std::vector<uint32_t> cellOf_;  // per point, its cell
};

}  // namespace engine
