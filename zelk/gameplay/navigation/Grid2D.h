#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "zelk/gameplay/navigation/GridCell2D.h"
#include "zelk/gameplay/navigation/GridIndex.h"

namespace ZELK {

// A row of a grid's cell and its column, as GetIndices answers.
struct GridRowColumn {
    int row = 0;
    int column = 0;
    bool operator==(const GridRowColumn&) const = default;
};

// A regular grid of cells over the ground (world x and z), centred on a node plus rootOffset. Built by
// Init; copies take the settings only and must be built again.
class Grid2D {
public:
    GridIndex cellCount{1, 1};            // columns (x) and rows (y) [>= 1]
    engine::Vector2 cellDimension{1, 1};  // cell size along world x and world z [world units, > 0]
    engine::Vector3 rootOffset;           // from the node to the grid's centre

    template <class V>
    void Fields(V& v) {
        v("cellCount", cellCount);
        v("cellDimension", cellDimension);
        v("rootOffset", rootOffset);
    }

    Grid2D() = default;
    Grid2D(const Grid2D& other)
        : cellCount(other.cellCount), cellDimension(other.cellDimension), rootOffset(other.rootOffset) {}
    Grid2D& operator=(const Grid2D& other);

    engine::Vector3 centeringOffset;           // from the node to the centre of cell (0, 0)
    std::vector<GridCell2D> cellList;          // column by column
    engine::Ref<engine::Transform> transform;  // the node the grid hangs from

    int C() const { return cellCount.x; }
    int R() const { return cellCount.y; }
    engine::Vector2 GridDimension() const { return {cellDimension.x * C(), cellDimension.y * R()}; }
    // The centre of cell (0, 0) in the world.
    engine::Vector3 rootPoint() const;

    void Init(engine::Transform& node);
    // The cell at [row, column]; none outside the grid.
    GridCell2D* cellGrid(int row, int column);
    // Row and column of the nearest cell centre, unchecked (they may lie outside the grid).
    GridRowColumn GetIndices(engine::Vector3 position) const;
    // That cell, or none when outside the grid.
    GridCell2D* GetCell(engine::Vector3 position);
    // The cell at (column + offset.x, row + offset.y), or none when outside.
    GridCell2D* GetCellByRelation(const GridCell2D& rootCell, GridIndex offset);
};

}  // namespace ZELK
