/*
 * Holds a memory DC, a 32-bit DIB section selected into it and a GDI+ graphics that draws on that
 * DIB, and points GDI work (blits, pixel reads and writes, layered-window updates) straight at the
 * same DC. Create makes the DC, then MakeDib makes the DIB and the graphics. Resize rebuilds only
 * the DIB and the graphics. DeleteGraphicsAndDib tears down the graphics first and reselects the
 * DC's original bitmap before freeing the DIB. A non-null graphics_ marks a usable surface, and
 * several public calls check it before doing anything.
 */
#include "graphics/GdipDibSurface.h"

#include "graphics/GdipBitmap.h"

namespace lumbrix {

namespace {

// A 32-bit DIB section of width x height in the platform's form: a positive
// height (rows bottom-up), one plane, BI_RGB, no colour table; every pixel 0.
win::HBITMAP MakeDibSection(std::int32_t width, std::int32_t height) {
  win::BITMAPINFO info{};
  // The bits pointer is not requested, so the pixels are reached only through the DC or through
  // GDI+.
  info.bmiHeader = {sizeof(win::BITMAPINFOHEADER), width, height, 1, 32, win::BI_RGB, 0, 0, 0, 0, 0};
  return win::CreateDIBSection(nullptr, &info, win::DIB_RGB_COLORS, nullptr, nullptr, 0);
}

// A bare 1 x 1 DIB in a memory DC: the probe that tells opaque black from
// transparent black. It needs no graphics, so probing records no status.
struct PixelProbe {
  win::UniqueHdc dc{win::CreateCompatibleDC(nullptr)};
  win::UniqueHbitmap dib{MakeDibSection(1, 1)};
  // Members are destroyed in reverse order, so the selection is undone before the DIB and then the
  // DC are freed.
  win::ScopedSelectObject selection{dc.get(), dib.get()};
};

constexpr win::COLORREF kWhite = 0xFFFFFF;

}  // namespace

GdipDibSurface::~GdipDibSurface() {
  ReleaseAll();
  Attach(nullptr);
}

bool GdipDibSurface::Delete() {
  // Without a graphics nothing is freed here, not even a DC left by a failed Create; the
  // destructor's ReleaseAll covers that case.
  if (graphics_ == nullptr) return false;
  const win::GpStatus status = DeleteGraphicsAndDib();
  memoryDC_.reset();
  return status == win::Ok;
}

bool GdipDibSurface::Create(std::int32_t width, std::int32_t height) {
  // Any earlier surface is torn down first, so Create may be called again on a live object.
  ReleaseAll();
  memoryDC_.reset(win::CreateCompatibleDC(nullptr));
  if (!memoryDC_) return false;
  return MakeDib(width, height);
}

bool GdipDibSurface::Resize(std::int32_t width, std::int32_t height) {
  if (graphics_ == nullptr) return false;
  // The teardown status is dropped; only whether the new DIB and graphics are made decides the
  // answer.
  DeleteGraphicsAndDib();
  return MakeDib(width, height);
}

bool GdipDibSurface::MakeDib(std::int32_t width, std::int32_t height) {
  dib_.reset(MakeDibSection(width, height));
  // No surface without its pixels: a graphics over the DC's stock bitmap
  // would draw nowhere the caller can see.
  if (!dib_) return false;
  // The size is stored only once the DIB exists, so a failed make leaves it at 0.
  width_ = width;
  height_ = height;
  // The DC's original bitmap is kept so it can be reselected before the DIB is deleted, since a
  // bitmap still selected into a DC cannot be deleted.
  previousBitmap_ = win::SelectObject(memoryDC_.get(), dib_.get());
  // Transparent mode keeps GDI text and styled lines from painting a background colour over the
  // pixels.
  win::SetBkMode(memoryDC_.get(), win::TRANSPARENT);
  win::GpGraphics* made = nullptr;
  const win::GpStatus status = win::GdipCreateFromHDC(memoryDC_.get(), &made);
  return AttachCreated(status, made);
}

win::GpStatus GdipDibSurface::DeleteGraphicsAndDib() {
  win::GpStatus status = win::Ok;
  // The graphics draws on the DIB's memory, so it goes first.
  if (graphics_ != nullptr) {
    status = win::GdipDeleteGraphics(graphics_);
    RecordStatus(status);
  }
  // Reselecting the original bitmap lets go of the DIB, so the reset below can delete it.
  if (previousBitmap_ != nullptr) win::SelectObject(memoryDC_.get(), previousBitmap_);
  previousBitmap_ = nullptr;
  dib_.reset();
  width_ = 0;
  height_ = 0;
  Attach(nullptr);
  return status;
}

void GdipDibSurface::ReleaseAll() {
  // Each part is checked on its own, so a surface that a failed MakeDib left with a DIB but no
  // graphics is still torn down.
  if (graphics_ != nullptr || dib_) DeleteGraphicsAndDib();
  memoryDC_.reset();
}

bool GdipDibSurface::GdiClear(int penStyle) {
  if (graphics_ == nullptr) return false;
  // A width of 0 gives a one-pixel pen whatever the DC's mapping.
  const win::UniqueHpen pen(win::CreatePen(penStyle, 0, win::RGB(0, 0, 0)));
  win::ScopedSelectObject penSelection(memoryDC_.get(), pen.get());
  win::ScopedSelectObject brushSelection(memoryDC_.get(), win::GetStockObject(win::BLACK_BRUSH));
  // Rectangle leaves out its right and bottom edges, so (0, 0, width_, height_) covers exactly the
  // surface's pixels.
  win::Rectangle(memoryDC_.get(), 0, 0, width_, height_);
  return true;
}

bool GdipDibSurface::ClearRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  if (graphics_ == nullptr) return false;
  win::BOOL blended = win::FALSE;
  {
    // A freshly made DIB has every pixel 0, so the blank is transparent black of the rectangle's
    // size.
    GdipDibSurface blank;
    blank.Create(width, height);
    // Without per-pixel alpha and at full strength the blend copies the
    // blank pixels, alpha included.
    const win::BLENDFUNCTION copy{win::AC_SRC_OVER, 0, 255, 0};
    blended = win::GdiAlphaBlend(memoryDC_.get(), x, y, width, height, blank.GetDC(), 0, 0, width, height, copy);
  }
  // Recorded after the blank surface is gone, which records its own status.
  if (blended) return true;
  RecordStatus(win::GenericError);
  return false;
}

