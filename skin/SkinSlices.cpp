#include "skin/SkinSlices.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lumbrix {

namespace {

// A piece that starts at the image's origin would repeat the top-left corner.
constexpr float kAtOrigin = 1e-7f;

bool StartsAtOrigin(const RectF& piece) { return std::fabs(piece.x) < kAtOrigin && std::fabs(piece.y) < kAtOrigin; }

float F(std::int32_t value) { return static_cast<float>(value); }

}  // namespace

GuidePair ScanGuides(std::int32_t length, const std::function<bool(std::int32_t)>& isGuide) {
  const std::int32_t middle = length / 2;
  const std::int32_t steps = std::max(middle, length - middle);
  GuidePair found;
  for (std::int32_t step = 1; step <= steps && (found.first == 0 || found.second == 0); ++step) {
    // The left cursor fills the left guide first, the right cursor the
    // right one; a second hit of either goes to the other slot.
    const std::int32_t left = middle - step + 1;
    if (left > 0 && isGuide(left)) (found.first == 0 ? found.first : found.second) = left;
    const std::int32_t right = middle + step;
    if (right <= length && isGuide(right)) (found.second == 0 ? found.second : found.first) = right;
  }
  if (found.first != 0 && found.second == 0) {
    found.second = found.first;
  } else if (found.first == 0 || found.second == 0) {
    found = {length, length};
  } else if (found.second < found.first) {
    std::swap(found.first, found.second);
  }
  return found;
}

SliceTable CutSlices(std::int32_t width, std::int32_t height, GuidePair columns, GuidePair rows) {
  const std::int32_t W = width, H = height;
  const std::int32_t J = columns.first, I = columns.second, N = rows.first, M = rows.second;
  // The left and top corners stop one pixel short of their guide.
  const std::int32_t a = J == W ? W : J - 1;
  const std::int32_t b = N == H ? H : N - 1;
  const bool bottomRow = N < H && M < H;
  const bool rightColumn = J < W && I < W;
  const bool middleRows = M != N;
  const bool middleColumns = I != J;
  // The middle band: where it starts and how far it runs, across and down.
  const float bandX = J == W ? 0 : F(J + 1), bandWidth = I == W ? 0 : F(I - J - 1);
  const float bandY = N == H ? 0 : F(N + 1), bandHeight = M == H ? 0 : F(M - N - 1);

  SliceTable table{};
  table[0] = {0, 0, F(a), F(b)};
  if (bottomRow) table[1] = {0, F(M + 1), F(a), F(H - M - 1)};
  if (rightColumn) table[2] = {F(I + 1), 0, F(W - I - 1), F(b)};
  if (bottomRow) table[3] = {I == W ? 0 : F(I + 1), F(M + 1), F(W - I - 1), F(H - M - 1)};
  if (middleRows) table[4] = {0, bandY, F(a), bandHeight};
  if (middleColumns) table[5] = {bandX, 0, bandWidth, F(b)};
  if (middleRows && rightColumn) table[6] = {F(I + 1), bandY, F(W - I - 1), bandHeight};
  for (std::size_t i = 1; i < table.size(); ++i)
    if (StartsAtOrigin(table[i])) table[i] = RectF{};
  if (middleColumns && bottomRow) table[7] = {bandX, F(M + 1), bandWidth, F(H - M - 1)};
  if (middleColumns && middleRows) table[8] = {bandX, bandY, bandWidth, bandHeight};
  return table;
}

SkinCut CutSkinImage(GdipBitmap& bitmap) {
  SkinCut cut;
  if (bitmap.IsValid()) {
    cut.width = static_cast<std::int32_t>(bitmap.GetWidth());
    cut.height = static_cast<std::int32_t>(bitmap.GetHeight());
  }
  auto isGuide = [&bitmap, &cut](std::int32_t x, std::int32_t y) {
    // The right cursor may reach one past the last pixel, which is no guide.
    return x < cut.width && y < cut.height && bitmap.GetPixel(x, y) == kGuideColor;
  };
  cut.columns = ScanGuides(cut.width, [&](std::int32_t x) { return isGuide(x, 1); });
  cut.rows = ScanGuides(cut.height, [&](std::int32_t y) { return isGuide(1, y); });
  cut.noGuides = cut.columns.first == cut.width && cut.columns.second == cut.width && cut.rows.first == cut.height &&
                 cut.rows.second == cut.height;
  if (!cut.noGuides) cut.slices = CutSlices(cut.width, cut.height, cut.columns, cut.rows);
  return cut;
}

}  // namespace lumbrix
