// Arrows: a line with a triangular head (outlined or filled), and the
// feathered arrow of five lines.
#include "graphics/ArrowGeometry.h"
#include "graphics/GdipDrawing.h"

namespace lumbrix {

// The shaft and the head are both drawn even if the shaft fails, and the result is true only when
// both succeed. The head is the outline of the three points ArrowLineHead derives from start and
// tip, drawn with the same pen.
bool GdipDrawing::DrawArrowLine(const GdipPen& pen, PointF start, PointF tip) {
  const bool line = DrawLine(pen, start.x, start.y, tip.x, tip.y);
  const std::array<PointF, 3> head = ArrowLineHead(start, tip);
  const bool drawn = DrawPolygon(pen, head);
  return line && drawn;
}

// The shaft is the same as in DrawArrowLine. The head is filled with the brush in alternate mode
// and gets no outline, and it goes through FillPolygon, so that fill's check applies to it.
bool GdipDrawing::FillArrowLine(const GdipBrush& brush, const GdipPen& pen, PointF start, PointF tip) {
  const bool line = DrawLine(pen, start.x, start.y, tip.x, tip.y);
  const std::array<PointF, 3> head = ArrowLineHead(start, tip);
  const bool filled = FillPolygon(brush, head, win::FillModeAlternate);
  return line && filled;
}

void GdipDrawing::DrawArrow(PointF start, PointF tip, double headAngle, double headLength, double backLength,
                            win::ARGB color, float width) {
  GdipPen pen;
  // If the pen cannot be created, nothing is drawn, and the method has no result to report.
  if (!pen.Create(color, width, win::UnitPixel)) return;
  const ArrowFeathers at = ArrowFeathersOf(start, tip, headAngle, headLength, backLength);
  // The shaft runs from start to back, then four lines through barb1, tip, barb2 and back close
  // the head. Each line's result is ignored.
  DrawLine(pen, start.x, start.y, at.back.x, at.back.y);
  DrawLine(pen, at.barb1.x, at.barb1.y, tip.x, tip.y);
  DrawLine(pen, tip.x, tip.y, at.barb2.x, at.barb2.y);
  DrawLine(pen, at.barb2.x, at.barb2.y, at.back.x, at.back.y);
  DrawLine(pen, at.back.x, at.back.y, at.barb1.x, at.barb1.y);
}

}  // namespace lumbrix