std::vector<std::uint8_t> GdipDibSurface::SaveToBytes(std::string_view format) {
  if (graphics_ == nullptr) return {};
  GdipBitmap picture;
  // The DIB is wrapped in a GDI+ bitmap only for encoding, and that bitmap is disposed before the
  // bytes are returned.
  picture.CreateFromHBITMAP(dib_.get());
  std::vector<std::uint8_t> bytes = picture.SaveToBytes(format.empty() ? kPngFormat : format, EncoderParams{});
  picture.Dispose();
  return bytes;
}

bool GdipDibSurface::IsPixelVisible(std::int32_t x, std::int32_t y) {
  if (graphics_ == nullptr || x < 0 || y < 0 || x > width_ || y > height_) return false;
  const win::COLORREF color = win::GetPixel(memoryDC_.get(), x, y);
  if (color == win::CLR_INVALID) return false;
  // A pixel with any colour channel set counts as visible without probing.
  if (color != 0) return true;
  // GDI reads no alpha, so black may be opaque or fully transparent: blend
  // the pixel with its own alpha onto white and see whether white stays.
  const PixelProbe probe;
  win::SetPixel(probe.dc.get(), 0, 0, kWhite);
  const win::BLENDFUNCTION perPixel{win::AC_SRC_OVER, 0, 255, win::AC_SRC_ALPHA};
  if (!win::GdiAlphaBlend(probe.dc.get(), 0, 0, 1, 1, memoryDC_.get(), x, y, 1, 1, perPixel)) return false;
  // Example: a source pixel with alpha 0 adds nothing and leaves the probe white, so the answer is
  // false; an opaque black pixel with alpha 255 replaces the white with 0, so the answer is true.
  return win::GetPixel(probe.dc.get(), 0, 0) != kWhite;
}

win::COLORREF GdipDibSurface::GetPixel(std::int32_t x, std::int32_t y) const {
  return win::GetPixel(memoryDC_.get(), x, y);
}

