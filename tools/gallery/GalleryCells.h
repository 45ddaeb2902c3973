// What each cell of the contact sheet draws, through the graphics library
// only, in the cell's own coordinates (0, 0 at its upper-left corner).
#pragma once

#include <cstddef>

#include "graphics/GdipBitmap.h"
#include "graphics/GdipFont.h"
#include "graphics/GdipGraphics.h"

namespace lumbrix::gallery {

// What several cells share: a 64 × 64 sample picture in four quadrants
// (red, green, blue, amber) and the fonts.
struct GalleryResources {
  GdipBitmap picture;
  GdipFontFamily family;
  GdipFont bigFont;
  GdipFont textFont;
};

// False when the picture or the fonts cannot be made.
bool PrepareResources(GalleryResources& resources);

// Draws cell `index` of kCells.
void PaintCell(std::size_t index, GdipGraphics& graphics, GalleryResources& resources);

}  // namespace lumbrix::gallery
