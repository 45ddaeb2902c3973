// The draw family: every shape outlined with a pen, and the dot a pen
// leaves at a point.
#include <cmath>

#include "graphics/GdipDrawing.h"
#include "graphics/GdipDrawingNative.h"
#include "platform/gdiplus/GdiPlusHandles.h"

namespace lumbrix {

using drawing::Count;
using drawing::NativeRects;

bool GdipDrawing::DrawPoint(const GdipPen& pen, float x, float y) {
  const float side = std::trunc(pen.GetWidth()) + 0.4f;
  win::UniqueGpSolidFill brush;
  // The brush lives until this function returns, and Draw is called with the lambda before then,
  // so the reference capture stays valid. If the brush cannot be made, the status is recorded and
  // nothing is drawn.
  if (!RecordStatus(win::GdipCreateSolidFill(pen.GetColor(), brush.put()))) return false;
  return Draw([&](win::GpGraphics* graphics) { return win::GdipFillEllipse(graphics, brush.get(), x, y, side, side); });
}

bool GdipDrawing::DrawPointI(const GdipPen& pen, std::int32_t x, std::int32_t y) {
  // Integers become floats, so coordinates above 16777216 in size may be rounded.
  return DrawPoint(pen, static_cast<float>(x), static_cast<float>(y));
}

bool GdipDrawing::DrawLine(const GdipPen& pen, float x1, float y1, float x2, float y2) {
  // The hook sees the addresses of the coordinates: a hook that runs first
  // may move the line before it is drawn.
  const HookArguments arguments{HookValue(pen.Pen()), HookValue(&x1), HookValue(&y1), HookValue(&x2), HookValue(&y2)};
  // The lambda captures the coordinates by reference, so it draws with whatever values the hooks
  // left in them. A capture by value would ignore their changes.
  return DrawHooked(HookKind::DrawLine, arguments,
                    [&](win::GpGraphics* graphics) { return win::GdipDrawLine(graphics, pen.Pen(), x1, y1, x2, y2); });
}

// Unlike DrawLine, this goes straight to Draw with no hook kind, so no hook sees or moves an
// integer line.
bool GdipDrawing::DrawLineI(const GdipPen& pen, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  return Draw([&](win::GpGraphics* graphics) { return win::GdipDrawLineI(graphics, pen.Pen(), x1, y1, x2, y2); });
}

bool GdipDrawing::DrawLines(const GdipPen& pen, std::span<const PointF> points) {
  // NativePoints copies the span into a vector of the platform's point records. The vector
  // outlives the Draw call, and Count hands its size over as the platform's INT.
  const auto native = NativePoints(points);
  return Draw(
      [&](win::GpGraphics* graphics) { return win::GdipDrawLines(graphics, pen.Pen(), native.data(), Count(native)); });
}

bool GdipDrawing::DrawLinesI(const GdipPen& pen, std::span<const Point> points) {
  const auto native = NativePoints(points);
  return Draw([&](win::GpGraphics* graphics) {
    return win::GdipDrawLinesI(graphics, pen.Pen(), native.data(), Count(native));
  });
}

// Angles are in degrees, measured clockwise from the x axis because y grows downwards. A start of
// 0 with a sweep of 90 draws the quarter from the right-most point of the ellipse to its bottom,
// and a negative sweep runs the other way. The ellipse is the one inscribed in the given box.
bool GdipDrawing::DrawArc(const GdipPen& pen, float x, float y, float width, float height, float startAngle,
                          float sweepAngle) {
  return Draw([&](win::GpGraphics* graphics) {
    return win::GdipDrawArc(graphics, pen.Pen(), x, y, width, height, startAngle, sweepAngle);
  });
}

// Only the box is integer; both angles stay float.
bool GdipDrawing::DrawArcI(const GdipPen& pen, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                           float startAngle, float sweepAngle) {
  return Draw([&](win::GpGraphics* graphics) {
    return win::GdipDrawArcI(graphics, pen.Pen(), x, y, width, height, startAngle, sweepAngle);
  });
}

// The curve starts at the first point and ends at the fourth; the middle two only pull it and are
// not passed through.
bool GdipDrawing::DrawBezier(const GdipPen& pen, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                             float y4) {
  return Draw([&](win::GpGraphics* graphics) {
    return win::GdipDrawBezier(graphics, pen.Pen(), x1, y1, x2, y2, x3, y3, x4, y4);
  });
}

bool GdipDrawing::DrawBezierI(const GdipPen& pen, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                              std::int32_t x3, std::int32_t y3, std::int32_t x4, std::int32_t y4) {
  return Draw([&](win::GpGraphics* graphics) {
    return win::GdipDrawBezierI(graphics, pen.Pen(), x1, y1, x2, y2, x3, y3, x4, y4);
  });
}

// The platform reads the points as a start followed by three per segment, so a valid count is 3n +
// 1. Seven points draw two joined curves, and the end of the first is the start of the second.
bool GdipDrawing::DrawBeziers(const GdipPen& pen, std::span<const PointF> points) {
  const auto native = NativePoints(points);
  return Draw([&](win::GpGraphics* graphics) {
    return win::GdipDrawBeziers(graphics, pen.Pen(), native.data(), Count(native));
  });
}

bool GdipDrawing::DrawBeziersI(const GdipPen& pen, std::span<const Point> points) {
  const auto native = NativePoints(points);
  return Draw([&](win::GpGraphics* graphics) {
    return win::GdipDrawBeziersI(graphics, pen.Pen(), native.data(), Count(native));
  });
}

// As with DrawLine, the hook gets the pen and the addresses of the box values, and the lambda
// reads them afterwards, so a hook may move or resize the rectangle.
bool GdipDrawing::DrawRectangle(const GdipPen& pen, float x, float y, float width, float height) {
  const HookArguments arguments{HookValue(pen.Pen()), HookValue(&x), HookValue(&y), HookValue(&width),
                                HookValue(&height)};
  return DrawHooked(HookKind::DrawRectangle, arguments, [&](win::GpGraphics* graphics) {
    return win::GdipDrawRectangle(graphics, pen.Pen(), x, y, width, height);
  });
}

// No hook here, as with DrawLineI.
bool GdipDrawing::DrawRectangleI(const GdipPen& pen, std::int32_t x, std::int32_t y, std::int32_t width,
                                 std::int32_t height) {
  return Draw(
      [&](win::GpGraphics* graphics) { return win::GdipDrawRectangleI(graphics, pen.Pen(), x, y, width, height); });
}

bool GdipDrawing::DrawRectangles(const GdipPen& pen, std::span<const RectF> rectangles) {
  // NativeRects maps each record field for field into the platform's rectangle record. None of
  // these rectangles passes through a hook.
  const auto native = NativeRects(rectangles);
  return Draw([&](win::GpGraphics* graphics) {
    return win::GdipDrawRectangles(graphics, pen.Pen(), native.data(), Count(native));
  });
}

bool GdipDrawing::DrawRectanglesI(const GdipPen& pen, std::span<const Rect> rectangles) {
  const auto native = NativeRects(rectangles);
  return Draw([&](win::GpGraphics* graphics) {
    return win::GdipDrawRectanglesI(graphics, pen.Pen(), native.data(), Count(native));
  });
}

// x and y are the top-left corner of the bounding square, not the centre: a diameter of 10 at (5,
// 5) covers 5 to 15 on both axes.
bool GdipDrawing::DrawCircle(const GdipPen& pen, float x, float y, float diameter) {
  return DrawEllipse(pen, x, y, diameter, diameter);
}

bool GdipDrawing::DrawCircleI(const GdipPen& pen, std::int32_t x, std::int32_t y, float diameter) {
  // The cast truncates toward zero: a diameter of 9.9 gives a side of 9, and -2.5 gives -2.
  const auto side = static_cast<std::int32_t>(diameter);
  return DrawEllipseI(pen, x, y, side, side);
}

bool GdipDrawing::DrawEllipse(const GdipPen& pen, float x, float y, float width, float height) {
  return Draw(
      [&](win::GpGraphics* graphics) { return win::GdipDrawEllipse(graphics, pen.Pen(), x, y, width, height); });
}

bool GdipDrawing::DrawEllipseI(const GdipPen& pen, std::int32_t x, std::int32_t y, std::int32_t width,
                               std::int32_t height) {
  return Draw(
      [&](win::GpGraphics* graphics) { return win::GdipDrawEllipseI(graphics, pen.Pen(), x, y, width, height); });
}

// Draws the same arc DrawArc would draw with these angles, plus the two radii that join its ends
// to the centre of the ellipse.
bool GdipDrawing::DrawPie(const GdipPen& pen, float x, float y, float width, float height, float startAngle,
                          float sweepAngle) {
  return Draw([&](win::GpGraphics* graphics) {
    return win::GdipDrawPie(graphics, pen.Pen(), x, y, width, height, startAngle, sweepAngle);
  });
}

bool GdipDrawing::DrawPieI(const GdipPen& pen, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                           float startAngle, float sweepAngle) {
  return Draw([&](win::GpGraphics* graphics) {
    return win::GdipDrawPieI(graphics, pen.Pen(), x, y, width, height, startAngle, sweepAngle);
  });
}

// The outline is closed: after the last point, a segment runs back to the first.
bool GdipDrawing::DrawPolygon(const GdipPen& pen, std::span<const PointF> points) {
  const auto native = NativePoints(points);
  return Draw([&](win::GpGraphics* graphics) {
    return win::GdipDrawPolygon(graphics, pen.Pen(), native.data(), Count(native));
  });
}

bool GdipDrawing::DrawPolygonI(const GdipPen& pen, std::span<const Point> points) {
  const auto native = NativePoints(points);
  return Draw([&](win::GpGraphics* graphics) {
    return win::GdipDrawPolygonI(graphics, pen.Pen(), native.data(), Count(native));
  });
}

bool GdipDrawing::DrawPath(const GdipPen& pen, const GdipPath& path) {
  // Unlike the other hooked calls, the path handle comes first and the pen second. No addresses of
  // locals are passed, and the last three slots are zero.
  const HookArguments arguments{HookValue(path.Path()), HookValue(pen.Pen()), 0, 0, 0};
  return DrawHooked(HookKind::DrawPath, arguments,
                    [&](win::GpGraphics* graphics) { return win::GdipDrawPath(graphics, pen.Pen(), path.Path()); });
}

// A cardinal spline through every point in order, using the platform's default tension.
bool GdipDrawing::DrawCurve(const GdipPen& pen, std::span<const PointF> points) {
  const auto native = NativePoints(points);
  return Draw(
      [&](win::GpGraphics* graphics) { return win::GdipDrawCurve(graphics, pen.Pen(), native.data(), Count(native)); });
}

bool GdipDrawing::DrawCurveI(const GdipPen& pen, std::span<const Point> points) {
  const auto native = NativePoints(points);
  return Draw([&](win::GpGraphics* graphics) {
    return win::GdipDrawCurveI(graphics, pen.Pen(), native.data(), Count(native));
  });
}

// Tension 0 gives straight segments between the points; larger values bend the curve more.
bool GdipDrawing::DrawCurve2(const GdipPen& pen, std::span<const PointF> points, float tension) {
  const auto native = NativePoints(points);
  return Draw([&](win::GpGraphics* graphics) {
    return win::GdipDrawCurve2(graphics, pen.Pen(), native.data(), Count(native), tension);
  });
}

bool GdipDrawing::DrawCurve2I(const GdipPen& pen, std::span<const Point> points, float tension) {
  const auto native = NativePoints(points);
  return Draw([&](win::GpGraphics* graphics) {
    return win::GdipDrawCurve2I(graphics, pen.Pen(), native.data(), Count(native), tension);
  });
}

// offset is the index of the point drawing starts from, and segments is the number of pieces
// drawn. With five points, offset 1 and segments 2 draw from the second point to the fourth.
bool GdipDrawing::DrawCurve3(const GdipPen& pen, std::span<const PointF> points, std::int32_t offset,
                             std::int32_t segments, float tension) {
  const auto native = NativePoints(points);
  return Draw([&](win::GpGraphics* graphics) {
    return win::GdipDrawCurve3(graphics, pen.Pen(), native.data(), Count(native), offset, segments, tension);
  });
}

bool GdipDrawing::DrawCurve3I(const GdipPen& pen, std::span<const Point> points, std::int32_t offset,
                              std::int32_t segments, float tension) {
  const auto native = NativePoints(points);
  return Draw([&](win::GpGraphics* graphics) {
    return win::GdipDrawCurve3I(graphics, pen.Pen(), native.data(), Count(native), offset, segments, tension);
  });
}

// Like DrawCurve, but the spline runs on from the last point back to the first, so the shape
// closes smoothly.
bool GdipDrawing::DrawClosedCurve(const GdipPen& pen, std::span<const PointF> points) {
  const auto native = NativePoints(points);
  return Draw([&](win::GpGraphics* graphics) {
    return win::GdipDrawClosedCurve(graphics, pen.Pen(), native.data(), Count(native));
  });
}

bool GdipDrawing::DrawClosedCurveI(const GdipPen& pen, std::span<const Point> points) {
  const auto native = NativePoints(points);
  return Draw([&](win::GpGraphics* graphics) {
    return win::GdipDrawClosedCurveI(graphics, pen.Pen(), native.data(), Count(native));
  });
}

bool GdipDrawing::DrawClosedCurve2(const GdipPen& pen, std::span<const PointF> points, float tension) {
  const auto native = NativePoints(points);
  return Draw([&](win::GpGraphics* graphics) {
    return win::GdipDrawClosedCurve2(graphics, pen.Pen(), native.data(), Count(native), tension);
  });
}

bool GdipDrawing::DrawClosedCurve2I(const GdipPen& pen, std::span<const Point> points, float tension) {
  const auto native = NativePoints(points);
  return Draw([&](win::GpGraphics* graphics) {
    return win::GdipDrawClosedCurve2I(graphics, pen.Pen(), native.data(), Count(native), tension);
  });
}

}  // namespace lumbrix
