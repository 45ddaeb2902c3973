// Helpers the bridge's sources share; nothing above the substrate includes
// this.
#pragma once

#include <vector>

#include "platform/gdiplus/GdiPlusHandles.h"

namespace win::gdiplus {

// The union of the rectangles as a GDI+ region (empty for none).
GpStatus RegionFromRects(const std::vector<RECT>& rects, UniqueGpRegion& region);

// A 32-bit bitmap of its own memory in `format`, holding a copy of `height`
// rows of `width` 4-byte pixels that start `stride` bytes apart (a negative
// stride walks a bottom-up picture from its top row).
GpStatus BitmapFromRows(const unsigned char* top, int width, int height, std::ptrdiff_t stride, PixelFormat format,
                        GpBitmap** out);

}  // namespace win::gdiplus
