#pragma once
#include "engine/core/Math.h"
#include "zelk/gameplay/navigation/GridIndex.h"

namespace ZELK {

class Grid2D;

// One cell of a Grid2D; the grid owns it, and it is valid until the grid is built again.
class GridCell2D {
public:
    GridIndex index;  // column x, row y
    const Grid2D* g2d = nullptr;

    // The cell's centre in the world.
    engine::Vector3 position() const;
    // On the first or last column or row.
    bool IsOnBoundary() const;
};

}  // namespace ZELK
