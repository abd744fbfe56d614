#include "engine/core/PointGrid.h"

#include <algorithm>

namespace engine {
namespace {
// Points far off the rest (a stray unit) would blow the grid up; beyond this many cells a side, the
// outer cells take them all.
constexpr int kMaxCellsPerSide = 256;
}  // namespace

void PointGrid::Build(const std::vector<Vector3>& points, float cellSize) {
    order_.clear();
    cellOf_.clear();
    starts_.clear();
    inverseCell_ = cellSize > 0.0f ? 1.0f / cellSize : 1.0f;
    columns_ = rows_ = 1;
    if (points.empty()) {
        starts_.assign(2, 0);
        return;
    }
    float minX = points[0].x, maxX = points[0].x, minZ = points[0].z, maxZ = points[0].z;
    for (const Vector3& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
    }
    originX_ = minX;
    originZ_ = minZ;
    auto side = [this](float extent) {
        float cells = std::floor(extent * inverseCell_) + 1.0f;
        return cells >= kMaxCellsPerSide || !(cells > 0.0f) ? kMaxCellsPerSide : static_cast<int>(cells);
    };
    columns_ = side(maxX - minX);
    rows_ = side(maxZ - minZ);
    starts_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_) + 1, 0);
    cellOf_.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        uint32_t cell = static_cast<uint32_t>(CellZ(points[i].z) * columns_ + CellX(points[i].x));
        cellOf_[i] = cell;
        ++starts_[cell + 1];
    }
    for (size_t c = 1; c < starts_.size(); ++c) starts_[c] += starts_[c - 1];
    // A counting sort: indices stay ascending within each cell.
    order_.resize(points.size());
    std::vector<uint32_t>& next = cellOf_;
    for (size_t i = 0; i < points.size(); ++i) {
        uint32_t cell = next[i];
        next[i] = starts_[cell]++;
    }
    for (size_t i = 0; i < points.size(); ++i) order_[next[i]] = static_cast<uint32_t>(i);
    // The fill moved every start to the next cell's; put them back.
    for (size_t c = starts_.size() - 1; c > 0; --c) starts_[c] = starts_[c - 1];
    starts_[0] = 0;
}

void PointGrid::Candidates(Vector3 centre, float radius, std::vector<uint32_t>& out) const {
    out.clear();
    ForEachCandidate(centre, radius, [&out](uint32_t i) { out.push_back(i); });
    std::sort(out.begin(), out.end());
}

}  // namespace engine
