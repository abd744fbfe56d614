/*
 * Checks that NeighbourGrid returns the indices of points in range, nearest first, and that each
 * Build replaces what the one before it stored.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/navigation/NeighbourGrid.h"

using engine::internal::NeighbourGrid;

namespace {

// The length of the buffer is the limit on results. Nearest returns how many it wrote, and the
// rest is cut off so that the lists can be compared whole.
std::vector<int> Nearest(const NeighbourGrid& grid, glm::vec2 at, float range, int self, int most) {
    std::vector<int> out(static_cast<size_t>(most));
    out.resize(static_cast<size_t>(grid.Nearest(at, range, self, out)));
    return out;
}

}  // namespace

TEST(NeighbourGrid, FindsTheNearestInRangeAcrossCellsAndSignsNearestFirst) {
    // Points straddle the cell lines at 0 and +-2, on both sides of the origin.
    const std::vector<glm::vec2> points = {{0.1f, 0.1f},   {-0.3f, 0.0f}, {1.9f, 0.0f},  {2.1f, 0.0f},
                                           {-2.5f, -0.1f}, {0.0f, 3.0f},  {40.0f, 40.0f}};
    NeighbourGrid grid;
    grid.Build(points, 2.0f);
    struct Case {
        glm::vec2 at;
        float range;
        int self, most;
        std::vector<int> want;
    };
    // From (0.1, 0.1), points 1, 2 and 3 are about 0.41, 1.80 and 2.00 away, while point 4 at
    // about 2.61 falls outside 2.5. A self of -1 leaves no point out.
    const Case cases[] = {
        {{0.1f, 0.1f}, 2.5f, 0, 6, {1, 2, 3}},      // itself left out
        {{0.1f, 0.1f}, 2.5f, -1, 6, {0, 1, 2, 3}},  // a point that is none of them
        {{0.1f, 0.1f}, 3.5f, 0, 2, {1, 2}},         // the nearest few only
        {{0.0f, 0.0f}, 3.1f, -1, 8, {0, 1, 2, 3, 4, 5}},
        {{-2.0f, 0.0f}, 0.6f, -1, 6, {4}},
        {{40.0f, 40.0f}, 0.5f, 6, 6, {}},
        {{0.0f, 0.0f}, 1000.0f, -1, 3, {0, 1, 2}},  // wider than the grid: every point a candidate
    };
    for (const Case& c : cases)
        EXPECT_EQ(Nearest(grid, c.at, c.range, c.self, c.most), c.want)
            << "at (" << c.at.x << ", " << c.at.y << ") range " << c.range;
}

TEST(NeighbourGrid, BuildingAgainForgetsTheOldPoints) {
    NeighbourGrid grid;
    grid.Build(std::vector<glm::vec2>(50, {1.0f, 1.0f}), 2.0f);
    grid.Build(std::vector<glm::vec2>{{5.0f, 5.0f}}, 2.0f);
    // Fifty points stood exactly here before the second Build, so any leftover would be found.
    EXPECT_EQ(Nearest(grid, {1.0f, 1.0f}, 1.0f, -1, 6), std::vector<int>{});
    EXPECT_EQ(Nearest(grid, {5.0f, 5.5f}, 1.0f, -1, 6), std::vector<int>{0});
    // An empty grid can still be asked and finds nothing.
    grid.Build({}, 2.0f);
    EXPECT_EQ(Nearest(grid, {5.0f, 5.0f}, 1.0f, -1, 6), std::vector<int>{});
}
