// Helpers the bridge's sources share; nothing above the substrate includes
// this.
#pragma once

#include <optional>
#include <vector>

#include "platform/gdiplus/GdiPlusHandles.h"

namespace win::gdiplus {

using Rectangles = std::vector<GpRectF>;

// The union of the rectangles as a GDI+ region (empty for none).
GpStatus RegionFromRects(const std::vector<RECT>& rects, UniqueGpRegion& region);

// ---- Regions as rectangle lists (RegionCombine.cpp) ----------------------------
// The rectangles a region is made of (the infinite region as one rectangle
// 8388608 units on a side); nothing for a region made from a path.
std::optional<Rectangles> RectanglesOf(GpRegion* region);
// The two lists combined by `mode`, exactly, as rectangles that do not
// overlap (rectangles without an area count for nothing).
Rectangles CombinedRects(const Rectangles& own, const Rectangles& other, CombineMode mode);
// The union of any rectangles as a new region, built pairwise: the one
// builder of regions from lists.
GpStatus RegionOfRects(const Rectangles& rects, UniqueGpRegion& made);
// The region made the union of the rectangles.
GpStatus StoreRects(GpRegion* region, const Rectangles& rects);
// A region made from a path combined with one of rectangles where
// libgdiplus's mask over both would be too large (RegionMaskCombine.cpp);
// nothing where libgdiplus combines them itself.
std::optional<GpStatus> CombineWithMask(GpRegion* region, GpRegion* other, CombineMode mode);

// A 32-bit bitmap of its own memory in `format`, holding a copy of `height`
// rows of `width` 4-byte pixels that start `stride` bytes apart (a negative
// stride walks a bottom-up picture from its top row).
GpStatus BitmapFromRows(const unsigned char* top, int width, int height, std::ptrdiff_t stride, PixelFormat format,
                        GpBitmap** out);

}  // namespace win::gdiplus
