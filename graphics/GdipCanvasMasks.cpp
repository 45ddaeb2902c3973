// A canvas's visible pixels as a path or a region. Both read every pixel
// once. The region is the union of the runs of pixels it covers along each
// row, which is exactly the area the pixels' unit squares cover, made in a
// small fraction of the time a unit square at a time takes.
#include <algorithm>
#include <memory>
#include <vector>

#include "graphics/GdipCanvas.h"

namespace lumbrix {

namespace {

bool PassesFilter(win::ARGB color, bool match, std::span<const win::ARGB> colors) {
  if (colors.empty()) return true;
  const bool listed = std::find(colors.begin(), colors.end(), color) != colors.end();
  return listed == match;
}

bool Qualifies(win::ARGB color, bool match, std::span<const win::ARGB> colors) {
  return (color >> 24) != 0 && PassesFilter(color, match, colors);
}

constexpr int kModeNotQualifying = 1;

// The runs of pixels whose entry in the row-major `pixels` is `value`, row
// by row, each as a rectangle one pixel high.
std::vector<Rect> RunsOf(const std::vector<std::uint8_t>& pixels, std::int32_t width, std::int32_t height,
                         std::uint8_t value) {
  std::vector<Rect> runs;
  for (std::int32_t y = 0; y < height; ++y) {
    const std::uint8_t* row = pixels.data() + std::size_t(y) * width;
    for (std::int32_t x = 0; x < width;) {
      if (row[x] != value) {
        ++x;
        continue;
      }
      const std::int32_t start = x;
      while (x < width && row[x] == value) ++x;
      runs.push_back(Rect{start, y, x - start, 1});
    }
  }
  return runs;
}

// A new region, the union of the rectangles (at least one). They are merged
// pairwise, so that every union joins regions of like size: adding them one
// at a time costs time in proportion to the square of their number. Only
// unions: the platform cuts a region of several rectangles out of another
// wrongly, taking just the first of them.
std::unique_ptr<GdipRegion> UnionOf(std::span<const Rect> rectangles) {
  std::vector<std::unique_ptr<GdipRegion>> parts;
  parts.reserve(rectangles.size());
  for (const Rect& rectangle : rectangles) {
    parts.push_back(std::make_unique<GdipRegion>());
    if (!parts.back()->CreateFromRectI(rectangle)) return nullptr;
  }
  while (parts.size() > 1) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < parts.size(); i += 2) {
      if (i + 1 < parts.size() && !parts[i]->CombineRegion(*parts[i + 1], win::CombineModeUnion)) return nullptr;
      parts[kept++] = std::move(parts[i]);
    }
    parts.resize(kept);
  }
  return std::move(parts.front());
}

}  // namespace

std::vector<std::uint8_t> GdipCanvas::QualifyingPixels(bool match, std::span<const win::ARGB> colors) {
  const auto width = static_cast<std::int32_t>(GetWidth());
  const auto height = static_cast<std::int32_t>(GetHeight());
  std::vector<std::uint8_t> qualifying(std::size_t(width) * std::size_t(height));
  if (qualifying.empty()) return qualifying;
  // The whole picture at once, in the form GetPixel reads it. Pixels that
  // cannot be read (the caller holds them locked) read as transparent, as
  // GetPixel would read them.
  win::BitmapData data{};
  if (!LockBits(Rect{0, 0, width, height}, win::ImageLockModeRead, win::PixelFormat32bppARGB, data)) return qualifying;
  for (std::int32_t y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const win::ARGB*>(static_cast<const std::uint8_t*>(data.Scan0) +
                                                         std::ptrdiff_t(y) * data.Stride);
    for (std::int32_t x = 0; x < width; ++x)
      qualifying[std::size_t(y) * width + x] = Qualifies(row[x], match, colors) ? 1 : 0;
  }
  UnlockBits(data);
  return qualifying;
}

bool GdipCanvas::PathFromPixels(GdipPath& path, bool match, std::span<const win::ARGB> colors) {
  if (Image() == nullptr) return false;
  if (!path.Create(win::FillModeAlternate)) return false;
  const std::vector<std::uint8_t> qualifying = QualifyingPixels(match, colors);
  const auto width = static_cast<std::int32_t>(GetWidth());
  const auto height = static_cast<std::int32_t>(GetHeight());
  // One call per column, its unit squares top to bottom.
  std::vector<Rect> column;
  for (std::int32_t x = 0; x < width; ++x) {
    column.clear();
    for (std::int32_t y = 0; y < height; ++y)
      if (qualifying[std::size_t(y) * width + x]) column.push_back(Rect{x, y, 1, 1});
    if (!column.empty()) path.AddRectanglesI(column);
  }
  return true;
}

bool GdipCanvas::RegionFromPixels(GdipRegion& region, int mode, bool match, std::span<const win::ARGB> colors) {
  const auto width = static_cast<std::int32_t>(GetWidth());
  const auto height = static_cast<std::int32_t>(GetHeight());
  if (!region.CreateFromRectI(Rect{0, 0, width, height})) return false;
  const std::vector<std::uint8_t> qualifying = QualifyingPixels(match, colors);
  const std::uint8_t kept = mode == kModeNotQualifying ? 0 : 1;
  const std::vector<Rect> runs = RunsOf(qualifying, width, height, kept);
  if (runs.empty()) {
    region.MakeEmpty();
    return true;
  }
  const std::unique_ptr<GdipRegion> covered = UnionOf(runs);
  if (!covered) return false;
  region.CombineRegion(*covered, win::CombineModeReplace);
  return true;
}

}  // namespace lumbrix
