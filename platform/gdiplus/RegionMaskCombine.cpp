// A region made from a path combined with a region of rectangles that
// reaches far beyond it. libgdiplus combines a path as a pixel mask over the
// bounds of both regions and refuses a mask over 262144 bytes (one bit a
// pixel): with the infinite region or a large rectangle the result is a
// region without a mask, which draws as if unclipped and ends the process
// when asked whether a point lies inside it. The path's own mask is small:
// read as rectangles (its scans), it combines with the other region's
// rectangles exactly, and the result is a region of rectangles. Where the
// mask of both fits, libgdiplus combines them itself and the path is kept.
#include <algorithm>
#include <optional>

#include "platform/gdiplus/GdiPlusBridge.h"
#include "platform/gdiplus/LibGdiplus.h"

namespace win {

namespace {

using gdiplus::Rectangles;

constexpr double kLargestMask = 262144.0 * 8;  // pixels

// The pixels of a region made from a path, as rectangles.
std::optional<Rectangles> MaskOf(GpRegion* region) {
  UniqueGpMatrix identity;
  if (GdipCreateMatrix(identity.put()) != Ok) return std::nullopt;
  UINT count = 0;
  if (GdipGetRegionScansCount(region, &count, identity.get()) != Ok) return std::nullopt;
  Rectangles scans(count);
  INT filled = 0;
  if (count > 0 && GdipGetRegionScans(region, scans.data(), &filled, identity.get()) != Ok) return std::nullopt;
  scans.resize(std::size_t(std::max(filled, 0)));
  return scans;
}

// Whether libgdiplus's mask over the bounds of both lists would be refused.
bool MaskTooLarge(const Rectangles& a, const Rectangles& b) {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool any = false;
  for (const Rectangles* list : {&a, &b})
    for (const GpRectF& r : *list) {
      const double l = std::min<double>(r.X, r.X + r.Width), rr = std::max<double>(r.X, r.X + r.Width);
      const double t = std::min<double>(r.Y, r.Y + r.Height), bb = std::max<double>(r.Y, r.Y + r.Height);
      left = any ? std::min(left, l) : l;
      right = any ? std::max(right, rr) : rr;
      top = any ? std::min(top, t) : t;
      bottom = any ? std::max(bottom, bb) : bb;
      any = true;
    }
  return any && (right - left) * (bottom - top) > kLargestMask;
}

bool CombinesMask(CombineMode mode) { return mode >= CombineModeIntersect && mode <= CombineModeComplement; }

}  // namespace

namespace gdiplus {

// Nothing when both sides are made from paths, neither is, the mask is
// libgdiplus's to make, or a mask cannot be read.
std::optional<GpStatus> CombineWithMask(GpRegion* region, GpRegion* other, CombineMode mode) {
  if (!CombinesMask(mode)) return std::nullopt;
  std::optional<Rectangles> own = RectanglesOf(region), theirs = RectanglesOf(other);
  if (own.has_value() == theirs.has_value()) return std::nullopt;
  const bool ownIsMask = !own;
  if (ownIsMask) own = MaskOf(region);
  else theirs = MaskOf(other);
  if (!own || !theirs || !MaskTooLarge(*own, *theirs)) return std::nullopt;
  return StoreRects(region, CombinedRects(*own, *theirs, mode));
}

}  // namespace gdiplus

GpStatus GdipCombineRegionPath(GpRegion* region, GpPath* path, CombineMode mode) {
  if (region != nullptr && path != nullptr && CombinesMask(mode)) {
    UniqueGpRegion shape;
    if (GdipCreateRegionPath(path, shape.put()) == Ok) {
      if (const std::optional<GpStatus> status = gdiplus::CombineWithMask(region, shape.get(), mode)) return *status;
    }
  }
  return lib::GdipCombineRegionPath(region, path, mode);
}

}  // namespace win
