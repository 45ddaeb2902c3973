// A picture of premultiplied BGRA pixels written as a PNG file: RGB when
// every pixel is opaque, RGBA (colours divided by alpha) otherwise, with a
// white background chunk, compressed for speed rather than size.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/gdi/GdiInternal.h"

namespace win::display {

bool WritePngFile(const gdi::PixelView& view, const std::string& path);

// The same for a picture handed over row by row, top to bottom: `row(y)`
// gives row y's `width` pixels, valid until the next call. `opaque` says
// whether every pixel is, which decides RGB or RGBA before any row is seen.
bool WritePngFile(int width, int height, bool opaque, const std::function<const std::uint8_t*(int y)>& row,
                  const std::string& path);

}  // namespace win::display
