#include "zelk/gameplay/navigation/GridCell2D.h"

#include "zelk/gameplay/navigation/Grid2D.h"

namespace ZELK {

engine::Vector3 GridCell2D::position() const {
    if (!g2d) return {};
    return g2d->rootPoint() +
           engine::Vector3(g2d->cellDimension.x * index.x, 0, g2d->cellDimension.y * index.y);
}

bool GridCell2D::IsOnBoundary() const {
    if (!g2d) return false;
    return index.x == 0 || index.y == 0 || index.x == g2d->C() - 1 || index.y == g2d->R() - 1;
}

}  // namespace ZELK
