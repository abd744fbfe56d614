#pragma once
#include <span>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

namespace engine::internal {

// Points on the ground bucketed into square cells, built again each step: finding the nearest few
// around a point looks only at the cells its range touches, so a crowd's neighbour search stays linear
// in the crowd. Buckets are hashed, so the field needs no bounds. Keeps its buffers between builds.
class NeighbourGrid {
public:
    // Replaces the points; cell [m, > 0] should be near the common search range.
    void Build(std::span<const glm::vec2> points, float cell);
    // Indices of the points within range of at, nearest first and at most out.size(), leaving out
    // `self`. Ties come in a fixed order.
    int Nearest(glm::vec2 at, float range, int self, std::span<int> out) const;

private:
    using Cell = std::pair<int, int>;
    Cell CellOf(glm::vec2 p) const;
    unsigned Bucket(Cell c) const;

    float cell_ = 1.0f;
    unsigned mask_ = 0;
    std::vector<glm::vec2> points_;
    std::vector<Cell> cells_;       // per point
    std::vector<int> bucketStart_;  // per bucket, into items_; one past the end last
    std::vector<int> fill_;         // per bucket, while building
    std::vector<int> items_;        // point indices by bucket
};

}  // namespace engine::internal
