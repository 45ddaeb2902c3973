/*
 * Adds the owner's outline to a GDI+ path, which the shadow window clips out: either a plain
 * rectangle or four corner arcs closed into one figure.
 */
#include "skin/ShadowOutline.h"

#include <algorithm>

namespace lumbrix {

void AddOwnerOutline(GdipPath& path, const RectF& area, std::int32_t cornerSize) {
  const float x = area.x, y = area.y, w = area.width, h = area.height;
  if (cornerSize <= 0) {
    path.AddRectangle(x, y, w, h);
    return;
  }
  const float r = float(std::min(cornerSize, kMaxOutlineCorner));
  // Starting at 270 degrees, the arcs run clockwise round the area, and the path joins each arc to
  // the one before.
  path.AddArc(x + w - r, y, r, r, 270, 90);                        // top right
  path.AddArc(x + w - r - 1, y + h - r - 1, r + 1, r + 1, 0, 90);  // bottom right
  path.AddArc(x, y + h - r, r, r, 90, 90);                         // bottom left
  path.AddArc(x, y, r, r, 180, 90);                                // top left
  path.CloseFigure();
}

}  // namespace lumbrix
