#pragma once
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Math.h"

namespace engine {

enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// Fill origins by method:
//   Horizontal: 0 left, 1 right.          Vertical: 0 bottom, 1 top.
//   Radial90:   0 bottom left, 1 top left, 2 top right, 3 bottom right (the corner it turns about).
//   Radial180:  0 bottom, 1 left, 2 top, 3 right (the edge whose middle it turns about).
//   Radial360:  0 bottom, 1 right, 2 top, 3 left (where the sweep starts, turning about the centre).
// A radial fill starting from its origin sweeps clockwise on screen when clockwise is true.
// The result is a list of triangles (three points each) covering the filled part of the unit square
// [0,1] x [0,1], y up; the same points serve as texture coordinates within the picture.
std::vector<Vector2> ComputeFillTriangles(FillMethod method, int origin, float amount, bool clockwise);
// The same, appended to out; horizontal, vertical and full fills allocate nothing beyond out's growth.
void AppendFillTriangles(FillMethod method, int origin, float amount, bool clockwise,
                         std::vector<Vector2>& out);

}  // namespace engine

ENGINE_ENUM(engine::FillMethod, {"Horizontal", engine::FillMethod::Horizontal},
            {"Vertical", engine::FillMethod::Vertical}, {"Radial90", engine::FillMethod::Radial90},
            {"Radial180", engine::FillMethod::Radial180}, {"Radial360", engine::FillMethod::Radial360});
