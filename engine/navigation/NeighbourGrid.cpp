#include "engine/navigation/NeighbourGrid.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <glm/geometric.hpp>

namespace engine::internal {

NeighbourGrid::Cell NeighbourGrid::CellOf(glm::vec2 p) const {
    return {static_cast<int>(std::floor(p.x / cell_)), static_cast<int>(std::floor(p.y / cell_))};
}

unsigned NeighbourGrid::Bucket(Cell c) const {
    return (static_cast<unsigned>(c.first) * 73856093u ^ static_cast<unsigned>(c.second) * 19349663u) & mask_;
}

void NeighbourGrid::Build(std::span<const glm::vec2> points, float cell) {
    cell_ = cell;
    unsigned buckets = 16;
    while (buckets < 2 * points.size()) buckets *= 2;
    mask_ = buckets - 1;
    points_.assign(points.begin(), points.end());
    cells_.resize(points.size());
    bucketStart_.assign(buckets + 1, 0);
    for (size_t i = 0; i < points.size(); ++i) {
        cells_[i] = CellOf(points[i]);
        ++bucketStart_[Bucket(cells_[i]) + 1];
    }
    for (unsigned b = 0; b < buckets; ++b) bucketStart_[b + 1] += bucketStart_[b];
    fill_.assign(bucketStart_.begin(), bucketStart_.end() - 1);
    items_.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i) items_[fill_[Bucket(cells_[i])]++] = static_cast<int>(i);
}

int NeighbourGrid::Nearest(glm::vec2 at, float range, int self, std::span<int> out) const {
    if (out.empty() || points_.empty()) return 0;
    const Cell lo = CellOf(at - glm::vec2(range)), hi = CellOf(at + glm::vec2(range));
    const float rangeSqr = range * range;
    float found[32];
    const int most = static_cast<int>(std::min<size_t>(out.size(), std::size(found)));
    int count = 0;
    const auto consider = [&](int i) {
        if (i == self) return;
        const glm::vec2 d = points_[i] - at;
        const float distSqr = glm::dot(d, d);
        if (distSqr > rangeSqr) return;
        int slot = count;
        while (slot > 0 && found[slot - 1] > distSqr) --slot;
        if (slot >= most) return;
        for (int j = std::min(count, most - 1); j > slot; --j) {
            found[j] = found[j - 1];
            out[j] = out[j - 1];
        }
        found[slot] = distSqr;
        out[slot] = i;
        if (count < most) ++count;
    };
    const long long cellsInRange = (static_cast<long long>(hi.first) - lo.first + 1) *
                                   (static_cast<long long>(hi.second) - lo.second + 1);
    if (cellsInRange > static_cast<long long>(mask_) + 1) {
        // A range wider than the grid: every point is a candidate anyway.
        for (int i = 0; i < static_cast<int>(points_.size()); ++i) consider(i);
        return count;
    }
    for (int cz = lo.second; cz <= hi.second; ++cz)
        for (int cx = lo.first; cx <= hi.first; ++cx) {
            const unsigned b = Bucket({cx, cz});
            for (int k = bucketStart_[b]; k < bucketStart_[b + 1]; ++k)
                if (cells_[items_[k]] == Cell{cx, cz}) consider(items_[k]);
        }
    return count;
}

}  // namespace engine::internal
