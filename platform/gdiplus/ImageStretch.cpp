// Drawing an image stretched along one side only. libgdiplus leaves such a
// source unscaled (a destination 16 x 8 of an 8 x 8 source gets 8 x 8): the
// stretch is made by the world transform around an unscaled draw instead.
#include "platform/gdiplus/LibGdiplus.h"

namespace win {

namespace {

// True when exactly one side keeps its source length, as 16 x 8 from 8 x 8 does; a zero source
// side is excluded because the scale divides by it.
bool StretchedAlongOneSide(REAL dstWidth, REAL dstHeight, REAL srcWidth, REAL srcHeight) {
  return (dstWidth == srcWidth) != (dstHeight == srcHeight) && srcWidth != 0 && srcHeight != 0;
}

}  // namespace

GpStatus GdipDrawImageRectRect(GpGraphics* graphics, GpImage* image, REAL dstX, REAL dstY, REAL dstWidth,
                               REAL dstHeight, REAL srcX, REAL srcY, REAL srcWidth, REAL srcHeight, GpUnit unit,
                               const GpImageAttributes* attributes, DrawImageAbort abort, void* abortData) {
  // Null objects, unstretched draws and draws stretched along both sides go to libgdiplus
  // unchanged.
  if (graphics == nullptr || image == nullptr || !StretchedAlongOneSide(dstWidth, dstHeight, srcWidth, srcHeight)) {
    return lib::GdipDrawImageRectRect(graphics, image, dstX, dstY, dstWidth, dstHeight, srcX, srcY, srcWidth, srcHeight,
                                      unit, attributes, abort, abortData);
  }
  GraphicsState state = 0;
  GpStatus status = GdipSaveGraphics(graphics, &state);
  if (status != Ok) return status;
  // Both steps are prepended, so the scale acts first and a source point (x, y) lands at (dstX + x
  // * sx, dstY + y * sy); 16 x 8 from 8 x 8 scales by 2 and 1.
  GdipTranslateWorldTransform(graphics, dstX, dstY, MatrixOrderPrepend);
  GdipScaleWorldTransform(graphics, dstWidth / srcWidth, dstHeight / srcHeight, MatrixOrderPrepend);
  // The image is drawn at its source size from the origin, so libgdiplus sees no stretch.
  status = lib::GdipDrawImageRectRect(graphics, image, 0, 0, srcWidth, srcHeight, srcX, srcY, srcWidth, srcHeight, unit,
                                      attributes, abort, abortData);
  // Restored whatever the draw returned, so the caller's transform is left as it was.
  GdipRestoreGraphics(graphics, state);
  return status;
}

GpStatus GdipDrawImageRectRectI(GpGraphics* graphics, GpImage* image, INT dstX, INT dstY, INT dstWidth, INT dstHeight,
                                INT srcX, INT srcY, INT srcWidth, INT srcHeight, GpUnit unit,
                                const GpImageAttributes* attributes, DrawImageAbort abort, void* abortData) {
  // Integer arguments become REAL and pass through the same test.
  return GdipDrawImageRectRect(graphics, image, REAL(dstX), REAL(dstY), REAL(dstWidth), REAL(dstHeight), REAL(srcX),
                               REAL(srcY), REAL(srcWidth), REAL(srcHeight), unit, attributes, abort, abortData);
}

}  // namespace win