bool GdipDibSurface::SetPixel(std::int32_t x, std::int32_t y, win::COLORREF color) {
  return win::SetPixel(memoryDC_.get(), x, y, color) != win::CLR_INVALID;
}

bool GdipDibSurface::UpdateLayeredWindow(win::HWND window, std::int32_t x, std::int32_t y, std::int32_t width,
                                         std::int32_t height, std::uint8_t alpha, std::int32_t sourceX,
                                         std::int32_t sourceY) {
  const win::HDC windowDC = win::GetDC(window);
  win::POINT position{x, y};
  win::SIZE size{width, height};
  win::POINT sourcePoint{sourceX, sourceY};
  win::BLENDFUNCTION blend{win::AC_SRC_OVER, 0, alpha, win::AC_SRC_ALPHA};
  const win::BOOL done = win::UpdateLayeredWindow(window, windowDC, &position, &size, memoryDC_.get(), &sourcePoint, 0,
                                                  &blend, win::ULW_ALPHA);
  // The window DC is given back whether or not the update worked.
  win::ReleaseDC(window, windowDC);
  return done != win::FALSE;
}

bool GdipDibSurface::CopyFromDC(win::HDC source, std::int32_t sourceX, std::int32_t sourceY, std::int32_t x,
                                std::int32_t y, std::optional<std::int32_t> width, std::optional<std::int32_t> height,
                                win::DWORD rop) {
  // Example: CopyFromDC(src, 0, 0, 10, 10) on a 100 x 80 surface copies a 100 x 80 block to (10,
  // 10), so its right and bottom parts fall past the surface's edges.
  return win::BitBlt(memoryDC_.get(), x, y, width.value_or(width_), height.value_or(height_), source, sourceX, sourceY,
                     rop) != win::FALSE;
}

bool GdipDibSurface::StretchFromDC(win::HDC source, std::int32_t sourceX, std::int32_t sourceY,
                                   std::optional<std::int32_t> sourceWidth, std::optional<std::int32_t> sourceHeight,
                                   std::int32_t x, std::int32_t y, std::optional<std::int32_t> width,
                                   std::optional<std::int32_t> height, win::DWORD rop) {
  // The source sizes also default to the surface's own, so with no sizes given this is a 1:1 copy.
  return win::StretchBlt(memoryDC_.get(), x, y, width.value_or(width_), height.value_or(height_), source, sourceX,
                         sourceY, sourceWidth.value_or(width_), sourceHeight.value_or(height_), rop) != win::FALSE;
}

bool GdipDibSurface::AlphaBlendFromDC(win::HDC source, std::int32_t sourceX, std::int32_t sourceY,
                                      std::optional<std::int32_t> sourceWidth, std::optional<std::int32_t> sourceHeight,
                                      std::optional<std::uint8_t> alpha, std::int32_t x, std::int32_t y,
                                      std::optional<std::int32_t> width, std::optional<std::int32_t> height) {
  // Example: alpha 128 mixes each destination pixel roughly half and half with the source pixel.
  const win::BLENDFUNCTION blend{win::AC_SRC_OVER, 0, alpha.value_or(255), 0};
  return win::GdiAlphaBlend(memoryDC_.get(), x, y, width.value_or(width_), height.value_or(height_), source, sourceX,
                            sourceY, sourceWidth.value_or(width_), sourceHeight.value_or(height_), blend) != win::FALSE;
}

bool GdipDibSurface::TransparentBlitFromDC(win::HDC source, std::int32_t sourceX, std::int32_t sourceY,
                                           std::optional<std::int32_t> sourceWidth,
                                           std::optional<std::int32_t> sourceHeight, win::COLORREF transparent,
                                           std::int32_t x, std::int32_t y, std::optional<std::int32_t> width,
                                           std::optional<std::int32_t> height) {
  // The colour match is exact, so source pixels that differ from `transparent` by a single step
  // are copied.
  return win::GdiTransparentBlt(memoryDC_.get(), x, y, width.value_or(width_), height.value_or(height_), source,
                                sourceX, sourceY, sourceWidth.value_or(width_), sourceHeight.value_or(height_),
                                transparent) != win::FALSE;
}

}  // namespace lumbrix
