// Converting points between the world, page and device spaces of a
// graphics, and containers that map a source rectangle onto a destination:
// both are left undone by libgdiplus.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gdiplus/GdiPlusHandles.h"

namespace win {

namespace {

// Device pixels per page unit along one axis at `dpi` (display units are
// pixels on a screen or an image).
REAL PixelsPerUnit(GpUnit unit, REAL dpi) {
  switch (unit) {
    case UnitPoint: return dpi / 72.0f;
    case UnitInch: return dpi;
    case UnitDocument: return dpi / 300.0f;
    case UnitMillimeter: return dpi / 25.4f;
    default: return 1.0f;
  }
}

// The two steps up from world space: the world transform, then the page
// scale. Either runs backwards for a conversion downwards.
struct Spaces {
  UniqueGpMatrix world;
  REAL scaleX = 1, scaleY = 1;
};

GpStatus ReadSpaces(GpGraphics* graphics, Spaces& spaces) {
  GpUnit unit = UnitPixel;
  REAL pageScale = 1, dpiX = 96, dpiY = 96;
  GpStatus status = GdipGetPageUnit(graphics, &unit);
  if (status == Ok) status = GdipGetPageScale(graphics, &pageScale);
  if (status == Ok) status = GdipGetDpiX(graphics, &dpiX);
  if (status == Ok) status = GdipGetDpiY(graphics, &dpiY);
  if (status == Ok) status = GdipCreateMatrix(spaces.world.put());
  if (status == Ok) status = GdipGetWorldTransform(graphics, spaces.world.get());
  spaces.scaleX = pageScale * PixelsPerUnit(unit, dpiX);
  spaces.scaleY = pageScale * PixelsPerUnit(unit, dpiY);
  return status;
}

GpStatus Convert(GpGraphics* graphics, GpCoordinateSpace to, GpCoordinateSpace from, GpPointF* points, INT count) {
  const auto valid = [](GpCoordinateSpace space) {
    return space == CoordinateSpaceWorld || space == CoordinateSpacePage || space == CoordinateSpaceDevice;
  };
  if (graphics == nullptr || points == nullptr || count <= 0 || !valid(to) || !valid(from)) return InvalidParameter;
  if (to == from) return Ok;
  Spaces spaces;
  if (const GpStatus status = ReadSpaces(graphics, spaces); status != Ok) return status;
  // Back to world space through the inverse, which a singular transform
  // lacks: refused before any point moves.
  UniqueGpMatrix inverse;
  if (to == CoordinateSpaceWorld) {
    GpStatus status = GdipCloneMatrix(spaces.world.get(), inverse.put());
    if (status == Ok) status = GdipInvertMatrix(inverse.get());
    if (status != Ok) return status;
  }
  const auto scale = [&](REAL byX, REAL byY) {
    std::for_each(points, points + count, [&](GpPointF& point) { point = {point.X * byX, point.Y * byY}; });
  };
  if (from == CoordinateSpaceWorld) GdipTransformMatrixPoints(spaces.world.get(), points, count);
  if (from != CoordinateSpaceDevice && to == CoordinateSpaceDevice) scale(spaces.scaleX, spaces.scaleY);
  if (from == CoordinateSpaceDevice) scale(1 / spaces.scaleX, 1 / spaces.scaleY);
  if (to == CoordinateSpaceWorld) GdipTransformMatrixPoints(inverse.get(), points, count);
  return Ok;
}

}  // namespace

GpStatus GdipTransformPoints(GpGraphics* graphics, GpCoordinateSpace to, GpCoordinateSpace from, GpPointF* points,
                             INT count) {
  return Convert(graphics, to, from, points, count);
}

// Integer points are converted as floats and rounded to the nearest.
GpStatus GdipTransformPointsI(GpGraphics* graphics, GpCoordinateSpace to, GpCoordinateSpace from, GpPoint* points,
                              INT count) {
  if (points == nullptr || count <= 0) return InvalidParameter;
  std::vector<GpPointF> converted(static_cast<std::size_t>(count));
  std::transform(points, points + count, converted.begin(), [](const GpPoint& point) {
    return GpPointF{REAL(point.X), REAL(point.Y)};
  });
  const GpStatus status = Convert(graphics, to, from, converted.data(), count);
  if (status != Ok) return status;
  std::transform(converted.begin(), converted.end(), points, [](const GpPointF& point) {
    return GpPoint{INT(std::lround(point.X)), INT(std::lround(point.Y))};
  });
  return Ok;
}

GpStatus GdipBeginContainer(GpGraphics* graphics, const GpRectF* destination, const GpRectF* source, GpUnit unit,
                            GraphicsContainer* state) {
  if (graphics == nullptr || destination == nullptr || source == nullptr || state == nullptr || unit < UnitPixel ||
      unit > UnitMillimeter || source->Width == 0 || source->Height == 0) {
    return InvalidParameter;
  }
  const REAL sx = destination->Width / source->Width;
  const REAL sy = destination->Height / source->Height;
  UniqueGpMatrix mapping;
  GpStatus status =
      GdipCreateMatrix2(sx, 0, 0, sy, destination->X - source->X * sx, destination->Y - source->Y * sy, mapping.put());
  if (status != Ok) return status;
  status = GdipBeginContainer2(graphics, state);
  if (status != Ok) return status;
  return GdipSetWorldTransform(graphics, mapping.get());
}

GpStatus GdipBeginContainerI(GpGraphics* graphics, const GpRect* destination, const GpRect* source, GpUnit unit,
                             GraphicsContainer* state) {
  if (destination == nullptr || source == nullptr) return InvalidParameter;
  const auto floats = [](const GpRect& rect) {
    return GpRectF{REAL(rect.X), REAL(rect.Y), REAL(rect.Width), REAL(rect.Height)};
  };
  const GpRectF to = floats(*destination), from = floats(*source);
  return GdipBeginContainer(graphics, &to, &from, unit, state);
}

}  // namespace win
