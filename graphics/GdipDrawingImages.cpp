// Images: at their own size, scaled, by resolution, onto three corners,
// parts of them, cached copies, and translucent.
#include "graphics/GdipCachedBitmap.h"
#include "graphics/GdipDrawing.h"
#include "graphics/GdipDrawingNative.h"
#include "platform/gdiplus/GdiPlusHandles.h"

namespace lumbrix {

using drawing::AttributesOf;
using drawing::ImageOf;
using drawing::NativeRect;
using drawing::Unit;

namespace {

// The whole image as a source rectangle, in pixels.
win::GpRectF WholeOf(GdipImage& image) {
  // The sizes come from GetWidth and GetHeight converted to float, and the origin is always 0,0.
  return {0, 0, static_cast<float>(image.GetWidth()), static_cast<float>(image.GetHeight())};
}
win::GpRect WholeOfI(GdipImage& image) {
  // This is the integer twin of WholeOf, with the sizes cast to INT.
  return {0, 0, static_cast<win::INT>(image.GetWidth()), static_cast<win::INT>(image.GetHeight())};
}

// The float draws share this rectangle-to-rectangle form, with no abort callback and no callback
// data. unit applies to the source rectangle. attributes is handed to AttributesOf unchanged, null
// included.
win::GpStatus DrawRectRect(win::GpGraphics* graphics, GdipImage& image, const win::GpRectF& destination,
                           const win::GpRectF& source, int unit, const GdipImageAttributes* attributes) {
  return win::GdipDrawImageRectRect(graphics, ImageOf(image), destination.X, destination.Y, destination.Width,
                                    destination.Height, source.X, source.Y, source.Width, source.Height, Unit(unit),
                                    AttributesOf(attributes), nullptr, nullptr);
}

// This is the integer twin of DrawRectRect, with the same null callback arguments.
win::GpStatus DrawRectRectI(win::GpGraphics* graphics, GdipImage& image, const win::GpRect& destination,
                            const win::GpRect& source, int unit, const GdipImageAttributes* attributes) {
  return win::GdipDrawImageRectRectI(graphics, ImageOf(image), destination.X, destination.Y, destination.Width,
                                     destination.Height, source.X, source.Y, source.Width, source.Height, Unit(unit),
                                     AttributesOf(attributes), nullptr, nullptr);
}

}  // namespace

bool GdipDrawing::DrawImage(GdipImage& image, float x, float y, int unit, const GdipImageAttributes* attributes) {
  // The source is the whole image in pixels.
  const win::GpRectF source = WholeOf(image);
  // The destination reuses the pixel size as world units, so a 200 by 100 image at 10,20 lands in
  // 10,20,200,100 whatever its stored resolution. It is not const because its address goes to the
  // hook and the lambda reads it by reference afterwards.
  win::GpRectF destination{x, y, source.Width, source.Height};
  // The hook slots are the destination's address, the image, unit, the attributes, then zero.
  const HookArguments arguments{HookValue(&destination), HookValue(ImageOf(image)), unit,
                                HookValue(AttributesOf(attributes)), 0};
  return DrawHooked(HookKind::DrawImage, arguments, [&](win::GpGraphics* graphics) {
    return DrawRectRect(graphics, image, destination, source, unit, attributes);
  });
}

bool GdipDrawing::DrawImageI(GdipImage& image, std::int32_t x, std::int32_t y, int unit,
                             const GdipImageAttributes* attributes) {
  // The sizing is the same as in DrawImage, in integers, but the draw goes through Draw with no
  // hook.
  const win::GpRect source = WholeOfI(image);
  const win::GpRect destination{x, y, source.Width, source.Height};
  return Draw(
      [&](win::GpGraphics* graphics) { return DrawRectRectI(graphics, image, destination, source, unit, attributes); });
}

// GdipDrawImage sizes the image from its own resolution, so two images with equal pixel sizes but
// different dpi come out at different sizes.
bool GdipDrawing::DrawImageDpi(GdipImage& image, float x, float y) {
  return Draw([&](win::GpGraphics* graphics) { return win::GdipDrawImage(graphics, ImageOf(image), x, y); });
}

bool GdipDrawing::DrawImageDpiI(GdipImage& image, std::int32_t x, std::int32_t y) {
  return Draw([&](win::GpGraphics* graphics) { return win::GdipDrawImageI(graphics, ImageOf(image), x, y); });
}

bool GdipDrawing::DrawCachedBitmap(const GdipCachedBitmap& cached, float x, float y) {
  // The cached bitmap takes integer positions. static_cast truncates toward zero, so 3.7 becomes 3
  // and -1.5 becomes -1.
  const auto left = static_cast<win::INT>(x);
  const auto top = static_cast<win::INT>(y);
  return Draw(
      [&](win::GpGraphics* graphics) { return win::GdipDrawCachedBitmap(graphics, cached.Cached(), left, top); });
}

bool GdipDrawing::DrawImageScaled(GdipImage& image, float x, float y, std::optional<float> width,
                                  std::optional<float> height, int unit, const GdipImageAttributes* attributes) {
  const win::GpRectF source = WholeOf(image);
  // Each size falls back on its own. For a 200 by 100 image, width 50 with no height gives 50 by
  // 100, so the aspect ratio is not kept.
  win::GpRectF destination{x, y, width.value_or(source.Width), height.value_or(source.Height)};
  const HookArguments arguments{HookValue(&destination), HookValue(ImageOf(image)), unit,
                                HookValue(AttributesOf(attributes)), 0};
  return DrawHooked(HookKind::DrawImageScaled, arguments, [&](win::GpGraphics* graphics) {
    return DrawRectRect(graphics, image, destination, source, unit, attributes);
  });
}

bool GdipDrawing::DrawImageScaledI(GdipImage& image, std::int32_t x, std::int32_t y, std::optional<std::int32_t> width,
                                   std::optional<std::int32_t> height, int unit,
                                   const GdipImageAttributes* attributes) {
  const win::GpRect source = WholeOfI(image);
  const win::GpRect destination{x, y, width.value_or(source.Width), height.value_or(source.Height)};
  return Draw(
      [&](win::GpGraphics* graphics) { return DrawRectRectI(graphics, image, destination, source, unit, attributes); });
}

bool GdipDrawing::DrawImageRect(GdipImage& image, float x, float y, float width, float height, int unit,
                                const GdipImageAttributes* attributes) {
  // The whole image is stretched into the given rectangle.
  const win::GpRectF source = WholeOf(image);
  const win::GpRectF destination{x, y, width, height};
  return Draw(
      [&](win::GpGraphics* graphics) { return DrawRectRect(graphics, image, destination, source, unit, attributes); });
}

bool GdipDrawing::DrawImageRectI(GdipImage& image, std::int32_t x, std::int32_t y, std::int32_t width,
                                 std::int32_t height, int unit, const GdipImageAttributes* attributes) {
  const win::GpRect source = WholeOfI(image);
  const win::GpRect destination{x, y, width, height};
  return Draw(
      [&](win::GpGraphics* graphics) { return DrawRectRectI(graphics, image, destination, source, unit, attributes); });
}

bool GdipDrawing::DrawImagePoints(GdipImage& image, float x1, float y1, float x2, float y2, float x3, float y3,
                                  int unit, const GdipImageAttributes* attributes) {
  // This forwards to DrawImagePointsRect with the whole image as source, so this path has no hook.
  const win::GpRectF source = WholeOf(image);
  // The three points are the upper-left, upper-right and lower-left corners of the destination.
  // The fourth corner follows from them as a parallelogram, so skew and rotation are possible.
  return DrawImagePointsRect(image, {PointF{x1, y1}, PointF{x2, y2}, PointF{x3, y3}},
                             RectF{source.X, source.Y, source.Width, source.Height}, unit, attributes);
}

bool GdipDrawing::DrawImagePointsI(GdipImage& image, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                   std::int32_t x3, std::int32_t y3, int unit, const GdipImageAttributes* attributes) {
  const win::GpRect source = WholeOfI(image);
  return DrawImagePointsRectI(image, {Point{x1, y1}, Point{x2, y2}, Point{x3, y3}},
                              Rect{source.X, source.Y, source.Width, source.Height}, unit, attributes);
}

bool GdipDrawing::DrawImagePointRect(GdipImage& image, float x, float y, float sourceX, float sourceY,
                                     float sourceWidth, float sourceHeight, int unit) {
  // This form takes no attributes. The chosen part of the image is drawn with its top-left at x,
  // y.
  return Draw([&](win::GpGraphics* graphics) {
    return win::GdipDrawImagePointRect(graphics, ImageOf(image), x, y, sourceX, sourceY, sourceWidth, sourceHeight,
                                       Unit(unit));
  });
}

bool GdipDrawing::DrawImagePointRectI(GdipImage& image, std::int32_t x, std::int32_t y, std::int32_t sourceX,
                                      std::int32_t sourceY, std::int32_t sourceWidth, std::int32_t sourceHeight,
                                      int unit) {
  return Draw([&](win::GpGraphics* graphics) {
    return win::GdipDrawImagePointRectI(graphics, ImageOf(image), x, y, sourceX, sourceY, sourceWidth, sourceHeight,
                                        Unit(unit));
  });
}

bool GdipDrawing::DrawImagePart(GdipImage& image, float x, float y, float sourceX, float sourceY, float sourceWidth,
                                float sourceHeight, int unit, const GdipImageAttributes* attributes) {
  // The destination reuses the source size. Source 50,50,20,30 drawn at 0,0 fills 0,0,20,30.
  const win::GpRectF source{sourceX, sourceY, sourceWidth, sourceHeight};
  const win::GpRectF destination{x, y, sourceWidth, sourceHeight};
  return Draw(
      [&](win::GpGraphics* graphics) { return DrawRectRect(graphics, image, destination, source, unit, attributes); });
}

bool GdipDrawing::DrawImagePartI(GdipImage& image, std::int32_t x, std::int32_t y, std::int32_t sourceX,
                                 std::int32_t sourceY, std::int32_t sourceWidth, std::int32_t sourceHeight, int unit,
                                 const GdipImageAttributes* attributes) {
  // This is the integer twin of DrawImagePart, with the same size reuse.
  const win::GpRect source{sourceX, sourceY, sourceWidth, sourceHeight};
  const win::GpRect destination{x, y, sourceWidth, sourceHeight};
  return Draw(
      [&](win::GpGraphics* graphics) { return DrawRectRectI(graphics, image, destination, source, unit, attributes); });
}

// The hook sees the addresses of both rectangles: one that runs first may
// change what is drawn where.
bool GdipDrawing::DrawImageRectRect(GdipImage& image, RectF destination, RectF source, int unit,
                                    const GdipImageAttributes* attributes) {
  // The hook slot order here is image, destination, source, unit, attributes, which differs from
  // DrawImage's destination-first order.
  win::GpRectF to = NativeRect(destination);
  win::GpRectF from = NativeRect(source);
  const HookArguments arguments{HookValue(ImageOf(image)), HookValue(&to), HookValue(&from), unit,
                                HookValue(AttributesOf(attributes))};
  return DrawHooked(HookKind::DrawImageRectRect, arguments, [&](win::GpGraphics* graphics) {
    return DrawRectRect(graphics, image, to, from, unit, attributes);
  });
}

bool GdipDrawing::DrawImageRectRectI(GdipImage& image, Rect destination, Rect source, int unit,
                                     const GdipImageAttributes* attributes) {
  win::GpRect to = NativeRect(destination);
  win::GpRect from = NativeRect(source);
  const HookArguments arguments{HookValue(ImageOf(image)), HookValue(&to), HookValue(&from), unit,
                                HookValue(AttributesOf(attributes))};
  // This uses its own HookKind, so a hook can tell it from the float call. Its rectangle slots
  // point at GpRect rather than GpRectF.
  return DrawHooked(HookKind::DrawImageRectRectI, arguments, [&](win::GpGraphics* graphics) {
    return DrawRectRectI(graphics, image, to, from, unit, attributes);
  });
}

bool GdipDrawing::DrawImagePointsRect(GdipImage& image, std::array<PointF, 3> corners, RectF source, int unit,
                                      const GdipImageAttributes* attributes) {
  // Count(native) is 3, one per corner. The source rectangle is passed as four separate numbers.
  const auto native = NativePoints(corners);
  return Draw([&](win::GpGraphics* graphics) {
    return win::GdipDrawImagePointsRect(graphics, ImageOf(image), native.data(), drawing::Count(native), source.x,
                                        source.y, source.width, source.height, Unit(unit), AttributesOf(attributes),
                                        nullptr, nullptr);
  });
}

bool GdipDrawing::DrawImagePointsRectI(GdipImage& image, std::array<Point, 3> corners, Rect source, int unit,
                                       const GdipImageAttributes* attributes) {
  const auto native = NativePoints(corners);
  return Draw([&](win::GpGraphics* graphics) {
    return win::GdipDrawImagePointsRectI(graphics, ImageOf(image), native.data(), drawing::Count(native), source.x,
                                         source.y, source.width, source.height, Unit(unit), AttributesOf(attributes),
                                         nullptr, nullptr);
  });
}

// A temporary attributes object scales alpha; the status the caller last
// saw is kept, since this operation records nothing.
void GdipDrawing::DrawImageAlpha(GdipImage& image, RectF destination, RectF source, float alpha) {
  // The status is read before anything else so it can be recorded again after the draw.
  const win::GpStatus before = LastStatus();
  win::UniqueGpImageAttributes attributes;
  // If the attributes object cannot be made, nothing is drawn.
  if (win::GdipCreateImageAttributes(attributes.put()) != win::Ok) return;
  win::ColorMatrix matrix{};
  // The matrix starts as the identity, including m[4][4], so colours pass through unchanged.
  for (int i = 0; i < 5; ++i) matrix.m[i][i] = 1;
  // Row and column 3 is the alpha channel. alpha 0.5 halves each pixel's alpha, 1 leaves it as is,
  // and 0 hides the image.
  matrix.m[3][3] = alpha;
  // TRUE enables the matrix for the bitmap adjustment type. The call's status is not read.
  win::GdipSetImageAttributesColorMatrix(attributes.get(), win::ColorAdjustTypeBitmap, win::TRUE, &matrix, nullptr,
                                         win::ColorMatrixFlagsDefault);
  // The source is always measured in pixels here. Draw's result is dropped, since this method
  // returns nothing.
  Draw([&](win::GpGraphics* graphics) {
    return win::GdipDrawImageRectRect(graphics, ImageOf(image), destination.x, destination.y, destination.width,
                                      destination.height, source.x, source.y, source.width, source.height,
                                      win::UnitPixel, attributes.get(), nullptr, nullptr);
  });
  RecordStatus(before);
}

}  // namespace lumbrix
