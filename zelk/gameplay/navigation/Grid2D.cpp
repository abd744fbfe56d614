#include "zelk/gameplay/navigation/Grid2D.h"

#include <cmath>

#include "zelk/extensions/DirectLog.h"

namespace ZELK {

Grid2D& Grid2D::operator=(const Grid2D& other) {
    if (this == &other) return *this;
    cellCount = other.cellCount;
    cellDimension = other.cellDimension;
    rootOffset = other.rootOffset;
    centeringOffset = {};
    cellList.clear();
    transform.reset();
    return *this;
}

engine::Vector3 Grid2D::rootPoint() const {
    engine::Transform* node = transform.get();
    return (node ? node->position() : engine::Vector3::zero()) + centeringOffset;
}

void Grid2D::Init(engine::Transform& node) {
    DirectLog::Debug("Grid Init", engine::Color::red());
    transform = &node;
    cellList.clear();
    float w = cellDimension.x, d = cellDimension.y;
    centeringOffset = rootOffset + engine::Vector3(w * 0.5f - w * C() * 0.5f, 0, d * 0.5f - d * R() * 0.5f);
    cellList.reserve(static_cast<std::size_t>(std::max(C(), 0)) * std::max(R(), 0));
    for (int i = 0; i < C(); ++i)
        for (int j = 0; j < R(); ++j) cellList.push_back(GridCell2D{{i, j}, this});
}

GridCell2D* Grid2D::cellGrid(int row, int column) {
    if (row < 0 || column < 0 || row >= R() || column >= C()) return nullptr;
    std::size_t i = static_cast<std::size_t>(column) * R() + row;
    return i < cellList.size() ? &cellList[i] : nullptr;
}

GridRowColumn Grid2D::GetIndices(engine::Vector3 position) const {
    engine::Vector3 root = rootPoint();
    int column = static_cast<int>(std::nearbyint((position.x - root.x) / cellDimension.x));
    int row = static_cast<int>(std::nearbyint((position.z - root.z) / cellDimension.y));
    return {row, column};
}

GridCell2D* Grid2D::GetCell(engine::Vector3 position) {
    GridRowColumn at = GetIndices(position);
    return cellGrid(at.row, at.column);
}

GridCell2D* Grid2D::GetCellByRelation(const GridCell2D& rootCell, GridIndex offset) {
    return cellGrid(rootCell.index.y + offset.y, rootCell.index.x + offset.x);
}

}  // namespace ZELK
