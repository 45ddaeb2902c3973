// A picture of premultiplied BGRA pixels written as a PNG file: RGB when
// every pixel is opaque, RGBA (colours divided by alpha) otherwise, with a
// white background chunk, compressed for speed rather than size.
#pragma once

#include <string>

#include "platform/gdi/GdiInternal.h"

namespace win::display {

bool WritePngFile(const gdi::PixelView& view, const std::string& path);

}  // namespace win::display
