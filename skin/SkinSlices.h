// How a skin image is cut into nine pieces: opaque-magenta guide lines in
// row 1 (vertical guides) and column 1 (horizontal guides) mark where the
// corners end and the repeated middle begins.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "graphics/GdipBitmap.h"
#include "graphics/GdipConventions.h"

namespace lumbrix {

// The colour of a guide pixel.
inline constexpr win::ARGB kGuideColor = 0xFFFF00FFu;

// The two guide positions along one line of the image: `first` is the left
// (or top) guide, `second` the right (or bottom) one. Both equal the line's
// length when the line has no guides.
struct GuidePair {
  std::int32_t first = 0;
  std::int32_t second = 0;
};

// Scans a line of `length` pixels from its middle outwards, a left cursor
// and a right cursor per step, and resolves what it found: one guide left
// of the middle serves as both, one right of it alone counts as none.
// `isGuide(position)` answers for positions 1 to `length`.
GuidePair ScanGuides(std::int32_t length, const std::function<bool(std::int32_t)>& isGuide);

// The nine source pieces, in this order: top-left, bottom-left, top-right
// and bottom-right corners, left, top, right and bottom edges, centre.
using SliceTable = std::array<RectF, 9>;

// The slice table of a `width` x `height` image with the vertical guides
// `columns` (J, I) and horizontal guides `rows` (N, M). Pieces that the
// guides do not make stay empty.
SliceTable CutSlices(std::int32_t width, std::int32_t height, GuidePair columns, GuidePair rows);

// What cutting one decoded image found.
struct SkinCut {
  std::int32_t width = 0;
  std::int32_t height = 0;
  GuidePair columns;  // J (left), I (right)
  GuidePair rows;     // N (top), M (bottom)
  bool noGuides = false;
  SliceTable slices{};  // all empty when there are no guides
};

// Finds the guides of `bitmap` and cuts it; an empty bitmap gives a 0 x 0
// cut without guides.
SkinCut CutSkinImage(GdipBitmap& bitmap);

}  // namespace lumbrix
