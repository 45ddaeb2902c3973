// The fill family: every shape filled with a brush, after the target's
// fill check.
#include "graphics/GdipDrawing.h"
#include "graphics/GdipDrawingNative.h"

namespace lumbrix {

using drawing::Count;
using drawing::NativeRects;

namespace {

// The cast is unchecked. 0 is GDI+'s alternate mode and 1 is winding.
win::GpFillMode Mode(int fillMode) { return static_cast<win::GpFillMode>(fillMode); }

}  // namespace

bool GdipDrawing::FillRectangle(const GdipBrush& brush, float x, float y, float width, float height) {
  // This method runs its own check, then goes through DrawHooked instead of Fill, so a
  // FillRectangle hook is offered the call. A failed check returns false before anything is drawn.
  if (!FillAllowed(brush)) return false;
  // The hook gets the brush handle and the addresses of x, y, width and height. The lambda reads
  // those same parameters by reference, so a hook that writes through them before the call changes
  // the rectangle filled.
  const HookArguments arguments{HookValue(brush.Brush()), HookValue(&x), HookValue(&y), HookValue(&width),
                                HookValue(&height)};
  return DrawHooked(HookKind::FillRectangle, arguments, [&](win::GpGraphics* graphics) {
    return win::GdipFillRectangle(graphics, brush.Brush(), x, y, width, height);
  });
}

bool GdipDrawing::FillRectangleI(const GdipBrush& brush, std::int32_t x, std::int32_t y, std::int32_t width,
                                 std::int32_t height) {
  // Unlike FillRectangle, this goes through Fill and offers nothing to a hook.
  return Fill(brush, [&](win::GpGraphics* graphics) {
    return win::GdipFillRectangleI(graphics, brush.Brush(), x, y, width, height);
  });
}

bool GdipDrawing::FillRectangles(const GdipBrush& brush, std::span<const RectF> rectangles) {
  // The conversion happens before Fill, and the array outlives the lambda, which only reads it by
  // reference. Count supplies its length.
  const auto native = NativeRects(rectangles);
  return Fill(brush, [&](win::GpGraphics* graphics) {
    return win::GdipFillRectangles(graphics, brush.Brush(), native.data(), Count(native));
  });
}

bool GdipDrawing::FillRectanglesI(const GdipBrush& brush, std::span<const Rect> rectangles) {
  const auto native = NativeRects(rectangles);
  return Fill(brush, [&](win::GpGraphics* graphics) {
    return win::GdipFillRectanglesI(graphics, brush.Brush(), native.data(), Count(native));
  });
}

// fillMode matters only where edges cross. For a self-crossing five-point star, alternate leaves
// the inner pentagon unfilled, while winding fills it.
bool GdipDrawing::FillPolygon(const GdipBrush& brush, std::span<const PointF> points, int fillMode) {
  const auto native = NativePoints(points);
  return Fill(brush, [&](win::GpGraphics* graphics) {
    return win::GdipFillPolygon(graphics, brush.Brush(), native.data(), Count(native), Mode(fillMode));
  });
}

bool GdipDrawing::FillPolygonI(const GdipBrush& brush, std::span<const Point> points, int fillMode) {
  const auto native = NativePoints(points);
  return Fill(brush, [&](win::GpGraphics* graphics) {
    return win::GdipFillPolygonI(graphics, brush.Brush(), native.data(), Count(native), Mode(fillMode));
  });
}

// One check and one call: FillEllipse does both.
bool GdipDrawing::FillCircle(const GdipBrush& brush, float x, float y, float diameter) {
  // x and y are the top-left of the bounding square, not the centre. Diameter 20 at 5,5 covers 5
  // to 25 on both axes.
  return FillEllipse(brush, x, y, diameter, diameter);
}

bool GdipDrawing::FillCircleI(const GdipBrush& brush, std::int32_t x, std::int32_t y, float diameter) {
  // The cast truncates toward zero. Diameter 10.9 gives a 10 by 10 ellipse, and 0.5 gives 0 by 0.
  const auto side = static_cast<std::int32_t>(diameter);
  return FillEllipseI(brush, x, y, side, side);
}

// x, y, width and height form the ellipse's bounding rectangle.
bool GdipDrawing::FillEllipse(const GdipBrush& brush, float x, float y, float width, float height) {
  return Fill(brush, [&](win::GpGraphics* graphics) {
    return win::GdipFillEllipse(graphics, brush.Brush(), x, y, width, height);
  });
}

bool GdipDrawing::FillEllipseI(const GdipBrush& brush, std::int32_t x, std::int32_t y, std::int32_t width,
                               std::int32_t height) {
  return Fill(brush, [&](win::GpGraphics* graphics) {
    return win::GdipFillEllipseI(graphics, brush.Brush(), x, y, width, height);
  });
}

// Angles are in degrees, clockwise from the x axis. startAngle 0 with sweepAngle 90 fills the
// lower-right quarter of the ellipse.
bool GdipDrawing::FillPie(const GdipBrush& brush, float x, float y, float width, float height, float startAngle,
                          float sweepAngle) {
  return Fill(brush, [&](win::GpGraphics* graphics) {
    return win::GdipFillPie(graphics, brush.Brush(), x, y, width, height, startAngle, sweepAngle);
  });
}

bool GdipDrawing::FillPieI(const GdipBrush& brush, std::int32_t x, std::int32_t y, std::int32_t width,
                           std::int32_t height, float startAngle, float sweepAngle) {
  return Fill(brush, [&](win::GpGraphics* graphics) {
    return win::GdipFillPieI(graphics, brush.Brush(), x, y, width, height, startAngle, sweepAngle);
  });
}

bool GdipDrawing::FillPath(const GdipBrush& brush, const GdipPath& path) {
  // This is checked and hooked like FillRectangle, but the hook sees the path handle first and the
  // brush second, with the last three slots zero.
  if (!FillAllowed(brush)) return false;
  const HookArguments arguments{HookValue(path.Path()), HookValue(brush.Brush()), 0, 0, 0};
  return DrawHooked(HookKind::FillPath, arguments,
                    [&](win::GpGraphics* graphics) { return win::GdipFillPath(graphics, brush.Brush(), path.Path()); });
}

// This form takes no tension or fill mode; FillClosedCurve2 takes both. The curve passes through
// every point and closes back to the first.
bool GdipDrawing::FillClosedCurve(const GdipBrush& brush, std::span<const PointF> points) {
  const auto native = NativePoints(points);
  return Fill(brush, [&](win::GpGraphics* graphics) {
    return win::GdipFillClosedCurve(graphics, brush.Brush(), native.data(), Count(native));
  });
}

// Tension 0 gives straight edges, as with a polygon. Larger values bend the curve more between
// points.
bool GdipDrawing::FillClosedCurve2(const GdipBrush& brush, std::span<const PointF> points, float tension,
                                   int fillMode) {
  const auto native = NativePoints(points);
  return Fill(brush, [&](win::GpGraphics* graphics) {
    return win::GdipFillClosedCurve2(graphics, brush.Brush(), native.data(), Count(native), tension, Mode(fillMode));
  });
}

bool GdipDrawing::FillClosedCurveI(const GdipBrush& brush, std::span<const Point> points) {
  const auto native = NativePoints(points);
  return Fill(brush, [&](win::GpGraphics* graphics) {
    return win::GdipFillClosedCurveI(graphics, brush.Brush(), native.data(), Count(native));
  });
}

bool GdipDrawing::FillClosedCurve2I(const GdipBrush& brush, std::span<const Point> points, float tension,
                                    int fillMode) {
  const auto native = NativePoints(points);
  return Fill(brush, [&](win::GpGraphics* graphics) {
    return win::GdipFillClosedCurve2I(graphics, brush.Brush(), native.data(), Count(native), tension, Mode(fillMode));
  });
}

// The region is in world coordinates and is filled through Fill, with no hook.
bool GdipDrawing::FillRegion(const GdipBrush& brush, const GdipRegion& region) {
  return Fill(brush,
              [&](win::GpGraphics* graphics) { return win::GdipFillRegion(graphics, brush.Brush(), region.Region()); });
}

}  // namespace lumbrix
