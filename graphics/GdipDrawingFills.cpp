// The fill family: every shape filled with a brush, after the target's
// fill check.
#include "graphics/GdipDrawing.h"

namespace lumbrix {

bool GdipDrawing::FillRectangle(const GdipBrush& brush, float x, float y, float width, float height) {
  if (!FillAllowed(brush)) return false;
  const HookArguments arguments{HookValue(brush.Brush()), HookValue(&x), HookValue(&y), HookValue(&width),
                                HookValue(&height)};
  return DrawHooked(HookKind::FillRectangle, arguments, [&](win::GpGraphics* graphics) {
    return win::GdipFillRectangle(graphics, brush.Brush(), x, y, width, height);
  });
}

}  // namespace lumbrix
