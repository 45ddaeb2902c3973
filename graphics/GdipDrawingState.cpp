// State and transforms: modes, origin, page, the world transform (also
// about a point), point conversion and the nearest colour.
#include "graphics/GdipDrawing.h"
#include "graphics/GdipReads.h"

namespace lumbrix {

namespace {

// The int passes through unchecked. The platform's MatrixOrderPrepend is 0 and applies the new
// transform before the current one; MatrixOrderAppend is 1 and applies it after.
win::GpMatrixOrder Order(int order) { return static_cast<win::GpMatrixOrder>(order); }

}  // namespace

bool GdipDrawing::Clear(win::ARGB color) {
  return Draw([&](win::GpGraphics* graphics) { return win::GdipGraphicsClear(graphics, color); });
}

// Intention 0 asks the platform to flush queued drawing and return at once; 1 asks it to wait
// until that drawing has finished.
bool GdipDrawing::Flush(int intention) {
  return Draw([&](win::GpGraphics* graphics) {
    return win::GdipFlush(graphics, static_cast<win::GpFlushIntention>(intention));
  });
}

int GdipDrawing::GetCompositingMode() {
  // SourceOver is also the enum's zero value, so this start matches the brace-initialised starts
  // in the other getters.
  win::CompositingMode mode = win::CompositingModeSourceOver;
  return ReadOrZero(win::GdipGetCompositingMode(DrawingGraphics(), &mode), mode);
}

bool GdipDrawing::SetCompositingMode(int mode) {
  return Draw([&](win::GpGraphics* graphics) {
    return win::GdipSetCompositingMode(graphics, static_cast<win::CompositingMode>(mode));
  });
}

// On a failed read, both outputs are set to 0 rather than left as they were, so the caller never
// sees stale values. The origin is where the platform anchors dither and hatch patterns.
bool GdipDrawing::GetRenderingOrigin(std::int32_t& x, std::int32_t& y) {
  win::INT readX = 0, readY = 0;
  const bool read = RecordStatus(win::GdipGetRenderingOrigin(DrawingGraphics(), &readX, &readY));
  x = read ? readX : 0;
  y = read ? readY : 0;
  return read;
}

bool GdipDrawing::SetRenderingOrigin(std::int32_t x, std::int32_t y) {
  return Draw([&](win::GpGraphics* graphics) { return win::GdipSetRenderingOrigin(graphics, x, y); });
}

int GdipDrawing::GetCompositingQuality() {
  win::CompositingQuality quality{};
  return ReadOrZero(win::GdipGetCompositingQuality(DrawingGraphics(), &quality), quality);
}

bool GdipDrawing::SetCompositingQuality(int quality) {
  return Draw([&](win::GpGraphics* graphics) {
    return win::GdipSetCompositingQuality(graphics, static_cast<win::CompositingQuality>(quality));
  });
}

bool GdipDrawing::SetSmoothingMode(int mode) {
  return Draw([&](win::GpGraphics* graphics) {
    return win::GdipSetSmoothingMode(graphics, static_cast<win::SmoothingMode>(mode));
  });
}

int GdipDrawing::GetSmoothingMode() {
  win::SmoothingMode mode{};
  return ReadOrZero(win::GdipGetSmoothingMode(DrawingGraphics(), &mode), mode);
}

bool GdipDrawing::SetTextRenderingHint(int hint) {
  return Draw([&](win::GpGraphics* graphics) {
    return win::GdipSetTextRenderingHint(graphics, static_cast<win::TextRenderingHint>(hint));
  });
}

int GdipDrawing::GetTextRenderingHint() {
  win::TextRenderingHint hint{};
  return ReadOrZero(win::GdipGetTextRenderingHint(DrawingGraphics(), &hint), hint);
}

bool GdipDrawing::SetInterpolationMode(int mode) {
  return Draw([&](win::GpGraphics* graphics) {
    return win::GdipSetInterpolationMode(graphics, static_cast<win::InterpolationMode>(mode));
  });
}

int GdipDrawing::GetInterpolationMode() {
  win::InterpolationMode mode{};
  return ReadOrZero(win::GdipGetInterpolationMode(DrawingGraphics(), &mode), mode);
}

bool GdipDrawing::SetPixelOffsetMode(int mode) {
  return Draw([&](win::GpGraphics* graphics) {
    return win::GdipSetPixelOffsetMode(graphics, static_cast<win::PixelOffsetMode>(mode));
  });
}

int GdipDrawing::GetPixelOffsetMode() {
  win::PixelOffsetMode mode{};
  return ReadOrZero(win::GdipGetPixelOffsetMode(DrawingGraphics(), &mode), mode);
}

bool GdipDrawing::SetTransform(const GdipMatrix& matrix) {
  return Draw([&](win::GpGraphics* graphics) { return win::GdipSetWorldTransform(graphics, matrix.Matrix()); });
}

bool GdipDrawing::GetTransform(GdipMatrix& target) {
  // The read uses DrawingGraphics directly rather than Draw; ReadTransformInto supplies the matrix
  // handle that the platform writes into.
  return ReadTransformInto(
      target, [this](win::GpMatrix* matrix) { return win::GdipGetWorldTransform(DrawingGraphics(), matrix); });
}

bool GdipDrawing::ResetTransform() {
  return Draw([&](win::GpGraphics* graphics) { return win::GdipResetWorldTransform(graphics); });
}

// The order decides where the given matrix goes: prepended, it acts on points before the current
// transform; appended, it acts after.
bool GdipDrawing::MultiplyTransform(const GdipMatrix& matrix, int order) {
  return Draw([&](win::GpGraphics* graphics) {
    return win::GdipMultiplyWorldTransform(graphics, matrix.Matrix(), Order(order));
  });
}

bool GdipDrawing::TranslateTransform(float dx, float dy, int order) {
  return Draw(
      [&](win::GpGraphics* graphics) { return win::GdipTranslateWorldTransform(graphics, dx, dy, Order(order)); });
}

bool GdipDrawing::ScaleTransform(float sx, float sy, int order) {
  return Draw([&](win::GpGraphics* graphics) { return win::GdipScaleWorldTransform(graphics, sx, sy, Order(order)); });
}

bool GdipDrawing::RotateTransform(float angle, int order) {
  return Draw([&](win::GpGraphics* graphics) { return win::GdipRotateWorldTransform(graphics, angle, Order(order)); });
}

// Each step is a state call of its own (the mirror follows every one); the
// steps answer the status they recorded.
bool GdipDrawing::ScaleTransformAt(float sx, float sy, PointF centre, int order) {
  // TransformAboutPoint picks the offsets and the order of the steps. The lambdas only wrap the
  // public calls, so each step records its status just as a direct call would, and LastStatus
  // reads that status back.
  return TransformAboutPoint(
      centre, order,
      [this](float dx, float dy, int o) {
        TranslateTransform(dx, dy, o);
        return LastStatus();
      },
      [this, sx, sy](int o) {
        ScaleTransform(sx, sy, o);
        return LastStatus();
      });
}

bool GdipDrawing::RotateTransformAt(float angle, PointF centre, int order) {
  return TransformAboutPoint(
      centre, order,
      [this](float dx, float dy, int o) {
        TranslateTransform(dx, dy, o);
        return LastStatus();
      },
      [this, angle](int o) {
        RotateTransform(angle, o);
        return LastStatus();
      });
}

// Unit and scale combine: with the inch unit and a page scale of 2, one drawing unit spans two
// inches on the device.
bool GdipDrawing::SetPageUnit(int unit) {
  return Draw(
      [&](win::GpGraphics* graphics) { return win::GdipSetPageUnit(graphics, static_cast<win::GpUnit>(unit)); });
}

int GdipDrawing::GetPageUnit() {
  win::GpUnit unit{};
  return ReadOrZero(win::GdipGetPageUnit(DrawingGraphics(), &unit), unit);
}

bool GdipDrawing::SetPageScale(float scale) {
  return Draw([&](win::GpGraphics* graphics) { return win::GdipSetPageScale(graphics, scale); });
}

float GdipDrawing::GetPageScale() {
  float scale = 0;
  return ReadOrZero(win::GdipGetPageScale(DrawingGraphics(), &scale), scale);
}

bool GdipDrawing::TransformPoints(int destinationSpace, int sourceSpace, std::span<PointF> points) {
  // The points are copied into the platform's records and transformed in place there. They are
  // written back only on success, so a failed call leaves the caller's span unchanged.
  std::vector<win::GpPointF> native = NativePoints(std::span<const PointF>(points));
  // The destination space comes first. With a world transform that scales by 2 and a pixel page
  // unit, world (3, 4) becomes device (6, 8).
  const bool done = RecordStatus(win::GdipTransformPoints(
      DrawingGraphics(), static_cast<win::GpCoordinateSpace>(destinationSpace),
      static_cast<win::GpCoordinateSpace>(sourceSpace), native.data(), static_cast<win::INT>(native.size())));
  if (done) CopyPointsBack(native, points);
  return done;
}

bool GdipDrawing::TransformPointsI(int destinationSpace, int sourceSpace, std::span<Point> points) {
  // The same flow with integer records; the span keeps its old values if the call fails.
  std::vector<win::GpPoint> native = NativePoints(std::span<const Point>(points));
  const bool done = RecordStatus(win::GdipTransformPointsI(
      DrawingGraphics(), static_cast<win::GpCoordinateSpace>(destinationSpace),
      static_cast<win::GpCoordinateSpace>(sourceSpace), native.data(), static_cast<win::INT>(native.size())));
  if (done) CopyPointsBack(native, points);
  return done;
}

win::ARGB GdipDrawing::GetNearestColor(win::ARGB color) {
  // The variable is both input and output: the platform reads the colour from it and writes the
  // nearest colour it can show back in its place.
  win::ARGB nearest = color;
  return ReadOrZero(win::GdipGetNearestColor(DrawingGraphics(), &nearest), nearest);
}

}  // namespace lumbrix
