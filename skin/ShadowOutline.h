// The owner's outline that the shadow window leaves unpainted.
#pragma once

#include <cstdint>

#include "graphics/GdipConventions.h"
#include "graphics/GdipPath.h"

namespace lumbrix {

// The largest corner size the outline rounds with.
inline constexpr std::int32_t kMaxOutlineCorner = 100;

// Adds `area` to `path`: a rectangle when `cornerSize` is 0 or less,
// otherwise four quarter arcs whose boxes are min(cornerSize, 100) wide
// (twice the corner radius), the bottom-right box one pixel larger and one
// pixel further up and left, closed into one figure.
void AddOwnerOutline(GdipPath& path, const RectF& area, std::int32_t cornerSize);

}  // namespace lumbrix
