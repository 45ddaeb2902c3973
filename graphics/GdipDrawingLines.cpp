// The draw family: every shape outlined with a pen.
#include "graphics/GdipDrawing.h"

namespace lumbrix {

bool GdipDrawing::DrawLine(const GdipPen& pen, float x1, float y1, float x2, float y2) {
  // The hook sees the addresses of the coordinates: a hook that runs first
  // may move the line before it is drawn.
  const HookArguments arguments{HookValue(pen.Pen()), HookValue(&x1), HookValue(&y1), HookValue(&x2), HookValue(&y2)};
  return DrawHooked(HookKind::DrawLine, arguments,
                    [&](win::GpGraphics* graphics) { return win::GdipDrawLine(graphics, pen.Pen(), x1, y1, x2, y2); });
}

bool GdipDrawing::DrawLines(const GdipPen& pen, std::span<const PointF> points) {
  const auto native = NativePoints(points);
  return Draw([&](win::GpGraphics* graphics) {
    return win::GdipDrawLines(graphics, pen.Pen(), native.data(), static_cast<win::INT>(native.size()));
  });
}

}  // namespace lumbrix
