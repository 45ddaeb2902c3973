/*
 * Wraps a platform cached bitmap: Create frees any held one, then copies a bitmap's pixels for a
 * drawing target's graphics and attaches the result.
 */
#include "graphics/GdipCachedBitmap.h"

namespace lumbrix {

GdipCachedBitmap::~GdipCachedBitmap() { Delete(); }

void GdipCachedBitmap::SetNative(GdipHandle handle) {
  SetNativeReleasing<win::GpCachedBitmap, win::GdipDeleteCachedBitmap>(handle);
}

bool GdipCachedBitmap::Delete() { return DeleteNative<win::GpCachedBitmap, win::GdipDeleteCachedBitmap>(); }

bool GdipCachedBitmap::Create(GdipImage& image, GdipDrawing& target) {
  // Freed first, so the old cached bitmap is released whatever the creation's outcome.
  Delete();
  win::GpCachedBitmap* made = nullptr;
  const win::GpStatus status =
      win::GdipCreateCachedBitmap(image.HandleAs<win::GpBitmap>(), target.DrawingGraphics(), &made);
  return AttachCreated(status, made);
}

}  // namespace lumbrix
