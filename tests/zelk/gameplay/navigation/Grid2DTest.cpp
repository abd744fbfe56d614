/*
 * Checks a flat grid of cells centred on a scene node: where the cells lie, how a world position
 * turns into row and column, and which neighbours exist. Counts and cell indices are given as
 * column then row, whereas cellGrid() and GetIndices() use row then column. Init() must run before
 * cells are used, and it builds them from the count and size set beforehand.
 */
#include "zelk/gameplay/navigation/Grid2D.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "support/EngineTest.h"

using namespace engine;
using ZELK::Grid2D;
using ZELK::GridCell2D;
using ZELK::GridIndex;
using ZELK::GridRowColumn;

namespace {
class Grid : public EngineTest {
protected:
    Grid2D Built(GridIndex count, Vector2 size) {
        Grid2D g;
        g.cellCount = count;
        g.cellDimension = size;
        g.Init(GameObject::Create("Ground")->transform());
        // Must leave by elision or move: a copy would carry the settings but no cells.
        return g;
    }
};
}  // namespace

TEST_F(Grid, CellsLieColumnByColumnAroundTheNode) {
    Grid2D g;
    g.cellCount = {4, 3};
    g.cellDimension = {2, 2};
    g.Init(GameObject::Create("Ground")->transform());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "<color=#FF0000>Grid Init</color>"));
    // The first cell's centre is half the span between the outer centres away: (4 - 1) * 2 / 2 = 3
    // in x and (3 - 1) * 2 / 2 = 2 in z.
    EXPECT_EQ(g.rootPoint(), Vector3(-3, 0, -2));
    EXPECT_EQ(g.GridDimension(), Vector2(8, 6));
    ASSERT_EQ(g.cellList.size(), 12u);
    EXPECT_EQ(g.cellList[1].index, (GridIndex{0, 1})) << "rows run inside each column";
    EXPECT_EQ(g.cellGrid(2, 3)->position(), Vector3(3, 0, 2));
    // 0.9 is 1.95 cells from the first centre: column 2; z 0 is row 1.
    EXPECT_EQ(g.GetIndices({0.9f, 0, 0}), (GridRowColumn{1, 2}));
    EXPECT_EQ(g.GetCell({0.9f, 0, 0}), g.cellGrid(1, 2));
    // (-5 + 3) / 2 = -1: the index is not clamped, so callers must check it, while GetCell()
    // returns null.
    EXPECT_EQ(g.GetIndices({-5, 0, 0}), (GridRowColumn{1, -1}));
    EXPECT_EQ(g.GetCell({-5, 0, 0}), nullptr);
}

TEST_F(Grid, TheGridFollowsItsNodeAndOffset) {
    Grid2D g;
    g.cellCount = {2, 2};
    g.rootOffset = {10, 0, 0};
    auto* node = GameObject::Create("Ground");
    g.Init(node->transform());
    // Moved after Init(), so the root has to be computed from the node's current position: 10 -
    // 0.5 in x and 5 - 0.5 in z.
    node->transform().SetPosition({0, 1, 5});
    EXPECT_EQ(g.rootPoint(), Vector3(9.5f, 1, 4.5f));
}

TEST_F(Grid, NeighboursByOffsetStayInsideTheGrid) {
    Grid2D g = Built({4, 3}, {1, 1});
    Grid2D copy = g;
    EXPECT_TRUE(copy.cellList.empty()) << "a copy takes the settings only";
    EXPECT_EQ(copy.cellCount, (GridIndex{4, 3}));
    GridCell2D& corner = *g.cellGrid(0, 0);
    // One column and two rows on from the corner, which cellGrid() takes as row 2, column 1.
    EXPECT_EQ(g.GetCellByRelation(corner, {1, 2}), g.cellGrid(2, 1));
    EXPECT_EQ(g.GetCellByRelation(corner, {-1, 0}), nullptr);
    // Row 3 is one past the last of the 3 rows.
    EXPECT_EQ(g.GetCellByRelation(corner, {0, 3}), nullptr);
    EXPECT_TRUE(corner.IsOnBoundary());
    EXPECT_FALSE(g.cellGrid(1, 1)->IsOnBoundary());
}

TEST_F(Grid, EveryCellOfASingleRowOrColumnIsOnTheBoundary) {
    // With a single row or column, a cell is at the first and last position of that direction at
    // once, so none is interior.
    for (GridIndex count : {GridIndex{5, 1}, GridIndex{1, 4}}) {
        Grid2D g;
        g.cellCount = count;
        g.Init(GameObject::Create("Strip")->transform());
        for (const GridCell2D& c : g.cellList) EXPECT_TRUE(c.IsOnBoundary());
    }
}
