// Where the parts of an arrow go: the triangular head of an arrow line and
// the barbs and back point of a feathered arrow. Pure functions, so the
// drawing operations and their tests share one computation.
#pragma once

#include <array>

#include "graphics/GdipConventions.h"

namespace lumbrix {

// The direction from `from` towards `to`, in radians: through arc-sine and
// arc-cosine of the unit vector, each taken as arc-tangent over a square
// root (exact at ±1 within 1e-7). Points nearer than 1e-7 give π/2.
double ArrowDirection(PointF from, PointF to);

// The head of a line from `start` to `tip`: the tip (start and offset each
// truncated to whole numbers), then the points 10 units from it at φ − 30°
// and φ + 30°, φ pointing back along the line, rounded to whole numbers.
std::array<PointF, 3> ArrowLineHead(PointF start, PointF tip);

// The feathered arrow's corners: barbs `headLength` from the tip at
// `headAngle` degrees either side of the line back towards `start`, and the
// back point `backLength` from the tip along that line.
struct ArrowFeathers {
  PointF barb1;  // at φ + headAngle
  PointF barb2;  // at φ − headAngle
  PointF back;
};
ArrowFeathers ArrowFeathersOf(PointF start, PointF tip, double headAngle, double headLength, double backLength);

}  // namespace lumbrix
