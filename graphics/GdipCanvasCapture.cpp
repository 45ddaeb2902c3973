// Captures: a window, a device context or the screen copied into the canvas
// through DIB surfaces, scaled when the destination size differs.
#include <algorithm>

#include "graphics/GdipCanvas.h"
#include "graphics/GdipDibSurface.h"

namespace lumbrix {

namespace {

// Copies that also take what layered windows above show.
constexpr win::DWORD kCaptureCopy = win::SRCCOPY | win::CAPTUREBLT;
constexpr std::uint8_t kFullStrength = 255;
constexpr win::ARGB kOpaqueBlack = 0xFF000000;

std::int32_t DestinationSize(std::optional<std::int32_t> given, std::int32_t source) {
  return given ? std::max<std::int32_t>(1, *given) : source;
}

// A capture is the picture a source shows, which is opaque: ordinary
// windows show their pixels opaque whatever alpha GDI left in them (0), and
// a bitmap made from a device's pixels drops their alpha. Setting every
// alpha to 255 (OR with opaque black) keeps the colours as they are.
bool MakeOpaque(GdipDibSurface& picture) {
  GdipDibSurface opaqueBlack;
  if (!opaqueBlack.Create(picture.GetWidth(), picture.GetHeight()) || !opaqueBlack.Clear(kOpaqueBlack)) return false;
  return picture.CopyFromDC(opaqueBlack.GetDC(), 0, 0, 0, 0, std::nullopt, std::nullopt, win::SRCPAINT);
}

bool BlitFailed() {
  RecordStatus(win::GenericError);
  return false;
}

// The temporary surfaces of one capture. Deleting them records their own
// statuses; Release puts back the one that decided the capture.
struct CaptureSurfaces {
  GdipDibSurface source;
  GdipDibSurface scaled;

  void Release() {
    const win::GpStatus decided = LastStatus();
    source.Delete();
    scaled.Delete();
    RecordStatus(decided);
  }
};

// Copies (x, y, width, height) of `dc` into a surface, scales it to the
// destination size when that differs, and makes the canvas from it.
bool CopyInto(GdipCanvas& canvas, CaptureSurfaces& surfaces, win::HDC dc, std::int32_t x, std::int32_t y,
              std::int32_t width, std::int32_t height, std::int32_t toWidth, std::int32_t toHeight) {
  GdipDibSurface& source = surfaces.source;
  if (!source.Create(width, height)) return false;
  if (!source.StretchFromDC(dc, x, y, width, height, 0, 0, width, height, kCaptureCopy)) return BlitFailed();
  GdipDibSurface* picture = &source;
  if (toWidth != width || toHeight != height) {
    picture = &surfaces.scaled;
    if (!picture->Create(toWidth, toHeight)) return false;
    if (!picture->AlphaBlendFromDC(source.GetDC(), 0, 0, width, height, kFullStrength, 0, 0)) return BlitFailed();
  }
  if (!MakeOpaque(*picture)) return BlitFailed();
  return canvas.CreateFromHBITMAP(picture->GetBitmap());
}

// The rectangle of the screen scaled onto one surface, then into the canvas.
bool BlendInto(GdipCanvas& canvas, CaptureSurfaces& surfaces, win::HDC screen, std::int32_t x, std::int32_t y,
               std::int32_t width, std::int32_t height, std::int32_t toWidth, std::int32_t toHeight) {
  GdipDibSurface& picture = surfaces.scaled;
  if (!picture.Create(toWidth, toHeight)) return false;
  if (!picture.AlphaBlendFromDC(screen, x, y, width, height, kFullStrength, 0, 0)) return BlitFailed();
  if (!MakeOpaque(picture)) return BlitFailed();
  return canvas.CreateFromHBITMAP(picture.GetBitmap());
}

}  // namespace

bool GdipCanvas::CaptureWindow(win::HWND window, std::int32_t x, std::int32_t y, std::optional<std::int32_t> width,
                               std::optional<std::int32_t> height, bool wholeWindow,
                               std::optional<std::int32_t> destinationWidth,
                               std::optional<std::int32_t> destinationHeight) {
  win::RECT area{};
  win::HDC dc = nullptr;
  if (wholeWindow) {
    win::GetWindowRect(window, &area);
    width = width.value_or(area.right - area.left);
    height = height.value_or(area.bottom - area.top);
    dc = win::GetWindowDC(window);
  } else {
    win::GetClientRect(window, &area);
    width = width.value_or(area.right);
    height = height.value_or(area.bottom);
    dc = win::GetDC(window);
  }
  const bool captured = CaptureDC(dc, x, y, *width, *height, destinationWidth, destinationHeight);
  if (dc != nullptr) win::ReleaseDC(window, dc);
  return captured;
}

bool GdipCanvas::CaptureDC(win::HDC dc, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                           std::optional<std::int32_t> destinationWidth,
                           std::optional<std::int32_t> destinationHeight) {
  CaptureSurfaces surfaces;
  const bool captured = CopyInto(*this, surfaces, dc, x, y, width, height, DestinationSize(destinationWidth, width),
                                 DestinationSize(destinationHeight, height));
  surfaces.Release();
  return captured;
}

bool GdipCanvas::CaptureScreen(std::int32_t x, std::int32_t y, std::optional<std::int32_t> width,
                               std::optional<std::int32_t> height, std::optional<std::int32_t> destinationWidth,
                               std::optional<std::int32_t> destinationHeight) {
  const std::int32_t fromWidth = width.value_or(win::GetSystemMetrics(win::SM_CXSCREEN));
  const std::int32_t fromHeight = height.value_or(win::GetSystemMetrics(win::SM_CYSCREEN));
  const win::HDC screen = win::GetWindowDC(nullptr);
  CaptureSurfaces surfaces;
  const bool captured =
      BlendInto(*this, surfaces, screen, x, y, fromWidth, fromHeight, DestinationSize(destinationWidth, fromWidth),
                DestinationSize(destinationHeight, fromHeight));
  surfaces.Release();
  if (screen != nullptr) win::ReleaseDC(nullptr, screen);
  return captured;
}

}  // namespace lumbrix
