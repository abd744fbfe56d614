#pragma once
#include "engine/core/Math.h"

namespace ZELK {

class VectorMathExtender {
public:
    static engine::Vector2 XY2(engine::Vector3 v) { return {v.x, v.y}; }
    // The vector flattened to the height newY, e.g. onto the ground plane.
    static engine::Vector3 CleanY(engine::Vector3 v, float newY) { return {v.x, newY, v.z}; }
    static engine::Vector3 CleanX(engine::Vector3 v, float newX) { return {newX, v.y, v.z}; }
    // Shortens v by `reduction`, never below `limit`; a negative reduction keeps the length.
    static engine::Vector2 ReduceMagnitudeByUnits(engine::Vector2 v, float reduction, float limit);
};

}  // namespace ZELK
