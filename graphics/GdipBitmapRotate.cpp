// GdipBitmap: rotation by any angle into a new bitmap.
#include <algorithm>
#include <cmath>

#include "graphics/GdipBitmap.h"
#include "platform/gdiplus/GdiPlusHandles.h"

namespace lumbrix {

namespace {

using UniqueGpMatrix = win::UniqueHandle<win::GpMatrix*, win::GdipDeleteMatrix>;

// The matrix that turns the picture by `angle` about the middle of the new
// W × H bitmap, with the w × h source centred in it.
win::GpStatus TurningMatrix(float angle, SizeF source, SizeF target, win::GpMatrix** matrix) {
  // Each step runs only while the one before it succeeded. The first failing status is returned,
  // and the matrix made so far stays with the caller.
  win::GpStatus status = win::GdipCreateMatrix(matrix);
  const auto prepend = win::MatrixOrderPrepend;
  // With prepend, the last call acts on points first. The source is moved into the middle of the
  // target, the target's centre is moved to the origin, and then the picture is turned and moved
  // back. A 100 × 50 source in 120 × 120 shifts by (10, 35), then by (−60, −60).
  if (status == win::Ok) status = win::GdipTranslateMatrix(*matrix, target.width / 2, target.height / 2, prepend);
  if (status == win::Ok) status = win::GdipRotateMatrix(*matrix, angle, prepend);
  if (status == win::Ok) status = win::GdipTranslateMatrix(*matrix, -target.width / 2, -target.height / 2, prepend);
  if (status == win::Ok)
    status = win::GdipTranslateMatrix(*matrix, (target.width - source.width) / 2, (target.height - source.height) / 2,
                                      prepend);
  return status;
}

}  // namespace

bool GdipBitmap::Rotate(float angle, GdipImage& target, std::optional<win::ARGB> background,
                        std::optional<win::InterpolationMode> interpolation, std::optional<SizeF> size) {
  const SizeF source{float(GetWidth()), float(GetHeight())};
  // A computed size uses the angle truncated to whole degrees, so 45.7 is measured as 45.
  const SizeF turned = size.value_or(GetRotatedSize(source.width, source.height, std::int32_t(angle)));

  win::UniqueGpBitmap made;
  if (!RecordStatus(win::GdipCreateBitmapFromScan0(win::INT(turned.width), win::INT(turned.height), 0,
                                                   win::PixelFormat32bppARGB, nullptr, made.put())))
    return false;
  // The source's resolution is copied so the drawing is not rescaled; this call's status is not
  // checked.
  win::GdipBitmapSetResolution(made.get(), GetHorizontalResolution(), GetVerticalResolution());
  win::GpStatus drawn = win::Ok;
  {
    win::UniqueGpGraphics graphics;
    if (!RecordStatus(win::GdipGetImageGraphicsContext(made.get(), graphics.put()))) return false;
    if (background) {
      win::UniqueGpSolidFill brush;
      if (!RecordStatus(win::GdipCreateSolidFill(*background, brush.put()))) return false;
      win::GdipFillRectangle(graphics.get(), brush.get(), 0, 0, turned.width, turned.height);
    }
    if (interpolation) win::GdipSetInterpolationMode(graphics.get(), *interpolation);
    UniqueGpMatrix matrix;
    if (!RecordStatus(TurningMatrix(angle, source, turned, matrix.put()))) return false;
    win::GdipSetWorldTransform(graphics.get(), matrix.get());
    drawn = win::GdipDrawImage(graphics.get(), Image(), 0, 0);
    win::GdipResetWorldTransform(graphics.get());
  }
  if (!RecordStatus(drawn)) return false;
  // The new bitmap is released to ReplaceWith, which receives it together with the draw status.
  return ReplaceWith(target, drawn, made.release());
}

// The extents of a (w − 1) × (h − 1) box turned about its centre, measured across both diagonals.
// Width 101 and height 51 give about 50 × 100 at 90°, and 100 × 50 at 0°, one less than each side.
SizeF GdipBitmap::GetRotatedSize(float width, float height, std::int32_t angle) {
  const double radians = angle * 3.1415926535 / 180;
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  const double halfW = (double(width) - 1) / 2;
  const double halfH = (double(height) - 1) / 2;
  // The corners, in this order: top left, top right, bottom left, bottom right.
  const double cornerX[4] = {-halfW, halfW, -halfW, halfW};
  const double cornerY[4] = {halfH, halfH, -halfH, -halfH};
  double x[4];
  double y[4];
  for (int i = 0; i < 4; ++i) {
    x[i] = c * cornerX[i] + s * cornerY[i];
    y[i] = -s * cornerX[i] + c * cornerY[i];
  }
  return {float(std::max(std::abs(x[3] - x[0]), std::abs(x[2] - x[1]))),
          float(std::max(std::abs(y[3] - y[0]), std::abs(y[2] - y[1])))};
}

}  // namespace lumbrix
