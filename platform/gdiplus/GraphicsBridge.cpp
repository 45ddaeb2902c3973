// Graphics over platform objects: a DC's bitmap, a window's surface, a GDI
// region as the clip.
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/gdi/GdiInternal.h"
#include "platform/gdiplus/GdiPlusBridge.h"
#include "platform/gdiplus/LibGdiplus.h"

namespace win {

namespace {

// A graphics made over a DC draws through a GDI+ bitmap that shares the
// DC's pixels; both are released with the graphics.
struct DcGraphics {
  // Wraps the DC's own pixel memory through GdipCreateBitmapFromScan0, so drawing lands in the DC;
  // it must outlive the graphics built on it.
  UniqueGpBitmap view;
  HDC dc = nullptr;
  HWND releaseTo = nullptr;  // set when the DC came from a window
};

// Guards the table; the table is a function-local static, built on first use.
std::mutex graphicsMutex;
std::unordered_map<GpGraphics*, DcGraphics>& DcGraphicsTable() {
  static std::unordered_map<GpGraphics*, DcGraphics> table;
  return table;
}

// The temporary region is released on return; if it cannot be built, that status is returned and
// the clip is left unset.
GpStatus SetClipToRects(GpGraphics* graphics, const std::vector<RECT>& rects) {
  UniqueGpRegion region;
  const GpStatus status = gdiplus::RegionFromRects(rects, region);
  return status == Ok ? GdipSetClipRegion(graphics, region.get(), CombineModeReplace) : status;
}

// *graphics is cleared first so that early failures leave null; only on success is the graphics
// entered in the table with its bitmap, DC and window.
GpStatus GraphicsOverDC(HDC dc, HWND releaseTo, GpGraphics** graphics) {
  if (graphics == nullptr) return InvalidParameter;
  *graphics = nullptr;
  const gdi::PixelView pixels = gdi::PixelsOfDC(dc);
  if (pixels.data == nullptr) return InvalidParameter;
  UniqueGpBitmap view;
  GpStatus status = GdipCreateBitmapFromScan0(pixels.width, pixels.height, pixels.stride, PixelFormat32bppPARGB,
                                              pixels.data, view.put());
  if (status != Ok) return status;
  status = GdipGetImageGraphicsContext(view.get(), graphics);
  if (status != Ok) return status;
  bool clipped = false;
  const std::vector<RECT> clip = gdi::ClipRectsOf(dc, clipped);
  // The DC's clip is carried over only when the DC has one.
  if (clipped) SetClipToRects(*graphics, clip);
  std::lock_guard lock(graphicsMutex);
  DcGraphicsTable()[*graphics] = DcGraphics{std::move(view), dc, releaseTo};
  return Ok;
}

}  // namespace

GpStatus GdipCreateFromHDC(HDC dc, GpGraphics** graphics) { return GraphicsOverDC(dc, nullptr, graphics); }
// The HANDLE argument is ignored.
GpStatus GdipCreateFromHDC2(HDC dc, HANDLE, GpGraphics** graphics) { return GraphicsOverDC(dc, nullptr, graphics); }

GpStatus GdipCreateFromHWND(HWND window, GpGraphics** graphics) {
  HDC dc = gdi::WindowDCFor(window);
  if (dc == nullptr) {
    if (graphics) *graphics = nullptr;
    return InvalidParameter;
  }
  const GpStatus status = GraphicsOverDC(dc, window, graphics);
  // On failure the window DC is released here; on success GdipDeleteGraphics releases it later.
  if (status != Ok) gdi::ReleaseWindowDCFor(window, dc);
  return status;
}
GpStatus GdipCreateFromHWNDICM(HWND window, GpGraphics** graphics) { return GdipCreateFromHWND(window, graphics); }

// A graphics made over a DC answers with that DC without calling libgdiplus; a null `dc` yields
// InvalidParameter.
GpStatus GdipGetDC(GpGraphics* graphics, HDC* dc) {
  {
    std::lock_guard lock(graphicsMutex);
    auto it = DcGraphicsTable().find(graphics);
    if (it != DcGraphicsTable().end()) {
      if (dc) *dc = it->second.dc;
      return dc ? Ok : InvalidParameter;
    }
  }
  return lib::GdipGetDC(graphics, dc);
}

GpStatus GdipReleaseDC(GpGraphics* graphics, HDC dc) {
  {
    std::lock_guard lock(graphicsMutex);
    // A DC-backed graphics keeps its DC until it is deleted, so releasing it here does nothing.
    if (DcGraphicsTable().count(graphics)) return Ok;
  }
  return lib::GdipReleaseDC(graphics, dc);
}

GpStatus GdipDeleteGraphics(GpGraphics* graphics) {
  DcGraphics over;
  {
    std::lock_guard lock(graphicsMutex);
    auto it = DcGraphicsTable().find(graphics);
    if (it != DcGraphicsTable().end()) {
      over = std::move(it->second);
      DcGraphicsTable().erase(it);
    }
  }
  // The entry is removed first, and the library delete runs outside the lock.
  const GpStatus status = lib::GdipDeleteGraphics(graphics);
  if (over.view) {
    over.view.reset();  // after the graphics that drew on it
    // GDI+ drew behind cairo's back; tell the surface.
    gdi::MarkDirty(over.dc);
    // A window DC is handed back only for graphics made by GdipCreateFromHWND.
    if (over.releaseTo) gdi::ReleaseWindowDCFor(over.releaseTo, over.dc);
  }
  return status;
}

GpStatus GdipSetClipHrgn(GpGraphics* graphics, HRGN hrgn, CombineMode mode) {
  UniqueGpRegion region;
  const GpStatus status = GdipCreateRegionHrgn(hrgn, region.put());
  return status == Ok ? GdipSetClipRegion(graphics, region.get(), mode) : status;
}

GpStatus GdipComment(GpGraphics* graphics, UINT size, const BYTE* data) {
  // Rejects a null graphics, null data or zero size.
  if (graphics == nullptr || data == nullptr || size == 0) return InvalidParameter;
  return Ok;
}

}  // namespace win
