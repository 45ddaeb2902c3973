// Regions to and from GDI regions, and the integer bounds libgdiplus lacks.
#include <cmath>
#include <vector>

#include "platform/gdi/GdiHandles.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/gdiplus/GdiPlusBridge.h"

namespace win {

namespace gdiplus {

GpStatus RegionFromRects(const std::vector<RECT>& rects, UniqueGpRegion& region) {
  Rectangles exact;
  exact.reserve(rects.size());
  for (const RECT& r : rects)
    exact.push_back({REAL(r.left), REAL(r.top), REAL(r.right) - REAL(r.left), REAL(r.bottom) - REAL(r.top)});
  return RegionOfRects(exact, region);
}

}  // namespace gdiplus

GpStatus GdipCreateRegionHrgn(HRGN hrgn, GpRegion** region) {
  if (region == nullptr) return InvalidParameter;
  // A handle that is not a GDI region is refused before any rectangles are read.
  if (GetObjectType(hrgn) != DWORD(OBJ_REGION)) return InvalidParameter;
  UniqueGpRegion made;
  const GpStatus status = gdiplus::RegionFromRects(gdi::RectsOfRegion(hrgn), made);
  // The caller's pointer is written only on success; otherwise made frees the partial region.
  if (status == Ok) *region = made.release();
  return status;
}

GpStatus GdipGetRegionHRgn(GpRegion* region, GpGraphics*, HRGN* hrgn) {
  if (region == nullptr || hrgn == nullptr) return InvalidParameter;
  UniqueGpMatrix identity;
  GdipCreateMatrix(identity.put());
  UINT count = 0;
  // Scans are counted first, then filled, both under the identity matrix; with no scans the fill
  // is skipped.
  GpStatus status = GdipGetRegionScansCount(region, &count, identity.get());
  std::vector<GpRect> scans(count);
  INT filled = 0;
  if (status == Ok && count > 0) status = GdipGetRegionScansI(region, scans.data(), &filled, identity.get());
  if (status != Ok) return status;
  *hrgn = CreateRectRgn(0, 0, 0, 0);
  for (INT i = 0; i < filled; ++i) {
    const UniqueHrgn piece(
        CreateRectRgn(scans[i].X, scans[i].Y, scans[i].X + scans[i].Width, scans[i].Y + scans[i].Height));
    CombineRgn(*hrgn, *hrgn, piece.get(), RGN_OR);
  }
  return Ok;
}

GpStatus GdipGetRegionBoundsI(GpRegion* region, GpGraphics* graphics, GpRect* bounds) {
  if (bounds == nullptr) return InvalidParameter;
  GpRectF exact{};
  const GpStatus status = GdipGetRegionBounds(region, graphics, &exact);
  if (status != Ok) return status;
  *bounds = GpRect{INT(std::lround(exact.X)), INT(std::lround(exact.Y)), INT(std::lround(exact.Width)),
                   INT(std::lround(exact.Height))};
  return Ok;
}

}  // namespace win
