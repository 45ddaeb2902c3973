// Cached bitmaps, which libgdiplus lacks: a premultiplied copy of a bitmap,
// drawn at whole pixels, at its own size, moved only by the world
// transform's translation.
#include <cmath>
#include <memory>

#include "platform/gdiplus/GdiPlusBridge.h"

namespace win {

struct GpCachedBitmap {
  UniqueGpBitmap pixels;
  INT width = 0;
  INT height = 0;
};

namespace {

// The world transform when it only moves, as that move; false otherwise.
bool TranslationOf(GpGraphics* graphics, REAL& dx, REAL& dy) {
  UniqueGpMatrix matrix;
  if (GdipCreateMatrix(matrix.put()) != Ok || GdipGetWorldTransform(graphics, matrix.get()) != Ok) return false;
  REAL m[6] = {};
  GdipGetMatrixElements(matrix.get(), m);
  dx = m[4];
  dy = m[5];
  return m[0] == 1 && m[1] == 0 && m[2] == 0 && m[3] == 1;
}

}  // namespace

GpStatus GdipCreateCachedBitmap(GpBitmap* bitmap, GpGraphics* graphics, GpCachedBitmap** cached) {
  if (bitmap == nullptr || graphics == nullptr || cached == nullptr) return InvalidParameter;
  *cached = nullptr;
  auto made = std::make_unique<GpCachedBitmap>();
  UINT w = 0, h = 0;
  GpStatus status = GdipGetImageWidth(bitmap, &w);
  if (status == Ok) status = GdipGetImageHeight(bitmap, &h);
  if (status != Ok) return status;
  made->width = INT(w);
  made->height = INT(h);
  status = GdipCloneBitmapAreaI(0, 0, made->width, made->height, PixelFormat32bppPARGB, bitmap, made->pixels.put());
  if (status == Ok) *cached = made.release();
  return status;
}

GpStatus GdipDeleteCachedBitmap(GpCachedBitmap* cached) {
  if (cached == nullptr) return InvalidParameter;
  delete cached;
  return Ok;
}

GpStatus GdipDrawCachedBitmap(GpGraphics* graphics, GpCachedBitmap* cached, INT x, INT y) {
  if (graphics == nullptr || cached == nullptr) return InvalidParameter;
  REAL dx = 0, dy = 0;
  if (!TranslationOf(graphics, dx, dy)) return WrongState;
  // Drawn with no transform at the moved whole-pixel place, so that nothing
  // is resampled.
  GraphicsState state = 0;
  GdipSaveGraphics(graphics, &state);
  GdipResetWorldTransform(graphics);
  const GpStatus status = GdipDrawImageRectRectI(graphics, cached->pixels.get(), x + INT(std::lround(dx)),
                                                 y + INT(std::lround(dy)), cached->width, cached->height, 0, 0,
                                                 cached->width, cached->height, UnitPixel, nullptr, nullptr, nullptr);
  GdipRestoreGraphics(graphics, state);
  return status;
}

}  // namespace win
